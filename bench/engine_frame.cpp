// One frame of the headless host with 1,000 components, each with Update, LateUpdate and one running routine.
// Reports ns per component per frame and heap allocations per frame (must be 0 in steady state).
#include "support/CountingAllocator.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"


namespace {
using namespace nimbrel;

class Worker : public Component {
public:
    void Start() override { StartRoutine(Loop()); }
    void Update() override { _value += 1.0f; }
    void LateUpdate() override { _value *= 0.5f; }
    Routine Loop() {
        for (;;) {
            ++_ticks;
            co_await NextFrame();
        }
    }

private:
    float _value = 0;
    int _ticks = 0;
};

void BM_HeadlessFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < count; ++i) GameObject::Create("worker")->AddComponent<Worker>();
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);  // warm up: starts, first resumptions

    long long before = nimbrel::bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    long long allocations = nimbrel::bench::AllocationCount() - before;
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_HeadlessFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace
