/*
 * Act turns a press into the menu manager's GoBack, or logs an error when no manager exists.
 */
#include "controls/PauseButtonMobile.h"

#include "core/MenuUIManager.h"
#include "engine/core/Log.h"

namespace nimbrel {

void PauseButtonMobile::Act() {
    if (MenuUIManager* menu = MenuUIManager::Instance())
        menu->GoBack();
    else
        Log::Error("PauseButtonMobile :: OnClick :: no menu manager");
}

}  // namespace nimbrel
