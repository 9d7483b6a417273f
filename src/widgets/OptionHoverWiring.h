#pragma once
// The hover of the option row a value widget sits on: both its events hooked and unhooked by one call, so the
// widgets that paint themselves on it cannot let the two directions drift apart. No row, nothing to hook.
#include "widgets/NimbrelOptionElement.h"

namespace nimbrel {

template <class Listener>
void HookOptionHover(NimbrelOptionElement* option, Listener* listener,
                     void (Listener::*begin)(NimbrelUIBase*), void (Listener::*end)(NimbrelUIBase*),
                     bool hook) {
    if (!option) return;
    option->OnHoverBegin.Hook(listener, begin, hook);
    option->OnHoverEnd.Hook(listener, end, hook);
}

}  // namespace nimbrel
