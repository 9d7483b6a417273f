#pragma once
// Memory for routines: a coroutine frame and its state are made whenever a component starts a routine (a
// timing gate's sweep, at every gate passed) and dropped when it ends. Blocks freed are kept by size for the
// next routine, so a game that starts and ends routines at a steady pace stays off the heap.
#include <cstddef>

namespace nimbrel {

class RoutineFramePool {
public:
    static void* Allocate(std::size_t size);
    static void Release(void* block, std::size_t size) noexcept;

    // For std::allocate_shared of routine states.
    template <class T>
    struct Allocator {
        using value_type = T;
        Allocator() = default;
        template <class U>
        Allocator(const Allocator<U>&) noexcept {}
        T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
        void deallocate(T* block, std::size_t n) noexcept { Release(block, n * sizeof(T)); }
        template <class U>
        bool operator==(const Allocator<U>&) const noexcept {
            return true;
        }
    };
};

}  // namespace nimbrel
