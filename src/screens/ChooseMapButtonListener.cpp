/*
 * Turns a click on a map tile, or the main menu's training request, into one announcement of the
 * chosen map. The enable and disable hooks handle two static events, while the click handlers go
 * on the tiles once the controller beside this component reports them built. Both paths end in
 * AnnounceMap, which raises OnMapChosen and then calls the track manager; only the tile path goes
 * on to change the menu state.
 */
#include "screens/ChooseMapButtonListener.h"

#include "core/MenuUIManager.h"
#include "core/SceneLoadManager.h"
#include "engine/core/Log.h"
#include "race/TrackManager.h"
#include "screens/ChooseMapButtonController.h"
#include "screens/MainMenuButtonListener.h"
#include "widgets/NimbrelMapRectangle.h"

namespace nimbrel {

void ChooseMapButtonListener::Awake() {
    // The controller has to sit on the same object; without it there are no tiles to hook and
    // clicks find no map.
    _mapButtonController = GetComponent<ChooseMapButtonController>();
}

void ChooseMapButtonListener::OnEnable() {
    Subscribe(true);
}

void ChooseMapButtonListener::OnDisable() {
    // Both static events outlive this screen, so neither may keep a handler of it.
    Subscribe(false);
}

void ChooseMapButtonListener::Subscribe(bool subscribe) {
    ChooseMapButtonController::OnMapRectanglesCreated.Hook(
        this, &ChooseMapButtonListener::OnMapRectanglesCreated, subscribe);
    MainMenuButtonListener::OnTrainingClicked.Hook(this, &ChooseMapButtonListener::OnTrainingClicked,
                                                   subscribe);
}

void ChooseMapButtonListener::OnDestroy() {
    // Disabling leaves the tile handlers in place, so they are taken off here, when the listener
    // itself goes away.
    UnsubscribeFromMapRectangle();
}

void ChooseMapButtonListener::OnMapRectanglesCreated() {
    SubscribeOnMapRectangles();
}

void ChooseMapButtonListener::SubscribeOnMapRectangles() {
    ChooseMapButtonController* controller = _mapButtonController.Get();
    if (!controller) {
        Log::Error(
            "ChooseMapButtonListener :: SubscribeOnMapRectangles :: No map button controller beside it");
        return;
    }
    for (const auto& [tile, map] : controller->MapButtonData())
        if (NimbrelMapRectangle* t = tile.Get())
            t->OnClickAnimated.Add(this, &ChooseMapButtonListener::OnMapClicked);
}

void ChooseMapButtonListener::UnsubscribeFromMapRectangle() {
    ChooseMapButtonController* controller = _mapButtonController.Get();
    if (!controller) return;
    // Walks the same entries as the subscribing loop; a tile that is already gone is skipped.
    for (const auto& [tile, map] : controller->MapButtonData())
        if (NimbrelMapRectangle* t = tile.Get())
            t->OnClickAnimated.Remove(this, &ChooseMapButtonListener::OnMapClicked);
}

void ChooseMapButtonListener::OnMapClicked(NimbrelUIBase* widget) {
    ChooseMapButtonController* controller = _mapButtonController.Get();
    const Map* map = controller ? controller->FindMap(widget) : nullptr;
    if (!map) {
        Log::Error("ChooseMapButtonListener :: OnMapClicked :: The clicked tile has no map");
        return;
    }
    // A copy: a listener may rebuild what the entry lives in.
    const Map chosen = *map;
    // Announced before the state change, so the track list is already filled for this map when the
    // track screen opens.
    AnnounceMap(chosen);
    if (MenuUIManager* menu = MenuUIManager::Instance())
        menu->ChangeMenuUIState(MenuUIState::CHOOSE_TRACK_SCREEN);
}

void ChooseMapButtonListener::OnTrainingClicked() {
    SceneLoadManager* loader = SceneLoadManager::Instance();
    const Map* map = loader ? loader->Maps().Find(TRAINING_MAP_NAME) : nullptr;
    // Without a loader or a map of that name the training request ends here, and no event is
    // raised.
    if (!map) return;
    const Map chosen = *map;
    AnnounceMap(chosen);
    OnTrainingMapChosen.Invoke();
    // Comes after AnnounceMap, so the track manager has received the map before it is told to pick
    // the training track.
    if (TrackManager* tracks = TrackManager::Instance()) tracks->OnTrainingTrackSelectedCallback();
}

void ChooseMapButtonListener::AnnounceMap(const Map& map) {
    OnMapChosen.Invoke(map);
    // The track manager sits below the screens, so it is handed the choice rather than hearing the event.
    if (TrackManager* tracks = TrackManager::Instance()) tracks->OnMapChosenCallback(map);
}

}  // namespace nimbrel
