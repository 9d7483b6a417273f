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
    HookButton(true);
}

void TrackButton::OnDestroy() {
    HookButton(false);
}

void TrackButton::HookButton(bool hook) {
    // The button hooked is the one let go, whichever button the track is bound to by then.
    if (hook) _hookedButton = _nimbrelButton;
    if (NimbrelButton* button = _hookedButton.Get()) {
        button->OnClickAnimated.Hook(this, &TrackButton::OnButtonClickAnimated, hook);
        button->OnHoverBegin.Hook(this, &TrackButton::OnButtonHoverBegin, hook);
        button->OnHoverEnd.Hook(this, &TrackButton::OnButtonHoverEnd, hook);
    }
    if (!hook) _hookedButton.Reset();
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
