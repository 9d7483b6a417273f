#pragma once
// Replaces the global allocator with a counting one, so a benchmark can report heap allocations per frame or step.
// Include it in exactly one source file of a benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace nimbrel::bench {
inline std::atomic<long long> g_allocationCount{0};
inline long long AllocationCount() { return g_allocationCount.load(std::memory_order_relaxed); }
}  // namespace nimbrel::bench

// malloc-backed on both sides, so the mismatch warning does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    nimbrel::bench::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
