/*
 * Act hands a press to RestartGameScene and ignores its answer: a refused restart is logged there,
 * not here.
 */
#include "controls/ResetButtonMobile.h"

#include "core/ApplicationManager.h"
#include "engine/core/Log.h"

namespace nimbrel {

void ResetButtonMobile::Act() {
    if (ApplicationManager* application = ApplicationManager::Instance())
        application->RestartGameScene();
    else
        Log::Error("ResetButtonMobile :: OnClick :: no application manager");
}

}  // namespace nimbrel
