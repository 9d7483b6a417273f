#pragma once
// Binds one pooled button of the track list to one track file: the caption is the track's name, and the
// button's click and hover are reported with the path and with the track and highscore records read at
// binding time. A track file that cannot be read keeps its button; its hover then carries no track record.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "race/HighscoreData.h"
#include "race/TrackData.h"

namespace nimbrel {

class NimbrelButton;
class NimbrelUIBase;

class TrackButton : public Component {
public:
    // The button's click animation finished (path of the track file).
    Event<const std::string&> OnTrackButtonClicked;
    // The track record is none when the file could not be read.
    Event<const nimbrel::TrackData*, const nimbrel::HighscoreData&> OnTrackButtonHoverBegin;
    Event<const nimbrel::TrackData*, const nimbrel::HighscoreData&> OnTrackButtonHoverEnd;

    void UpdateTrackBUtton(NimbrelButton* button, const std::string& trackFilePath);

    const std::string& TrackFilePath() const { return _trackFilePath; }
    const std::string& TrackName() const { return _trackName; }
    const std::string& SceneName() const { return _sceneName; }
    // None when the track file could not be read.
    const nimbrel::TrackData* TrackData() const { return _trackDataLoaded ? &_trackData : nullptr; }
    const nimbrel::HighscoreData& HighscoreData() const { return _highscoreData; }
    NimbrelButton* Button() const;

    void Start() override;
    void OnDestroy() override;

private:
    void OnButtonClickAnimated(NimbrelUIBase* widget);
    void OnButtonHoverBegin(NimbrelUIBase* widget);
    void OnButtonHoverEnd(NimbrelUIBase* widget);
    void HookButton(bool hook);

    std::string _sceneName;
    std::string _trackName;
    std::string _trackFilePath;
    std::string _trackHighscorePath;
    Ref<NimbrelButton> _nimbrelButton;
    Ref<NimbrelButton> _hookedButton;
    nimbrel::TrackData _trackData;
    bool _trackDataLoaded = false;
    nimbrel::HighscoreData _highscoreData;
};

}  // namespace nimbrel
