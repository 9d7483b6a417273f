/*
 * Pins down when coroutine routines take their steps: at the start, in each phase of a frame,
 * around the creation of their owner and when they are stopped. The components append to a log of
 * strings from both their frame hooks and their routines, so one vector comparison shows the order
 * of everything that ran. Tests start a routine through its owner, advance time with Frames(count,
 * dt), then look at the log and at the handle's IsRunning(). The last test counts heap allocations
 * instead and uses a component that keeps no log.
 */
#include "support/EngineFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

using namespace nimbrel;
using nimbrel::testing::EngineTest;

namespace {
class Host : public Component {
public:
    // One shared timeline for hooks and routines; a test that cares only about later frames clears
    // it first.
    std::vector<std::string> Log;
    void Update() override { Log.push_back("Update"); }
    void LateUpdate() override { Log.push_back("LateUpdate"); }

    // Two waits make three steps, and the routine ends in the same resume that logs step2.
    Routine Steps() {
        Log.push_back("step0");
        co_await NextFrame();
        Log.push_back("step1");
        co_await NextFrame();
        Log.push_back("step2");
    }
    // The frame number in the entry lets a test check the exact frame in which the wait ended.
    Routine Seconds(float s) {
        co_await WaitForSeconds(s);
        Log.push_back("seconds@" + std::to_string(Time::FrameCount()));
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        Log.push_back("endOfFrame");
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        Log.push_back("fixed");
    }
    // The condition keeps the pointer, not the value, so the flag must outlive the routine and can
    // be changed from outside.
    Routine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        Log.push_back("until");
    }
    // Runs until it is stopped or its owner goes. The name is taken by value, so it lives in the
    // coroutine's own frame across the waits; a reference to the caller's temporary would dangle
    // after the first one.
    Routine Named(std::string name) {
        for (;;) {
            Log.push_back(name);
            co_await NextFrame();
        }
    }
    // Waits for a whole routine, not for a moment in time, so parent-end may come only after
    // step2.
    Routine Parent() {
        Log.push_back("parent-begin");
        co_await Steps();
        Log.push_back("parent-end");
    }
};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
        // One frame lets the new object settle; the log is then cleared, so each test begins with
        // an empty one.
        Frames(1);
        host->Log.clear();
    }
    // Not owned. Tests that destroy the host's object do not use this pointer afterwards.
    Host* host = nullptr;
};
}  // namespace

TEST_F(RoutineTest, FirstStepRunsSynchronouslyThenOncePerFrameAfterUpdate) {
    // step0 is logged inside StartRoutine itself, before any frame. Each later step takes one
    // frame, between Update and LateUpdate.
    RoutineHandle h = host->StartRoutine(host->Steps());
    EXPECT_EQ(host->Log, (std::vector<std::string>{"step0"}));
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    EXPECT_EQ(host->Log, (std::vector<std::string>{"step0", "Update", "step1", "LateUpdate"}));
    // step2 is the last statement, so this frame also finishes the routine and the handle stops
    // reporting it as running.
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, EachWaitResumesInItsPhase) {
    bool flag = false;
    host->StartRoutine(host->Seconds(0.05f));
    host->StartRoutine(host->EndOfFrame());
    host->StartRoutine(host->Until(&flag));
    long long start = Time::FrameCount();
    Frames(1, 0.01f);  // no fixed step in a 10 ms frame
    // The flag is still false and only 0.01 of the 0.05 seconds have passed, so the end-of-frame
    // routine is the only one of the three to resume.
    EXPECT_EQ(host->Log, (std::vector<std::string>{"Update", "LateUpdate", "endOfFrame"}));
    flag = true;
    Frames(4, 0.01f);
    EXPECT_NE(std::find(host->Log.begin(), host->Log.end(), "until"), host->Log.end());
    // 0.05 s at 10 ms frames: due on the fifth frame after the start.
    EXPECT_NE(std::find(host->Log.begin(), host->Log.end(), "seconds@" + std::to_string(start + 5)),
              host->Log.end());
    host->Log.clear();
    host->StartRoutine(host->Fixed());
    Frames(2, 0.02f);
    // Resumed right after a fixed step, which comes before the frame's Update.
    auto at = std::find(host->Log.begin(), host->Log.end(), "fixed");
    // Both asserts must hold before the entry after "fixed" is read; otherwise the iterator would
    // be dereferenced at the end.
    ASSERT_NE(at, host->Log.end());
    ASSERT_NE(at + 1, host->Log.end());
    EXPECT_EQ(*(at + 1), "Update");
}

TEST_F(RoutineTest, StopByHandleAndByDisable) {
    RoutineHandle a = host->StartRoutine(host->Named("a"));
    RoutineHandle b = host->StartRoutine(host->Named("b"));
    host->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    // Disabling the component stops what is left of its routines at once, without a frame in
    // between.
    host->SetEnabled(false);
    EXPECT_FALSE(b.IsRunning());
    host->SetEnabled(true);
    // Cleared because b logged its first step when it was started; from here any "b" would mean
    // that enabling had revived it.
    host->Log.clear();
    Frames(2);
    EXPECT_EQ(std::count(host->Log.begin(), host->Log.end(), "b"), 0);
}

