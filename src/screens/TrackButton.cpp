#include "screens/TrackButton.h"

#include "core/NimbrelPaths.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "race/RaceFiles.h"
#include "widgets/NimbrelButton.h"

namespace nimbrel {

void TrackButton::UpdateTrackBUtton(NimbrelButton* button, const std::string& trackFilePath) {
    _nimbrelButton = button;
    _trackFilePath = trackFilePath;
    NimbrelPaths::GetSceneAndTrackFromFilePath(trackFilePath, _sceneName, _trackName);
    if (button && button->Text()) button->Text()->SetText(_trackName);
    // Empty (and logged) when a name would leave its folder; the track then simply has no best times.
    _trackHighscorePath = NimbrelPaths::GetHighscoreFileForMapAndTrack(_sceneName, _trackName);

    // Nothing is kept from the file bound before.
    _trackData = nimbrel::TrackData{};
    _trackDataLoaded = RaceFiles::ReadTrack(trackFilePath, _trackData) == RaceFiles::ReadResult::LOADED;
    if (!_trackDataLoaded) _trackData = nimbrel::TrackData{};
    _highscoreData = _trackHighscorePath.empty() ? nimbrel::HighscoreData{}
                                                 : RaceFiles::ReadHighscores(_trackHighscorePath);
}

void TrackButton::Start() {
    NimbrelButton* button = _nimbrelButton.Get();
    if (!button) return;
    button->OnClickAnimated.Add(this, &TrackButton::OnButtonClickAnimated);
    button->OnHoverBegin.Add(this, &TrackButton::OnButtonHoverBegin);
    button->OnHoverEnd.Add(this, &TrackButton::OnButtonHoverEnd);
    _hookedButton = button;
}

void TrackButton::OnDestroy() {
    Unhook();
}

void TrackButton::Unhook() {
    if (NimbrelButton* button = _hookedButton.Get()) {
        button->OnClickAnimated.Remove(this, &TrackButton::OnButtonClickAnimated);
        button->OnHoverBegin.Remove(this, &TrackButton::OnButtonHoverBegin);
        button->OnHoverEnd.Remove(this, &TrackButton::OnButtonHoverEnd);
    }
    _hookedButton.Reset();
}

void TrackButton::OnButtonClickAnimated(NimbrelUIBase*) {
    // A hidden button may still be bound to a track of the map shown before; it chooses nothing.
    if (!GetGameObject()->ActiveInHierarchy() || _trackFilePath.empty()) return;
    OnTrackButtonClicked.Invoke(_trackFilePath);
}

void TrackButton::OnButtonHoverBegin(NimbrelUIBase*) {
    OnTrackButtonHoverBegin.Invoke(TrackData(), _highscoreData);
}

void TrackButton::OnButtonHoverEnd(NimbrelUIBase*) {
    OnTrackButtonHoverEnd.Invoke(TrackData(), _highscoreData);
}

NimbrelButton* TrackButton::Button() const {
    return _nimbrelButton.Get();
}

}  // namespace nimbrel
