/*
 * Replaces the global allocation operators of the program it is linked into, so that allocations
 * made through them are counted. The new forms end in one of two helpers, which add to a shared
 * counter and take memory from malloc or aligned_alloc; the delete forms end in free, which
 * accepts blocks from both. The total never goes down on a delete, so a caller measures a stretch
 * of code by the difference between two readings.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every form of operator new and delete is replaced, so that memory never crosses from one allocator to the
// other: a form left to the C++ runtime would hand out blocks our delete frees with free(), which the address
// sanitizer reports as a mismatch.
namespace {
// Constant-initialized, so allocations made by static constructors before main already find a
// valid counter.
std::atomic<int64_t> g_allocations{0};

void* Allocate(std::size_t size) noexcept {
    // Relaxed order is enough because no other data is published through the counter; the
    // increment itself stays atomic across threads.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new above would take for exhaustion and throw, so
    // an empty request asks for one byte.
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment: 40 bytes at alignment 32 give 71 / 32 *
    // 32 = 64.
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
}  // namespace

namespace nimbrel::testing {
int64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace nimbrel::testing

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards to the single-object form, which does the counting, so an array counts once.
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    // A nothrow new expression calls this form when the constructor throws after the memory was
    // obtained.
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
