/*
 * Passes clicks on the assigned icon button to ApplicationManager::RestartGameScene. The
 * subscription lasts from OnEnable to OnDisable, and SetButton carries it over to a new button in
 * between.
 */
#include "controls/ResetButtonMobile.h"

#include "core/ApplicationManager.h"
#include "engine/core/Log.h"
#include "widgets/NimbrelMIconButton.h"

namespace nimbrel {

void ResetButtonMobile::SetButton(NimbrelMIconButton* button) {
    if (IsActiveAndEnabled() && _nimbrelIconButton)
        _nimbrelIconButton->OnClick.Remove(this, &ResetButtonMobile::OnClicked);
    _nimbrelIconButton = button;
    // While inactive only the reference is stored; OnEnable subscribes later, so the handler is
    // not added twice.
    if (IsActiveAndEnabled() && button) button->OnClick.Add(this, &ResetButtonMobile::OnClicked);
}

void ResetButtonMobile::OnEnable() {
    if (_nimbrelIconButton) _nimbrelIconButton->OnClick.Add(this, &ResetButtonMobile::OnClicked);
}

void ResetButtonMobile::OnDisable() {
    if (_nimbrelIconButton) _nimbrelIconButton->OnClick.Remove(this, &ResetButtonMobile::OnClicked);
}

void ResetButtonMobile::OnClicked(NimbrelUIBase*) {
    // The result is ignored because RestartGameScene logs a refused restart itself.
    if (ApplicationManager* application = ApplicationManager::Instance())
        application->RestartGameScene();
    else
        Log::Error("ResetButtonMobile :: OnClick :: no application manager");
}

}  // namespace nimbrel
