/*
 * Fills a fixed pool of track buttons from the files in the chosen map's folder and passes the
 * picked file on. The pool is built by a routine once the map tiles exist; each map choice then
 * sorts the file list, binds button i to file i, relinks the buttons and hides the rest.
 * _tracksForPickedMap and _nimbrelTrackButtons therefore share one index, and ShownCount bounds
 * both. Hovering only changes two info texts, while clicks and random picks both go through
 * OnTrackButtonClicked.
 */
#include "screens/ChooseTrackButtonListener.h"

#include <algorithm>

#include "core/MenuUIManager.h"
#include "core/NimbrelPaths.h"
#include "engine/core/EventWiring.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/math/Random.h"
#include "engine/platform/PilotLocale.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "race/HighscoreData.h"
#include "race/TrackData.h"
#include "race/TrackManager.h"
#include "screens/ChooseMapButtonController.h"
#include "screens/ChooseMapButtonListener.h"
#include "screens/TrackButton.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelNavigationElement.h"

namespace nimbrel {
void ChooseTrackButtonListener::OnEnable() {
    Subscribe(true);
}

void ChooseTrackButtonListener::OnDisable() {
    Subscribe(false);
}

void ChooseTrackButtonListener::Subscribe(bool subscribe) {
    using Listener = ChooseTrackButtonListener;
    // One table serves both hooking and unhooking, so a handler added here is also removed on
    // disable.
    static constexpr EventWiring<Listener> WIRING[] = {
        Wire<&ChooseMapButtonController::OnMapRectanglesCreated, &Listener::OnMapRectanglesCreated>,
        Wire<&ChooseMapButtonListener::OnMapChosen, &Listener::UpdateTracksBasedOnChosenMap>,
        Wire<&ChooseMapButtonListener::OnTrainingMapChosen, &Listener::OnTrainingMapChosen>,
        Wire<&MenuUIManager::OnMenuUIStateChanged, &Listener::OnMenuUIStateChanged>,
    };
    WireAll(WIRING, this, subscribe);
}

void ChooseTrackButtonListener::OnDestroy() {
    // The button handlers stay on while the screen is disabled and come off only with the
    // component itself.
    HookTrackButtons(false);
}

void ChooseTrackButtonListener::HookTrackButtons(bool hook) {
    using Listener = ChooseTrackButtonListener;
    static constexpr OwnedEventWiring<TrackButton, Listener> ENTRY_WIRING[] = {
        WireOn<&TrackButton::OnTrackButtonClicked, &Listener::OnTrackButtonClicked>,
        WireOn<&TrackButton::OnTrackButtonHoverBegin, &Listener::OnTrackButtonHoverBegin>,
        WireOn<&TrackButton::OnTrackButtonHoverEnd, &Listener::OnTrackButtonHoverEnd>,
    };
    // A slot whose button could not be made yields no entry and is passed over.
    for (const Ref<NimbrelButton>& button : _nimbrelTrackButtons)
        if (TrackButton* entry = EntryOf(button)) WireAll(ENTRY_WIRING, entry, this, hook);
}

void ChooseTrackButtonListener::OnMapRectanglesCreated() {
    if (_poolRoutine) {
        Log::Error("This should not have happened!!");
        // A pool still being built is stopped first, so two routines do not write into the same
        // slots.
        StopRoutine(_poolRoutine);
    }
    _poolRoutine = StartRoutine(CreateTrackButtons());
}

Routine ChooseTrackButtonListener::CreateTrackButtons() {
    // Empties each slot, so one whose button fails below reads as null instead of pointing to an
    // earlier button.
    _nimbrelTrackButtons = {};
    for (int i = 0; i < POOL_COUNT; ++i) {
        co_await NextFrame();
        GameObject* go = Instantiate(_prefabNimbrelButtonLong, _transformButtonsParent.Get());
        NimbrelButton* button = go ? go->GetComponent<NimbrelButton>() : nullptr;
        if (!button) {
            Log::Error(Str("ChooseTrackButtonListener :: CreateTrackButtons :: No button from template '",
                           _prefabNimbrelButtonLong, "'"));
            if (go) Destroy(go);
            // The slot stays empty and the loop moves on; later buttons keep their own index,
            // which the fill relies on to pair button i with track i.
            continue;
        }
        // The template brings only the button; the part that knows about a track is added here,
        // and EntryOf looks it up later.
        go->AddComponent<TrackButton>();
        // Hidden until a map choice gives the button a track.
        go->SetActive(false);
        _nimbrelTrackButtons[i] = button;
    }
    // Hooked in one pass after the loop, when each slot has either its button and entry or
    // nothing.
    HookTrackButtons(true);
    // Cleared before the event, so IsBuildingPool() is already false for its listeners.
    _poolRoutine.Reset();
    OnTrackButtonsCreated.Invoke();
}

void ChooseTrackButtonListener::UpdateTracksBasedOnChosenMap(const Map& map) {
    _selectedMap = map;
    const std::string folder = NimbrelPaths::GetRaceGatesFolderForMap(map.BuildSceneName);
    // Cleared before the folder check, so a map without a folder ends with an empty list and not
    // with the previous map's tracks.
    _tracksForPickedMap.clear();
    // A map without a track folder simply has no tracks; an empty folder path was already logged.
    if (!folder.empty() && FileSystem::DirectoryExists(folder))
        _tracksForPickedMap = FileSystem::ListFiles(folder);
    // As the pilot expects a list of names to run: case aside, in the order of the pilot's language.
    std::sort(_tracksForPickedMap.begin(), _tracksForPickedMap.end(), PilotLocale::NameLess);

    // Links are cleared on the whole pool, not just on the buttons about to be shown. After a map
    // with 20 tracks, one with 3 would otherwise leave old links on buttons that are now hidden.
    for (const Ref<NimbrelButton>& button : _nimbrelTrackButtons)
        if (NimbrelNavigationElement* node = NimbrelNavigationElement::Of(button)) {
            node->Up.Reset();
            node->Down.Reset();
        }
    // Three files give 3 shown buttons, 25 files give 20; the loops below split the pool at this
    // index.
    const int shown = ShownCount();
    for (int i = 0; i < shown; ++i) {
        NimbrelButton* button = _nimbrelTrackButtons[i].Get();
        if (!button) continue;
        // Ends a hover left over from the previous list before the button is bound to another
        // track.
        button->HoverEnd();
        if (TrackButton* entry = EntryOf(_nimbrelTrackButtons[i]))
            entry->UpdateTrackBUtton(button, _tracksForPickedMap[i]);
        button->GetGameObject()->SetActive(true);
        if (NimbrelNavigationElement* node = NimbrelNavigationElement::Of(_nimbrelTrackButtons[i])) {
            // The last shown button has no Down, also when more files than buttons are listed.
            if (i > 0) node->Up = NimbrelNavigationElement::Of(_nimbrelTrackButtons[i - 1]);
            // With three shown, button 0 gets only a Down, button 1 both and button 2 only an Up,
            // so the focus cannot walk onto a hidden button.
            if (i + 1 < shown) node->Down = NimbrelNavigationElement::Of(_nimbrelTrackButtons[i + 1]);
        }
        button->GetGameObject()->SetTag(TRACK_BUTTON_TAG);
    }
    // The rest of the pool is switched off, since it may still be showing tracks of the map chosen
    // before.
    for (int i = shown; i < POOL_COUNT; ++i)
        if (NimbrelButton* button = _nimbrelTrackButtons[i].Get()) button->GetGameObject()->SetActive(false);
    if (static_cast<int>(_tracksForPickedMap.size()) > POOL_COUNT)
        Log::Warning(Str("ChooseTrackButtonListener :: UpdateTracksBasedOnChosenMap :: ", map.BuildSceneName,
                         " has ", _tracksForPickedMap.size(), " track files; the first ", POOL_COUNT,
                         " are listed"));

    // Raised after the links are set, so a listener that starts from this node can follow the
    // finished chain.
    OnTrackNavElementsInstantiated.Invoke(NimbrelNavigationElement::Of(_nimbrelTrackButtons[0]));
    if (Image* picture = _imageSelectedMap.Get()) picture->SetSprite(map.MapSprite);
    if (Text* title = _textMapTitle.Get()) title->SetText(map.BuildSceneName);
}

int ChooseTrackButtonListener::ShownCount() const {
    // The cast comes before the comparison because std::min needs both arguments to be of one
    // type.
    return std::min(static_cast<int>(_tracksForPickedMap.size()), POOL_COUNT);
}

void ChooseTrackButtonListener::OnTrackButtonClicked(const std::string& trackFilePath) {
    // The event's listeners run before the track manager gets the path.
    OnTrackSelected.Invoke(trackFilePath);
    // The track manager sits below the screens, so it is handed the choice rather than hearing the event.
    if (TrackManager* tracks = TrackManager::Instance()) tracks->OnTrackSelectedCallback(trackFilePath);
}

void ChooseTrackButtonListener::OnTrackButtonHoverBegin(const TrackData* trackData,
                                                        const HighscoreData& highscoreData) {
    // Without track data the length reads "n/a"; the best time below is judged separately, so one
    // can be known while the other is not.
    const std::string length = trackData
                                   ? FormatNumber(trackData->Length, FLOATING_POINT_PRECISION_TRACK_LENGTH)
                                   : EMPTY_TRACK_STATUS;
    // The first entry is taken as the best time, which relies on the list being kept fastest
    // first.
    const std::string best =
        highscoreData.TrackTimes.empty()
            ? std::string(EMPTY_TRACK_STATUS)
            : FormatNumber(highscoreData.TrackTimes.front(), FLOATING_POINT_PRECISION_TRACK_TIME);
    SetInfoTexts(length, best);
}

void ChooseTrackButtonListener::OnTrackButtonHoverEnd(const TrackData*, const HighscoreData&) {
    SetInfoTexts(EMPTY_TRACK_STATUS, EMPTY_TRACK_STATUS);
}

void ChooseTrackButtonListener::SetInfoTexts(const std::string& length, const std::string& bestTime) {
    if (Text* text = _textTrackLength.Get()) text->SetText(length);
    if (Text* text = _textBestTimeOnTrack.Get()) text->SetText(bestTime);
}

void ChooseTrackButtonListener::OnTrainingMapChosen() {
    OnTrainingTrackSelected.Invoke();
}

void ChooseTrackButtonListener::OnMenuUIStateChanged(MenuUIState oldState, MenuUIState) {
    // Only leaving the track screen matters. The buttons are hidden but _tracksForPickedMap is
    // kept, so the list of the last chosen map can still be read.
    if (oldState != MenuUIState::CHOOSE_TRACK_SCREEN) return;
    for (const Ref<NimbrelButton>& button : _nimbrelTrackButtons)
        if (NimbrelButton* b = button.Get()) b->GetGameObject()->SetActive(false);
}

void ChooseTrackButtonListener::OnRandomMapChosen() {
    // Only tracks with a button can be chosen.
    const int shown = ShownCount();
    // An empty list must stop here, since there is no element to index below.
    if (shown == 0) return;
    OnTrackButtonClicked(_tracksForPickedMap[Random::Range(0, shown)]);
}

TrackButton* ChooseTrackButtonListener::EntryOf(const Ref<NimbrelButton>& button) {
    // Null for an empty slot as well as for a button without the entry component, so callers test
    // just the result.
    return button ? button->GetComponent<TrackButton>() : nullptr;
}

void ChooseTrackButtonListener::SetTransformButtonsParent(Transform* parent) {
    _transformButtonsParent = parent;
}
void ChooseTrackButtonListener::SetMapParts(Image* selectedMap, Text* mapTitle) {
    _imageSelectedMap = selectedMap;
    _textMapTitle = mapTitle;
}
void ChooseTrackButtonListener::SetTrackInfoTexts(Text* bestTimeOnTrack, Text* trackLength) {
    _textBestTimeOnTrack = bestTimeOnTrack;
    _textTrackLength = trackLength;
}

}  // namespace nimbrel
