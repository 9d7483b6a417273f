/*
 * Runs the stopwatch, the worker thread wrapper and the registry of pending workers with real
 * threads and real sleeps. Running spans are checked against lower bounds, since a sleep may
 * overrun. Where a worker must be seen alive, a promise-backed gate holds it instead of a guess at
 * timing. Plain bool flags are read only after the worker was joined or destroyed, because that
 * wait is what orders the write before the read.
 */
#include "engine/core/Threads.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace nimbrel {
namespace {

TEST(StopwatchTest, AccumulatesOnlyWhileRunning) {
    Stopwatch watch;
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);

    watch.Start();
    EXPECT_TRUE(watch.IsRunning());
    SleepMilliseconds(15);
    watch.Stop();
    long long first = watch.ElapsedMilliseconds();
    EXPECT_GE(first, 15);

    SleepMilliseconds(5);
    EXPECT_EQ(watch.ElapsedMilliseconds(), first);

    watch.Start();
    watch.Start();  // a second start keeps the running span
    SleepMilliseconds(5);
    watch.Stop();
    // Spans add up over Start and Stop pairs: with a first span of 15 ms, the total must reach 20.
    EXPECT_GE(watch.ElapsedMilliseconds(), first + 5);

    watch.Reset();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);

    watch.Restart();
    EXPECT_TRUE(watch.IsRunning());
}

TEST(WorkerThreadTest, RunsUntilTheWorkReturns) {
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    bool done = false;
    WorkerThread worker;
    // The work blocks on the gate until set_value, so the two checks below cannot race with its
    // end.
    ASSERT_TRUE(worker.Start([gate, &done] {
        gate.wait();
        done = true;
    }));
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_FALSE(worker.Start([] {})) << "a second start before the join is refused";
    release.set_value();
    worker.Join();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_TRUE(done);

    bool again = false;
    ASSERT_TRUE(worker.Start([&again] { again = true; }));
    worker.Join();
    EXPECT_TRUE(again);
}

TEST(WorkerThreadTest, MovesWhileRunningAndJoinsOnDestruction) {
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    bool done = false;
    {
        WorkerThread first;
        first.Start([gate, &done] {
            gate.wait();
            SleepMilliseconds(10);
            done = true;
        });
        // The thread goes on with its captures after the move. Leaving the block destroys second,
        // which must wait out the 10 ms sleep, or done would still be false.
        WorkerThread second(std::move(first));
        EXPECT_FALSE(first.IsRunning());
        EXPECT_TRUE(second.IsRunning());
        release.set_value();
    }
    EXPECT_TRUE(done);
}

TEST(WorkerThreadTest, AFailingWorkIsLoggedNotFatal) {
    std::vector<std::string> errors;
    // The sink refers to a local vector, so it has to be replaced before the test returns.
    Log::SetSink([&errors](LogLevel level, std::string_view message) {
        if (level == LogLevel::ERROR) errors.emplace_back(message);
    });
    WorkerThread worker;
    worker.Start([] { throw std::runtime_error("disk on fire"); });
    worker.Join();
    Log::SetSink({});
    EXPECT_FALSE(worker.IsRunning());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("disk on fire"), std::string::npos);
}

TEST(PendingWorkersTest, JoinAllWaitsForEveryTrackedWorker) {
    // The registry is shared through static calls, so workers left by an earlier test are drained
    // first.
    PendingWorkers::JoinAll();
    std::atomic<int> finished{0};
    for (int i = 0; i < 3; ++i) {
        auto worker = std::make_shared<WorkerThread>();
        worker->Start([&finished] {
            SleepMilliseconds(10);
            ++finished;
        });
        PendingWorkers::Track(worker);
    }
    // A worker that starts another one while the application is already joining.
    auto spawner = std::make_shared<WorkerThread>();
    spawner->Start([&finished] {
        SleepMilliseconds(10);
        auto late = std::make_shared<WorkerThread>();
        late->Start([&finished] {
            SleepMilliseconds(10);
            ++finished;
        });
        PendingWorkers::Track(late);
    });
    PendingWorkers::Track(spawner);
    // The late worker is tracked from the spawner's thread during this call, so a single pass over
    // the registry would miss it: 3 + 1 = 4.
    PendingWorkers::JoinAll();
    EXPECT_EQ(finished.load(), 4);
    EXPECT_EQ(PendingWorkers::Count(), 0u);
}

TEST(PendingWorkersTest, FinishedWorkersLeaveTheRegistry) {
    PendingWorkers::JoinAll();
    auto finished = std::make_shared<WorkerThread>();
    finished->Start([] {});
    finished->Join();
    PendingWorkers::Track(finished);

    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    auto running = std::make_shared<WorkerThread>();
    running->Start([gate] { gate.wait(); });
    PendingWorkers::Track(running);
    // Two were tracked, but the joined one does not count.
    EXPECT_EQ(PendingWorkers::Count(), 1u);

    release.set_value();
    PendingWorkers::JoinAll();
    EXPECT_FALSE(running->IsRunning());
}

}  // namespace
}  // namespace nimbrel
