/*
 * Each enabling restarts the countdown; physics steps run it down, then deactivate the object and
 * idle until the next enabling.
 */
#include "widgets/HideWarningMessage.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

void HideWarningMessage::OnEnable() {
    _timeLeft = SHOWN_SECONDS;
    _isVisible = true;
}

void HideWarningMessage::FixedUpdate() {
    if (!_isVisible) return;
    if (_timeLeft <= 0) {
        _isVisible = false;
        GetGameObject()->SetActive(false);
    } else {
        _timeLeft -= Time::FixedDeltaTime();
    }
}

}  // namespace nimbrel
