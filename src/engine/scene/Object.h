#pragma once
// Base of engine objects (game objects and components). Every object owns a slot in a registry; destroying it
// bumps the slot's generation, so every Ref to it reads as none from then on, and its memory is reclaimed at
// the end of the frame.
#include <cstdint>
#include <string>
#include <vector>

namespace nimbrel {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    uint32_t Slot() const { return _slot; }
    uint32_t Generation() const { return _generation; }
    // False from the moment the object is destroyed.
    bool IsAlive() const;
    int64_t InstanceId() const { return (static_cast<int64_t>(_generation) << 32) | _slot; }

    // Checks whether the object behind (slot, generation) still lives.
    static Object* Resolve(uint32_t slot, uint32_t generation);

protected:
    // Called by the destroy path: from now on handles read as none.
    void MarkDestroyed();

private:
    std::string _name;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

// Weak, generation-checked reference: reads as none once the object is destroyed, never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object && object->IsAlive()) {
            _slot = object->Slot();
            _generation = object->Generation();
            _cached = object;
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        if (!_cached) return nullptr;
        return Object::Resolve(_slot, _generation) ? _cached : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { *this = Ref(); }

private:
    T* _cached = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace nimbrel
