#pragma once
// Multicast events. Handlers are added and removed by identity (an object and a member function, or an
// explicit key). Raising walks the handlers that existed when it began and skips any removed meanwhile, so a
// handler may subscribe, unsubscribe, destroy its owner or raise other events without harm.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace nimbrel {

template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    template <class C>
    void Add(C* target, void (C::*method)(Args...)) {
        Key key = MakeKey(target, method);
        AddEntry(key, [target, method](Args... args) { (target->*method)(args...); });
    }
    template <class C>
    void Remove(C* target, void (C::*method)(Args...)) {
        RemoveEntry(MakeKey(target, method));
    }
    // Adds or removes by one flag, so a subscriber's enable and disable run one list and cannot drift apart.
    template <class C>
    void Hook(C* target, void (C::*method)(Args...), bool add) {
        if (add)
            Add(target, method);
        else
            Remove(target, method);
    }
    // A lambda or free function under a caller-chosen key (usually the subscriber's this).
    void Add(const void* key, Function function, uintptr_t tag = 0) {
        AddEntry(Key{key, {tag, 0, 0}}, std::move(function));
    }
    void Remove(const void* key, uintptr_t tag = 0) { RemoveEntry(Key{key, {tag, 0, 0}}); }
    // Removes every handler registered with this target, whatever its method.
    void RemoveAll(const void* target) {
        for (auto& e : _entries)
            if (e->key.target == target) e->removed = true;
        Compact();
    }
    void Clear() {
        for (auto& e : _entries) e->removed = true;
        Compact();
    }

    void Invoke(Args... args) {
        if (_entries.empty()) return;
        ++_depth;
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            // Hold the entry: a handler may clear the event and free it while it runs.
            Entry* entry = _entries[i].get();
            if (entry->removed) continue;
            std::shared_ptr<Entry> keep = _entries[i];
            keep->function(args...);
        }
        --_depth;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    size_t Count() const {
        size_t n = 0;
        for (auto& e : _entries) n += e->removed ? 0 : 1;
        return n;
    }
    bool Contains(const void* key, uintptr_t tag = 0) const { return Find(Key{key, {tag, 0, 0}}) != nullptr; }
    template <class C>
    bool Contains(C* target, void (C::*method)(Args...)) const {
        return Find(MakeKey(target, method)) != nullptr;
    }

private:
    struct Key {
        const void* target;
        uintptr_t method[3];
        bool operator==(const Key& o) const {
            return target == o.target && std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };
    struct Entry {
        Key key;
        Function function;
        bool removed = false;
    };

    template <class C, class M>
    static Key MakeKey(C* target, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method));
        Key key{static_cast<const void*>(target), {0, 0, 0}};
        std::memcpy(key.method, &method, sizeof(M));
        return key;
    }
    Entry* Find(const Key& key) const {
        for (auto& e : _entries)
            if (!e->removed && e->key == key) return e.get();
        return nullptr;
    }
    void AddEntry(const Key& key, Function function) {
        // Subscribing twice keeps one handler, like the multicast semantics callers rely on when re-enabling.
        if (Find(key)) return;
        _entries.push_back(std::make_shared<Entry>(Entry{key, std::move(function)}));
    }
    void RemoveEntry(const Key& key) {
        if (Entry* e = Find(key)) e->removed = true;
        Compact();
    }
    void Compact() {
        if (_depth > 0) return;
        std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    int _depth = 0;
};

}  // namespace nimbrel
