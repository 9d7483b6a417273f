#pragma once
// The lap-time overlay: the current lap, and for 4 s after each lap the difference to the best lap, green
// when at least as fast, red otherwise. A key toggles the whole overlay.
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class GameObject;
class Text;

class TrackManagerUI : public Component {
public:
    static constexpr float LAP_TIME_SECONDS = 4.0f;

    void Configure(GameObject* root, Text* currentLap, GameObject* lapTimerPanel, Text* lapTime);
    void SetTimeTexts(Text* currentTime, Text* bestTime) {
        TextCurrentTime = currentTime;
        TextBestTime = bestTime;
    }
    void SetColors(Color newRecord, Color oldRecord) {
        NewRecordLapTimeColor = newRecord;
        OldRecordLapTimeColor = oldRecord;
    }

    void Update() override;
    void HideTimer();
    void ShowTimer();
    void UpdateLapTimer(const std::string& lapString);
    void DisplayLapTime(float currentTime, float bestTime);

    Ref<Text> TextCurrentTime;
    Ref<Text> TextBestTime;
    Ref<Text> TextCurrentLap;
    Ref<GameObject> LapTimerPanel;
    Color NewRecordLapTimeColor{0.20f, 0.85f, 0.35f, 1};
    Color OldRecordLapTimeColor{0.95f, 0.25f, 0.20f, 1};
    Ref<Text> TextLapTime;

private:
    Routine LapTime(float currentTime, float bestTime);

    Ref<GameObject> _root;
    KeyCode _keycodeToggle = KeyCode::U;
};

}  // namespace nimbrel
