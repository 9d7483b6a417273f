#pragma once
// A listener's buttons, each with the handler its finished click animation calls, hooked and unhooked by one
// loop so the two directions can never drift apart. A button that is not wired (or is gone) is skipped.
#include <cstddef>

#include "engine/scene/Object.h"
#include "widgets/NimbrelButton.h"

namespace nimbrel {

template <class Listener>
struct ButtonClickHandler {
    Ref<NimbrelButton> Listener::*Button;
    void (Listener::*Handler)(NimbrelUIBase*);
};

template <class Listener, std::size_t N>
void HookClicksAnimated(Listener& listener, const ButtonClickHandler<Listener> (&table)[N], bool hook) {
    for (const auto& [button, handler] : table) {
        NimbrelButton* widget = (listener.*button).Get();
        if (widget) widget->OnClickAnimated.Hook(&listener, handler, hook);
    }
}

}  // namespace nimbrel
