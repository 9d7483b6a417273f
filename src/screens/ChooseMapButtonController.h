#pragma once
// Builds the map screen's tiles when the menu starts: one tile per visible map of the catalogue, one per
// frame so the start-up never stalls on a single frame, then links them left and right for the keyboard and
// announces them. The track screen and the start-up wait for that announcement.
#include <string>
#include <utility>
#include <vector>

#include "core/Maps.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class NimbrelMapRectangle;
class NimbrelNavigationElement;
class NimbrelUIBase;
class Transform;

class ChooseMapButtonController : public Component {
public:
    using MapButtonEntry = std::pair<Ref<NimbrelMapRectangle>, Map>;

    // Once, after the last tile and its links.
    static inline Event<> OnMapRectanglesCreated;
    // The first tile's node (none without tiles) and the number of tiles.
    static inline Event<NimbrelNavigationElement*, int> OnMapNavElementsInstantiated;

    // Tiles and their maps, in creation order.
    const std::vector<MapButtonEntry>& MapButtonData() const { return _mapButtonData; }
    // The map of a tile, or none.
    const Map* FindMap(const NimbrelUIBase* tile) const;
    bool IsBuilding() const { return _buildRoutine.IsRunning(); }

    void InstantiateMapRectangle(const Map& map);
    void InstantiateMapRectangleNavigationElements();

    // Scene wiring: the tile template (a NimbrelMapRectangle with a navigation node), where the tiles go and
    // the catalogue they come from.
    void SetPrefabNimbrelMapRectangle(std::string templateName) {
        _prefabNimbrelMapRectangle = std::move(templateName);
    }
    void SetTransformRectanglesParent(Transform* parent);
    void SetMaps(nimbrel::Maps maps) { _maps = std::move(maps); }

    void Start() override;

private:
    Routine BuildRoutine();

    std::string _prefabNimbrelMapRectangle;
    Ref<Transform> _transformRectanglesParent;
    nimbrel::Maps _maps;
    std::vector<MapButtonEntry> _mapButtonData;
    RoutineHandle _buildRoutine;
};

}  // namespace nimbrel
