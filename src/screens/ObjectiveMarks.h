#pragma once
// How the lesson panels on the in-flight display show progress: a check mark open or ticked, the frames of
// the two side areas (the side to fly to next stands out), and the markers placed on a panel's gauge. It
// keeps only the two mark pictures the scene hands over; everything else is set straight on the objects it
// is given, so the panels hold no progress of their own.
#include <memory>

#include "engine/render/Color.h"

namespace nimbrel {

class GameObject;
class Image;
class Sprite;

class ObjectiveMarks {
public:
    static constexpr Color MARK_INCOMPLETE{220 / 255.0f, 29 / 255.0f, 48 / 255.0f, 1};
    static constexpr Color MARK_COMPLETE{48 / 255.0f, 220 / 255.0f, 29 / 255.0f, 1};
    static constexpr Color FRAME_TARGET{146 / 255.0f, 1, 177 / 255.0f, 100 / 255.0f};
    static constexpr Color FRAME_OTHER{1, 180 / 255.0f, 148 / 255.0f, 100 / 255.0f};

    ObjectiveMarks() = default;
    ObjectiveMarks(std::shared_ptr<Sprite> incomplete, std::shared_ptr<Sprite> complete);

    void SetMark(Image* mark, bool complete) const;
    // A side area's frame: the target colour while the pilot is to fly there next, the other colour
    // otherwise.
    static void SetFrame(Image* frame, bool target);
    // A band from `lower` to `upper` in world units: the object is one unit high at scale 1.
    static void PlaceBand(GameObject* band, float lower, float upper);
    // Keeps the marker on its gauge: a drone above or below the gauge's range sits at its edge.
    static void PlaceAltitudeMarker(GameObject* marker, float altitude);
    // The sideways marker moves left as the drone's world z grows.
    static void PlaceSideMarker(GameObject* marker, float z);

private:
    std::shared_ptr<Sprite> _incomplete;
    std::shared_ptr<Sprite> _complete;
};

}  // namespace nimbrel
