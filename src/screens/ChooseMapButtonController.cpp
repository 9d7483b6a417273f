/*
 * Turns the visible maps of the catalogue into tiles inside a routine that Start launches. Each
 * tile is recorded with its map in _mapButtonData, which the linking step, FindMap and outside
 * readers share, so linking has to wait until the last tile exists. Both events are raised at the
 * end, the navigation one first.
 */
#include "screens/ChooseMapButtonController.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "widgets/NimbrelMapRectangle.h"
#include "widgets/NimbrelNavigationElement.h"

namespace nimbrel {
void ChooseMapButtonController::Start() {
    _buildRoutine = StartRoutine(BuildRoutine());
}

Routine ChooseMapButtonController::BuildRoutine() {
    // Copied up front, because the loop below is suspended between frames and SetMaps could
    // replace the catalogue meanwhile.
    std::vector<Map> visible;
    for (const Map& map : _maps.Data)
        if (!map.IsHidden) visible.push_back(map);
    for (const Map& map : visible) {
        co_await NextFrame();
        InstantiateMapRectangle(map);
    }
    InstantiateMapRectangleNavigationElements();
    // Reset before the event, so a listener that asks IsBuilding() is told the work is done.
    _buildRoutine.Reset();
    OnMapRectanglesCreated.Invoke();
}

void ChooseMapButtonController::InstantiateMapRectangle(const Map& map) {
    GameObject* go = Instantiate(_prefabNimbrelMapRectangle, _transformRectanglesParent.Get());
    NimbrelMapRectangle* tile = go ? go->GetComponent<NimbrelMapRectangle>() : nullptr;
    if (!tile) {
        Log::Error(Str("ChooseMapButtonController :: InstantiateMapRectangle :: No map tile from template '",
                       _prefabNimbrelMapRectangle, "' for ", map.BuildSceneName));
        // An object without a tile component is removed again, and its map gets no entry and no
        // place in the links.
        if (go) Destroy(go);
        return;
    }
    tile->UpdateRectangleData(map.MapSprite, map.BuildSceneName);
    _mapButtonData.emplace_back(tile, map);
}

void ChooseMapButtonController::InstantiateMapRectangleNavigationElements() {
    const size_t count = _mapButtonData.size();
    if (count >= 2) {
        for (size_t i = 0; i < count; ++i) {
            NimbrelNavigationElement* node = NimbrelNavigationElement::Of(_mapButtonData[i].first);
            if (!node) continue;
            // No wrap-around: with three tiles, tile 0 has only a Right, tile 1 both and tile 2
            // only a Left.
            if (i > 0) node->Left = NimbrelNavigationElement::Of(_mapButtonData[i - 1].first);
            if (i + 1 < count) node->Right = NimbrelNavigationElement::Of(_mapButtonData[i + 1].first);
        }
    }
    // Without a visible map there is no tile to hand out; the focus then has no default here.
    NimbrelNavigationElement* first =
        count ? NimbrelNavigationElement::Of(_mapButtonData.front().first) : nullptr;
    OnMapNavElementsInstantiated.Invoke(first, static_cast<int>(count));
}

const Map* ChooseMapButtonController::FindMap(const NimbrelUIBase* tile) const {
    // The result points into _mapButtonData, so it is valid only until that list changes.
    for (const auto& [rectangle, map] : _mapButtonData)
        if (rectangle.Get() == tile) return &map;
    return nullptr;
}

void ChooseMapButtonController::SetTransformRectanglesParent(Transform* parent) {
    _transformRectanglesParent = parent;
}

}  // namespace nimbrel
