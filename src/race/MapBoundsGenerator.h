#pragma once
// Builds a map's bounds while the map is authored: the walls, then the roof, then the floor, each a trigger
// box with a MapBoundsCollider, as children of its object. The walls form a regular polygon around the
// object's origin or a rectangle; the builder writes what it made (sizes, centres, the outer radius) back
// into its data. An authoring tool (or the code that builds a map scene) edits Data() and calls the
// operations below; nothing in a running race calls them.
#include "engine/scene/Component.h"
#include "race/MapBoundsData.h"

namespace nimbrel {

class Transform;

class MapBoundsGenerator : public Component {
public:
    MapBoundsData& Data() { return _mapBoundsData; }
    const MapBoundsData& Data() const { return _mapBoundsData; }
    void SetData(const MapBoundsData& data) { _mapBoundsData = data; }

    // Builds the bounds afresh, replacing whatever stands below this object. Data that cannot make bounds
    // (too few walls, a size that is not above zero) is refused with a log line and leaves what stands
    // untouched.
    bool GenerateRegularPolygon() { return GenerateRegularPolygon(*GetTransform(), _mapBoundsData); }
    bool GenerateRectangle() { return GenerateRectangle(*GetTransform(), _mapBoundsData); }
    // Destroys every child at once and clears the state flags.
    void Remove() { Remove(*GetTransform(), _mapBoundsData); }
    // Back to the construction values, with a roof and a floor of no thickness, then the kind of bounds that
    // stood is built again (nothing is built when none stood).
    void Reset();
    // After a height, thickness, radius or size in Data() changed: the boxes that stand are resized and moved
    // where a fresh build would put them, keeping their objects. Boxes that no longer match the data (another
    // wall count, a roof or floor switched) are built again instead. Refused like a build.
    bool UpdateBoxes() { return UpdateBoxes(*GetTransform(), _mapBoundsData); }

    // The same operations on any parent and data, for code that builds a map scene without the component.
    // `_wallCountRegPolygon` walls named "Wall_00", "Wall_01", ..., their inner faces `_inRadius` from the
    // centre.
    static bool GenerateRegularPolygon(Transform& parent, MapBoundsData& data);
    // `_wallCountPolygon` walls round a rectangle of `_wallLengthSizePolygon` along X by
    // `_wallWidthSizePolygon` along Z.
    static bool GenerateRectangle(Transform& parent, MapBoundsData& data);
    static void Remove(Transform& parent, MapBoundsData& data);
    static bool UpdateBoxes(Transform& parent, MapBoundsData& data);

private:
    MapBoundsData _mapBoundsData;
};

}  // namespace nimbrel
