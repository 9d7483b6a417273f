#include "screens/HideAfterSeconds.h"

#include "engine/scene/GameObject.h"

namespace nimbrel {

void HideAfterSeconds::OnEnable() {
    // A routine dies with the disable, so each showing gets its full time.
    StartRoutine(HideLater());
}

Routine HideAfterSeconds::HideLater() {
    co_await WaitForSeconds(_seconds);
    GetGameObject()->SetActive(false);
}

}  // namespace nimbrel
