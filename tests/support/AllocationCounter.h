#pragma once
// Counts heap allocations made through operator new, so a test can prove that a hot path allocates nothing.
// The counting operator new lives in tests/support/AllocationCounter.cpp, linked into every test program.
#include <cstdint>

namespace nimbrel::testing {

int64_t AllocationCount();

// Allocations made between construction and Count().
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    int64_t Count() const { return AllocationCount() - _start; }

private:
    int64_t _start;
};

}  // namespace nimbrel::testing
