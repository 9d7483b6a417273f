#pragma once
// A subscriber's events as a table of rows, each an event beside the handler it calls, hooked and unhooked by
// one loop: a new event is one line, and unhooking can never drift from hooking. A row names a static event
// (`Wire`) or an event that belongs to one owner object (`WireOn`).
//
//   constexpr EventWiring<Screen> WIRING[] = {
//       Wire<&Store::OnApplied, &Screen::OnApplied>,
//   };
//   WireAll(WIRING, this, subscribe);
#include <cstddef>

#include "engine/core/Event.h"

namespace nimbrel {

template <class Subscriber>
using EventWiring = void (*)(Subscriber*, bool);

template <class Owner, class Subscriber>
using OwnedEventWiring = void (*)(Owner*, Subscriber*, bool);

namespace detail {
template <class Method>
struct MethodClass;
template <class C, class... Args>
struct MethodClass<void (C::*)(Args...)> {
    using Type = C;
};
}  // namespace detail

template <auto EVENT, auto HANDLER>
void Wire(typename detail::MethodClass<decltype(HANDLER)>::Type* subscriber, bool subscribe) {
    EVENT->Hook(subscriber, HANDLER, subscribe);
}

template <auto EVENT, auto HANDLER, class Owner>
void WireOn(Owner* owner, typename detail::MethodClass<decltype(HANDLER)>::Type* subscriber, bool subscribe) {
    (owner->*EVENT).Hook(subscriber, HANDLER, subscribe);
}

template <class Subscriber, std::size_t N>
void WireAll(const EventWiring<Subscriber> (&table)[N], Subscriber* subscriber, bool subscribe) {
    for (EventWiring<Subscriber> wire : table) wire(subscriber, subscribe);
}

template <class Owner, class Subscriber, std::size_t N>
void WireAll(const OwnedEventWiring<Owner, Subscriber> (&table)[N], Owner* owner, Subscriber* subscriber,
             bool subscribe) {
    for (OwnedEventWiring<Owner, Subscriber> wire : table) wire(owner, subscriber, subscribe);
}

}  // namespace nimbrel
