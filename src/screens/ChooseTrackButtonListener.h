#pragma once
// The track screen: the tracks of the chosen map are whatever files lie in the map's track folder, so a data
// update or a dropped-in file changes the list. Twenty buttons are made once, one per frame after the map
// tiles, and every map choice fills them again: one per track file in sorted order, linked up and down, the
// rest hidden. Hovering a track shows its length and best time; choosing it passes its file on.
#include <array>
#include <string>
#include <vector>

#include "core/Maps.h"
#include "core/MenuUIState.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

struct HighscoreData;
class Image;
class NimbrelButton;
class NimbrelNavigationElement;
class Text;
class TrackButton;
class Transform;
struct TrackData;

class ChooseTrackButtonListener : public Component {
public:
    static constexpr int POOL_COUNT = 20;
    static constexpr const char* EMPTY_TRACK_STATUS = "n/a";
    static constexpr const char* FLOATING_POINT_PRECISION_TRACK_TIME = "F2";
    static constexpr const char* FLOATING_POINT_PRECISION_TRACK_LENGTH = "F0";
    // The tag the focus navigator scrolls the list by.
    static constexpr const char* TRACK_BUTTON_TAG = "Track Button";

    static inline Event<> OnTrackButtonsCreated;
    // Full path of the chosen track file.
    static inline Event<const std::string&> OnTrackSelected;
    // Nothing in the system acts on it.
    static inline Event<> OnTrainingTrackSelected;
    // After every fill: the first pooled button's node.
    static inline Event<NimbrelNavigationElement*> OnTrackNavElementsInstantiated;

    void OnMapRectanglesCreated();
    void UpdateTracksBasedOnChosenMap(const Map& map);
    void OnTrackButtonClicked(const std::string& trackFilePath);
    void OnTrackButtonHoverBegin(const TrackData* trackData, const HighscoreData& highscoreData);
    void OnTrackButtonHoverEnd(const TrackData* trackData, const HighscoreData& highscoreData);
    void OnTrainingMapChosen();
    void OnMenuUIStateChanged(MenuUIState oldState, MenuUIState newState);
    // Chooses one of the shown tracks at random, as a click on its button would; nothing without tracks.
    void OnRandomMapChosen();

    const std::array<Ref<NimbrelButton>, POOL_COUNT>& TrackButtons() const { return _nimbrelTrackButtons; }
    const std::vector<std::string>& TracksForPickedMap() const { return _tracksForPickedMap; }
    const Map& SelectedMap() const { return _selectedMap; }
    bool IsBuildingPool() const { return _poolRoutine.IsRunning(); }

    // Scene wiring.
    void SetPrefabNimbrelButtonLong(std::string templateName) {
        _prefabNimbrelButtonLong = std::move(templateName);
    }
    void SetTransformButtonsParent(Transform* parent);
    void SetMapParts(Image* selectedMap, Text* mapTitle);
    void SetTrackInfoTexts(Text* bestTimeOnTrack, Text* trackLength);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe(bool subscribe);
    Routine CreateTrackButtons();
    void HookTrackButtons(bool hook);
    // The number of listed tracks that have a button.
    int ShownCount() const;
    static TrackButton* EntryOf(const Ref<NimbrelButton>& button);
    void SetInfoTexts(const std::string& length, const std::string& bestTime);

    std::string _prefabNimbrelButtonLong;
    Ref<Transform> _transformButtonsParent;
    Ref<Image> _imageSelectedMap;
    Ref<Text> _textMapTitle;
    Ref<Text> _textBestTimeOnTrack;
    Ref<Text> _textTrackLength;
    std::array<Ref<NimbrelButton>, POOL_COUNT> _nimbrelTrackButtons;
    Map _selectedMap;
    std::vector<std::string> _tracksForPickedMap;
    RoutineHandle _poolRoutine;
    bool _entriesHooked = false;
};

}  // namespace nimbrel
