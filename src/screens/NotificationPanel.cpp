/*
 * Shows a notice for _duration seconds and then destroys its object, announcing both ends through
 * static events.
 */
#include "screens/NotificationPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace nimbrel {

void NotificationPanel::SetText(Text* text) {
    _text = text;
}

void NotificationPanel::UpdateText(const std::string& text) {
    if (Text* label = _text.Get()) label->SetText(text);
}

void NotificationPanel::Start() {
    OnCreated.Invoke(this);
    _countdown = StartRoutine(Countdown());
}

Routine NotificationPanel::Countdown() {
    co_await WaitForSeconds(_duration);
    OnDestroyed.Invoke(this);
    // Waiting for the frame's end keeps the panel alive while OnDestroyed listeners finish with
    // it.
    co_await WaitForEndOfFrame();
    Destroy(GetGameObject());
}

}  // namespace nimbrel
