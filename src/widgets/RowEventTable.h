#pragma once
// A listener's rows, each with the handler one of the row's events calls, hooked and unhooked by one loop so
// the two directions can never drift apart and a new row is one line. A row that is not wired (or is gone)
// is skipped.
#include <cstddef>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"

namespace nimbrel {

template <class Listener, class RowType, class... Args>
struct RowEventHandler {
    Ref<RowType> Listener::*Row;
    void (Listener::*Handler)(Args...);
};

template <class Listener, class RowType, class... Args, std::size_t N>
void HookRowEvents(Listener& listener, const RowEventHandler<Listener, RowType, Args...> (&table)[N],
                   Event<Args...> RowType::*event, bool hook) {
    for (const auto& [row, handler] : table)
        if (RowType* widget = (listener.*row).Get()) (widget->*event).Hook(&listener, handler, hook);
}

}  // namespace nimbrel
