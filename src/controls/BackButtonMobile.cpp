/*
 * Passes a tap to the menu manager's GoBack, or logs an error when none exists.
 */
#include "controls/BackButtonMobile.h"

#include "core/MenuUIManager.h"
#include "engine/core/Log.h"

namespace nimbrel {

void BackButtonMobile::Act() {
    if (MenuUIManager* menu = MenuUIManager::Instance())
        menu->GoBack();
    else
        Log::Error("BackButtonMobile :: OnClick :: no menu manager");
}

}  // namespace nimbrel
