#pragma once
// Hears the map tiles: a click announces the chosen map and opens the track screen. It also starts the
// training when the main menu asks for one; the training always flies on the catalogue's "Stadium" map.
#include "core/Maps.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class ChooseMapButtonController;
class NimbrelUIBase;

class ChooseMapButtonListener : public Component {
public:
    static constexpr const char* TRAINING_MAP_NAME = "Stadium";

    // A map was chosen, by a tile, by the training start or by Quick fly; its listeners run before the
    // screen changes.
    static inline Event<const Map&> OnMapChosen;
    // Right after OnMapChosen with the training map.
    static inline Event<> OnTrainingMapChosen;

    void OnMapRectanglesCreated();
    void UnsubscribeFromMapRectangle();
    void OnMapClicked(NimbrelUIBase* widget);
    void OnTrainingClicked();
    // Raises OnMapChosen and hands the map to the track manager.
    static void AnnounceMap(const Map& map);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe(bool subscribe);
    void SubscribeOnMapRectangles();

    Ref<ChooseMapButtonController> _mapButtonController;
};

}  // namespace nimbrel
