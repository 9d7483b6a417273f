/*
 * Turns clicks on an on-screen button into MenuUIManager's back navigation. The handler is
 * registered only while the component is active and enabled, and without a menu manager a click
 * just logs an error.
 */
#include "controls/BackButtonMobile.h"

#include "core/MenuUIManager.h"
#include "engine/core/Log.h"
#include "widgets/NimbrelMIconButton.h"

namespace nimbrel {

// While disabled, only the reference changes; OnEnable adds the handler later.
void BackButtonMobile::SetButton(NimbrelMReturnButton* button) {
    if (IsActiveAndEnabled() && _nimbrelButton)
        _nimbrelButton->OnClick.Remove(this, &BackButtonMobile::OnClicked);
    _nimbrelButton = button;
    if (IsActiveAndEnabled() && button) button->OnClick.Add(this, &BackButtonMobile::OnClicked);
}

void BackButtonMobile::OnEnable() {
    if (_nimbrelButton) _nimbrelButton->OnClick.Add(this, &BackButtonMobile::OnClicked);
}

void BackButtonMobile::OnDisable() {
    if (_nimbrelButton) _nimbrelButton->OnClick.Remove(this, &BackButtonMobile::OnClicked);
}

void BackButtonMobile::OnClicked(NimbrelUIBase*) {
    if (MenuUIManager* menu = MenuUIManager::Instance())
        menu->GoBack();
    else
        Log::Error("BackButtonMobile :: OnClick :: no menu manager");
}

}  // namespace nimbrel
