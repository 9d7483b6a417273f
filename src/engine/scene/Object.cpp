/*
 * Gives each object a slot and a generation number in one shared table, so a reference can be
 * checked without touching the object's memory. Destruction first marks the slot dead, and the
 * destructor later frees it for reuse.
 */
#include "engine/scene/Object.h"

namespace nimbrel {
namespace {
struct SlotEntry {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool alive = false;
};
struct Registry {
    std::vector<SlotEntry> slots{SlotEntry{}};  // slot 0 is never used
    std::vector<uint32_t> free;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

Object::Object() {
    Registry& r = TheRegistry();
    if (!r.free.empty()) {
        _slot = r.free.back();
        r.free.pop_back();
    } else {
        _slot = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    SlotEntry& s = r.slots[_slot];
    s.object = this;
    s.alive = true;
    _generation = s.generation;
}

Object::~Object() {
    Registry& r = TheRegistry();
    SlotEntry& s = r.slots[_slot];
    if (s.alive) MarkDestroyed();
    s.object = nullptr;
    // Released only now, so a slot marked dead is not reused while its object still exists.
    r.free.push_back(_slot);
}

bool Object::IsAlive() const {
    const SlotEntry& s = TheRegistry().slots[_slot];
    return s.alive && s.generation == _generation;
}

void Object::MarkDestroyed() {
    SlotEntry& s = TheRegistry().slots[_slot];
    if (!s.alive) return;
    s.alive = false;
    // Outdates old references: after generation 1 dies, the slot's next object gets 2, and a
    // lookup with 1 returns null.
    ++s.generation;
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    const Registry& r = TheRegistry();
    if (slot == 0 || slot >= r.slots.size()) return nullptr;
    const SlotEntry& s = r.slots[slot];
    return s.alive && s.generation == generation ? s.object : nullptr;
}

}  // namespace nimbrel
