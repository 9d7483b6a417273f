/*
 * Checks how Event keeps and calls its handlers, and how wiring tables hook up several at once. A
 * handler is added under the address of an object, and that address is used again to remove it.
 * Two tests change the event from inside a handler. The wiring test uses one event shared by the
 * whole program and one owned by a local object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/EventWiring.h"

using namespace nimbrel;

namespace {
struct Listener {
    std::vector<int> seen;
    void On(int v) { seen.push_back(v); }
};

// A subscriber wired to one static event and to one event of an owner object, through one table each.
struct Source {
    static inline Event<int> OnStatic;
    Event<int> OnOwned;
};
struct Wired {
    std::vector<int> statics, owned;
    void OnStatic(int v) { statics.push_back(v); }
    void OnOwned(int v) { owned.push_back(v); }
};
// The tables hold only member pointers and so can be constant; the objects are passed to WireAll.
constexpr EventWiring<Wired> STATIC_WIRING[] = {Wire<&Source::OnStatic, &Wired::OnStatic>};
constexpr OwnedEventWiring<Source, Wired> OWNED_WIRING[] = {WireOn<&Source::OnOwned, &Wired::OnOwned>};
}  // namespace

TEST(Events, AddRemoveByIdentityAndNoListener) {
    Event<int> e;
    e.Invoke(1);  // nobody listens: nothing happens
    Listener a, b;
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Add(&a, &Listener::On);  // same identity twice stays one handler
    e.Invoke(2);
    e.Remove(&a, &Listener::On);
    e.Invoke(3);
    EXPECT_EQ(a.seen, (std::vector<int>{2}));
    EXPECT_EQ(b.seen, (std::vector<int>{2, 3}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Events, ChangesDuringDispatchAreSafe) {
    Event<> e;
    std::vector<std::string> calls;
    // Only the addresses of these integers matter, as handler keys.
    int key1 = 0, key2 = 0, key3 = 0;
    e.Add(&key1, [&] {
        calls.push_back("1");
        e.Remove(&key2);                              // removed during dispatch: skipped
        e.Add(&key3, [&] { calls.push_back("3"); });  // added during dispatch: waits for the next raise
    });
    e.Add(&key2, [&] { calls.push_back("2"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"1"}));
    calls.clear();
    // The first handler runs again and adds key3 once more, yet "3" is called only once.
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"1", "3"}));
}

TEST(Events, HandlerMayClearTheEventItIsCalledFrom) {
    Event<int> e;
    int calls = 0;
    int key = 0;
    e.Add(&key, [&](int) {
        ++calls;
        e.Clear();
    });
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(calls, 1);
}

TEST(Events, OneWiringTableHooksAndUnhooksTheSameHandlers) {
    Source source;
    Wired wired;
    // Subscribing twice and unsubscribing once must end at zero, so a repeated subscribe may not
    // add a second handler.
    for (bool subscribe : {true, true, false}) {
        WireAll(STATIC_WIRING, &wired, subscribe);
        WireAll(OWNED_WIRING, &source, &wired, subscribe);
    }
    EXPECT_EQ(Source::OnStatic.Count(), 0u);
    EXPECT_EQ(source.OnOwned.Count(), 0u);
    WireAll(STATIC_WIRING, &wired, true);
    WireAll(OWNED_WIRING, &source, &wired, true);
    Source::OnStatic.Invoke(1);
    source.OnOwned.Invoke(2);
    EXPECT_EQ(wired.statics, (std::vector<int>{1}));
    EXPECT_EQ(wired.owned, (std::vector<int>{2}));
    // OnStatic outlives this test, so the local object must be unhooked before it goes away.
    WireAll(STATIC_WIRING, &wired, false);
    Source::OnStatic.Invoke(3);
    EXPECT_EQ(wired.statics, (std::vector<int>{1}));
}
