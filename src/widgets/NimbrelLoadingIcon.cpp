#include "widgets/NimbrelLoadingIcon.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace nimbrel {

void NimbrelLoadingIcon::Configure(Image* image, std::vector<std::shared_ptr<Sprite>> sprites,
                                   float duration) {
    _image = image;
    _spriteSet = std::move(sprites);
    _duration = duration;
    if (IsActiveAndEnabled() && !IsBeingCreated()) {
        StopSpin();
        _spin = StartRoutine(Spin());
    }
}

void NimbrelLoadingIcon::OnEnable() {
    StopSpin();
    _spin = StartRoutine(Spin());
}

void NimbrelLoadingIcon::OnDisable() {
    StopSpin();
}

void NimbrelLoadingIcon::StopSpin() {
    if (_spin.IsRunning()) StopRoutine(_spin);
    _spin.Reset();
}

Routine NimbrelLoadingIcon::Spin() {
    if (_spriteSet.empty()) {
        // Nothing to cycle: a loop without a wait would hold up the frame.
        Log::Warning("NimbrelLoadingIcon :: Spin :: no sprites on " + GetGameObject()->Name());
        co_return;
    }
    for (size_t i = 0;; i = (i + 1) % _spriteSet.size()) {
        if (Image* image = _image.Get()) image->SetSprite(_spriteSet[i]);
        // A zero duration still gives every sprite a frame of its own.
        if (_duration > 0)
            co_await WaitForSeconds(_duration);
        else
            co_await NextFrame();
    }
}

}  // namespace nimbrel
