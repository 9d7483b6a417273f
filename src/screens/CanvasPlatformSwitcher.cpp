#include "screens/CanvasPlatformSwitcher.h"

namespace nimbrel {

void CanvasPlatformSwitcher::Awake() {
    // Both off first, so the phone layout's enable hooks run after the desktop layout's disable hooks.
    if (GameObject* mobile = _canvasMobile.Get()) mobile->SetActive(false);
    if (GameObject* pc = _canvasPC.Get()) pc->SetActive(false);
    if (GameObject* mobile = _canvasMobile.Get()) mobile->SetActive(true);
}

}  // namespace nimbrel
