#include "engine/scene/RoutineFramePool.h"

#include <array>
#include <new>

namespace nimbrel {
namespace {

constexpr std::size_t GRANULE = 64;
constexpr std::size_t CLASSES = 64;  // blocks up to 4 KiB; larger frames go to the heap each time

// A freed block holds the link to the next free block of its size.
struct FreeBlock {
    FreeBlock* next;
};

// Per thread, so no lock is taken; routines are made and ended on the frame loop's thread.
thread_local std::array<FreeBlock*, CLASSES> t_free{};

std::size_t ClassOf(std::size_t size) {
    return (size + GRANULE - 1) / GRANULE;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    const std::size_t index = ClassOf(size);
    if (index == 0 || index >= CLASSES) return ::operator new(size);
    if (FreeBlock* block = t_free[index]) {
        t_free[index] = block->next;
        return block;
    }
    return ::operator new(index* GRANULE);
}

void RoutineFramePool::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t index = ClassOf(size);
    if (index == 0 || index >= CLASSES) {
        ::operator delete(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = t_free[index];
    t_free[index] = free;
}

}  // namespace nimbrel
