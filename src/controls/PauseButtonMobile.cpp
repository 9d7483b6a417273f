/*
 * Turns a click on the assigned icon button into MenuUIManager::GoBack. The handler is subscribed
 * in OnEnable and removed in OnDisable, and SetButton moves it when the button changes while the
 * component is active.
 */
#include "controls/PauseButtonMobile.h"

#include "core/MenuUIManager.h"
#include "engine/core/Log.h"
#include "widgets/NimbrelMIconButton.h"

namespace nimbrel {

void PauseButtonMobile::SetButton(NimbrelMIconButton* button) {
    // Has to happen before the reference is replaced, or the old button would go on calling this
    // component.
    if (IsActiveAndEnabled() && _nimbrelIconButton)
        _nimbrelIconButton->OnClick.Remove(this, &PauseButtonMobile::OnClicked);
    _nimbrelIconButton = button;
    if (IsActiveAndEnabled() && button) button->OnClick.Add(this, &PauseButtonMobile::OnClicked);
}

void PauseButtonMobile::OnEnable() {
    if (_nimbrelIconButton) _nimbrelIconButton->OnClick.Add(this, &PauseButtonMobile::OnClicked);
}

void PauseButtonMobile::OnDisable() {
    if (_nimbrelIconButton) _nimbrelIconButton->OnClick.Remove(this, &PauseButtonMobile::OnClicked);
}

void PauseButtonMobile::OnClicked(NimbrelUIBase*) {
    if (MenuUIManager* menu = MenuUIManager::Instance())
        menu->GoBack();
    else
        Log::Error("PauseButtonMobile :: OnClick :: no menu manager");
}

}  // namespace nimbrel