TEST_F(RoutineTest, ResumeInStartOrder) {
    host->StartRoutine(host->Named("first"));
    host->StartRoutine(host->Named("second"));
    host->StartRoutine(host->Named("third"));
    // The three first steps ran during the starts, in the same order, and are dropped so that only
    // the resumes are compared.
    host->Log.clear();
    Frames(1);
    EXPECT_EQ(host->Log, (std::vector<std::string>{"Update", "first", "second", "third", "LateUpdate"}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToTheEndBeforeTheParentGoesOn) {
    RoutineHandle h = host->StartRoutine(host->Parent());
    // Two frames are enough, one for step1 and one for step2 with parent-end; the rest show that
    // nothing more follows.
    Frames(4);
    std::vector<std::string> order;
    for (auto& s : host->Log)
        if (s != "Update" && s != "LateUpdate") order.push_back(s);
    EXPECT_EQ(order, (std::vector<std::string>{"parent-begin", "step0", "step1", "step2", "parent-end"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, RoutinesDieWithTheirOwner) {
    RoutineHandle h = host->StartRoutine(host->Named("x"));
    Destroy(host->GetGameObject());
    // The routine ends with the call to Destroy, before the frames that let the object itself
    // disappear.
    EXPECT_FALSE(h.IsRunning());
    Frames(2);
    EXPECT_EQ(engine().GetWorld().ObjectCount(), 0u);
}

namespace {
// Starts a routine from its creation hook, as creation code does.
class StartsWhenCreated : public Host {
public:
    // Filled in Awake, before the first step has run, so the handle must already be valid while
    // the start is pending.
    RoutineHandle Started;
    // The component is not enabled yet, so the routine is only queued here: step0 comes after
    // OnEnable in the log, unlike a start on a live component.
    void Awake() override {
        Log.push_back("Awake");
        Started = StartRoutine(Steps());
    }
    void OnEnable() override { Log.push_back("OnEnable"); }
};
}  // namespace

// A routine started while its owner is created takes its first step right after the owner's enable, and then
// runs as any other; on an inactive object the start is refused and nothing runs when it is shown later.
TEST_F(RoutineTest, RoutinesStartedDuringCreationRunFromTheEnable) {
    const std::vector<std::string> fromEnable{"Awake", "OnEnable", "step0"};

    auto* created = GameObject::Create("created")->AddComponent<StartsWhenCreated>();
    EXPECT_EQ(created->Log, fromEnable);
    EXPECT_TRUE(created->Started.IsRunning());

    // Inside a construction scope (a template being built) the component is woken at its end.
    StartsWhenCreated* built = nullptr;
    RoutineHandle byBuilder;
    {
        // The inner braces matter: the scope's end is what wakes the component, and the checks
        // after them rely on it.
        ConstructionScope scope;
        built = GameObject::Create("built")->AddComponent<StartsWhenCreated>();
        // Started before Awake has run, so it is queued ahead of the routine Awake starts; that is
        // why "builder" precedes "step0" below.
        byBuilder = built->StartRoutine(built->Named("builder"));
        EXPECT_TRUE(byBuilder.IsRunning());
        EXPECT_TRUE(built->Log.empty());
    }
    EXPECT_EQ(built->Log, (std::vector<std::string>{"Awake", "OnEnable", "builder", "step0"}));

    // Stopped before the enable: it never takes a step.
    RoutineHandle stopped;
    StartsWhenCreated* cancelled = nullptr;
    {
        ConstructionScope scope;
        cancelled = GameObject::Create("cancelled")->AddComponent<StartsWhenCreated>();
        stopped = cancelled->StartRoutine(cancelled->Named("cancelled"));
        cancelled->StopRoutine(stopped);
    }
    // The routine started by Awake still runs, so cancelling one pending start does not disturb
    // the other.
    EXPECT_EQ(cancelled->Log, fromEnable);

    GameObject* hidden = GameObject::Create("hidden");
    // Set before the component is added, so the component has never been enabled when the start is
    // tried.
    hidden->SetActive(false);
    auto* inactive = hidden->AddComponent<Host>();
    // Placed right before the refused start so that its message is captured.
    nimbrel::testing::LogCapture log;
    RoutineHandle refused = inactive->StartRoutine(inactive->Named("refused"));
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_TRUE(log.Contains("is inactive or disabled"));

    // One frame passes hidden and one shown, so a refused start that had merely been postponed
    // would appear in the log.
    Frames(1);
    hidden->SetActive(true);
    Frames(1);
    EXPECT_EQ(created->Log, (std::vector<std::string>{"Awake", "OnEnable", "step0", "Update", "step1",
                                                      "LateUpdate", "Update", "step2", "LateUpdate"}));
    EXPECT_FALSE(created->Started.IsRunning());
    // Once when the scope ended and once in each of the two frames since.
    EXPECT_EQ(std::count(built->Log.begin(), built->Log.end(), "builder"), 3);
    EXPECT_EQ(std::count(cancelled->Log.begin(), cancelled->Log.end(), "cancelled"), 0);
    EXPECT_EQ(std::count(inactive->Log.begin(), inactive->Log.end(), "refused"), 0);
}

namespace {
// Ends its own object from inside its routine, which is still running when its owner goes.
class EndsItself : public Component {
public:
    Routine EndNow() {
        // This happens in the first step, still inside StartRoutine. The component is gone
        // afterwards, so nothing below may touch a member; the await then suspends a routine whose
        // owner no longer exists.
        DestroyImmediate(GetGameObject());
        co_await NextFrame();
    }
};
}  // namespace

// Each owner's routines are its own, whichever routines of others were started between them: stopping one
// owner's leaves every other running, and an owner destroyed by its own running routine leaves nothing
// behind that points at it.
TEST_F(RoutineTest, StoppingAnOwnersRoutinesLeavesEveryOtherOwnersRunning) {
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    // The starts alternate between the two owners, so stopping one owner's routines has to pick
    // them out from between the other's.
    RoutineHandle a1 = host->StartRoutine(host->Named("a1"));
    RoutineHandle b1 = other->StartRoutine(other->Named("b1"));
    RoutineHandle a2 = host->StartRoutine(host->Named("a2"));
    RoutineHandle b2 = other->StartRoutine(other->Named("b2"));
    other->SetEnabled(false);
    EXPECT_TRUE(a1.IsRunning() && a2.IsRunning());
    EXPECT_FALSE(b1.IsRunning() || b2.IsRunning());
    // Enabled again before b3 is started, as a disabled component would have the start refused.
    other->SetEnabled(true);
    RoutineHandle b3 = other->StartRoutine(other->Named("b3"));
    host->Log.clear();
    Frames(1);
    // a1 and a2 keep their order although their neighbours were taken out.
    EXPECT_EQ(host->Log, (std::vector<std::string>{"Update", "a1", "a2", "LateUpdate"}));
    Destroy(host->GetGameObject());
    EXPECT_FALSE(a1.IsRunning() || a2.IsRunning());
    EXPECT_TRUE(b3.IsRunning());

    auto* ender = GameObject::Create("ender")->AddComponent<EndsItself>();
    // The owner dies before StartRoutine returns, so the handle that comes back must already
    // report a finished routine. ender must not be used after this.
    RoutineHandle ending = ender->StartRoutine(ender->EndNow());
    EXPECT_FALSE(ending.IsRunning());
    Frames(2);
    EXPECT_TRUE(b3.IsRunning());
    other->StopAllRoutines();
    EXPECT_FALSE(b3.IsRunning());
}

namespace {
// Restarts its sweep at every enable, as a timing gate does at every gate passed.
class Sweeper : public Component {
public:
    int Sweeps = 0;
    // The handle of the previous sweep is simply overwritten: that routine was stopped when the
    // component was disabled, so no two sweeps run side by side.
    void OnEnable() override { _sweep = StartRoutine(Sweep()); }

private:
    Routine Sweep() {
        for (;;) {
            co_await WaitForFixedUpdate();
            ++Sweeps;
        }
    }
    RoutineHandle _sweep;
};
}  // namespace

// Built on EngineTest, not RoutineTest, because the Host's growing log would itself allocate and
// spoil the count.
TEST_F(EngineTest, RoutinesStartedAndStoppedAtASteadyPaceStayOffTheHeap) {
    std::vector<GameObject*> gates;
    for (int i = 0; i < 3; ++i) {
        gates.push_back(GameObject::Create("Gate"));
        gates.back()->AddComponent<Sweeper>();
        gates.back()->SetActive(false);
    }
    auto cycle = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            GameObject* next = gates[static_cast<size_t>(i) % gates.size()];
            // Moves the active gate on by one each round, 0, 1, 2, 0, so a round normally stops
            // one routine and starts another. From gate 2 to gate 0 the start comes first, and two
            // routines exist for a moment.
            for (GameObject* gate : gates) gate->SetActive(gate == next);
            Frames(1, 0.02f);
        }
    };
    // Warm-up: storage that is allocated on first use must be in place before counting begins.
    cycle(10);
    nimbrel::testing::AllocationScope scope;
    // Sixty rounds restart each gate's routine about twenty times, so even one allocation per
    // start would show.
    cycle(60);
    EXPECT_EQ(scope.Count(), 0);
    // Guards against an empty success: without it, routines that never ran would pass as free of
    // allocations.
    EXPECT_GT(gates[0]->GetComponent<Sweeper>()->Sweeps, 0);
}
