/*
 * Switches the overlay's root on and off and writes lap texts into the elements that Configure
 * hands over. UpdateLapTimer only replaces the running lap's text, while DisplayLapTime starts the
 * LapTime routine, which fills in the difference, shows the panel, waits and hides it again. Each
 * element is checked before use, so one that is not set is passed over.
 */
#include "screens/TrackManagerUI.h"

#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace nimbrel {

void TrackManagerUI::Configure(GameObject* root, Text* currentLap, GameObject* lapTimerPanel, Text* lapTime) {
    _root = root;
    TextCurrentLap = currentLap;
    LapTimerPanel = lapTimerPanel;
    TextLapTime = lapTime;
}

void TrackManagerUI::Update() {
    if (!Input::GetKeyDown(_keycodeToggle)) return;
    if (GameObject* root = _root.Get()) root->SetActive(!root->ActiveSelf());
}

void TrackManagerUI::HideTimer() {
    if (GameObject* root = _root.Get()) root->SetActive(false);
}

void TrackManagerUI::ShowTimer() {
    if (GameObject* root = _root.Get()) root->SetActive(true);
}

void TrackManagerUI::UpdateLapTimer(const std::string& lapString) {
    if (Text* text = TextCurrentLap.Get()) text->SetText(lapString);
}

void TrackManagerUI::DisplayLapTime(float currentTime, float bestTime) {
    StartRoutine(LapTime(currentTime, bestTime));
}

Routine TrackManagerUI::LapTime(float currentTime, float bestTime) {
    const float difference = currentTime - bestTime;
    if (Text* text = TextLapTime.Get()) {
        // An equal time counts as a record: 31.5 against 31.5 gives 0 and lands here. A slower
        // lap, 32.0 against 31.5, gives 0.5 and has its plus sign added below.
        if (difference <= 0) {
            text->SetText(FormatNumber(difference, "F4"));
            text->SetColor(NewRecordLapTimeColor);
        } else {
            text->SetText("+" + FormatNumber(difference, "F4"));
            text->SetColor(OldRecordLapTimeColor);
        }
    }
    if (GameObject* panel = LapTimerPanel.Get()) panel->SetActive(true);
    co_await WaitForSeconds(LAP_TIME_SECONDS);
    // Fetched anew, since the panel may have gone during the wait.
    if (GameObject* panel = LapTimerPanel.Get()) panel->SetActive(false);
}

}  // namespace nimbrel
