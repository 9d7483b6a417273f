/*
 * Sets sprites, colours and positions directly on the objects passed in, and skips null ones, so a
 * panel may lack any of them.
 */
#include "screens/ObjectiveMarks.h"

#include <algorithm>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace nimbrel {

ObjectiveMarks::ObjectiveMarks(std::shared_ptr<Sprite> incomplete, std::shared_ptr<Sprite> complete)
    : _incomplete(std::move(incomplete)), _complete(std::move(complete)) {}

void ObjectiveMarks::SetMark(Image* mark, bool complete) const {
    if (!mark) return;
    mark->SetSprite(complete ? _complete : _incomplete);
    mark->SetColor(complete ? MARK_COMPLETE : MARK_INCOMPLETE);
}

void ObjectiveMarks::SetFrame(Image* frame, bool target) {
    if (frame) frame->SetColor(target ? FRAME_TARGET : FRAME_OTHER);
}

// A band from 2 to 5 gets a y scale of 3 and is anchored at y 2.
void ObjectiveMarks::PlaceBand(GameObject* band, float lower, float upper) {
    if (!band) return;
    band->GetTransform()->SetLocalScale({1, upper - lower, 1});
    if (auto* rect = band->GetTransformAs<RectTransform>()) rect->SetAnchoredPosition({0, lower});
}

void ObjectiveMarks::PlaceAltitudeMarker(GameObject* marker, float altitude) {
    auto* rect = marker ? marker->GetTransformAs<RectTransform>() : nullptr;
    if (!rect) return;
    auto* gauge = dynamic_cast<RectTransform*>(rect->Parent());
    // With a gauge 10 high, altitude 12 shows at 10 and -1 at 0. Without a RectTransform parent
    // the altitude is its own top, so only the lower limit applies. The max with 0 keeps the
    // clamp's upper bound from falling below its lower one.
    const float top = gauge ? gauge->Size().y : altitude;
    rect->SetAnchoredPosition({0, std::clamp(altitude, 0.0f, std::max(top, 0.0f))});
}

void ObjectiveMarks::PlaceSideMarker(GameObject* marker, float z) {
    if (auto* rect = marker ? marker->GetTransformAs<RectTransform>() : nullptr)
        rect->SetAnchoredPosition({-z, 0});
}

}  // namespace nimbrel
