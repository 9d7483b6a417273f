// A phase of the calibration runs inside its routine's own steps: the same waits written in phases resume on
// the same frames as written in one routine, and stopping the routine ends the phase it waits in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/CalibrationPhase.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace nimbrel::testing {
namespace {

class Host : public Component {
public:
    std::vector<std::string> Log;

    void Mark(const std::string& what) { Log.push_back(what + "@" + std::to_string(Time::FrameCount())); }

    Routine Plain() {
        Mark("a");
        co_await NextFrame();
        Mark("b");
        co_await WaitForSeconds(0.05f);
        Mark("c");
        co_await NextFrame();
        Mark("d");
    }

    CalibrationPhase First() {
        Mark("a");
        co_await NextFrame();
        Mark("b");
        co_return true;
    }
    CalibrationPhase Second() {
        co_await WaitForSeconds(0.05f);
        Mark("c");
        co_await NextFrame();
        Mark("d");
        co_return true;
    }
    // Waits until stopped, holding something that tells when the phase's frame is gone.
    CalibrationPhase Holding([[maybe_unused]] std::shared_ptr<int> token) {
        Mark("held");
        for (;;) co_await NextFrame();
        co_return true;
    }
    CalibrationPhase Ending() {
        Mark("ending");
        co_return false;
    }
};

class CalibrationPhaseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        plain = GameObject::Create("plain")->AddComponent<Host>();
        phased = GameObject::Create("phased")->AddComponent<Host>();
        Frames(1);
    }
    Host* plain = nullptr;
    Host* phased = nullptr;
};

TEST_F(CalibrationPhaseTest, PhasesResumeOnTheFramesOfOneRoutine) {
    RoutineHandle one = plain->StartRoutine(plain->Plain());
    RoutineHandle split = phased->StartRoutine(CalibrationPhase::RunInOrder(
        {[this] { return phased->First(); }, [this] { return phased->Second(); }}));
    Frames(12);
    EXPECT_FALSE(one.IsRunning());
    EXPECT_FALSE(split.IsRunning());
    ASSERT_EQ(plain->Log.size(), 4u);
    EXPECT_EQ(phased->Log, plain->Log);
}

TEST_F(CalibrationPhaseTest, StoppingTheRoutineEndsThePhaseAndAFalseEndSkipsTheRest) {
    auto token = std::make_shared<int>(0);
    const std::string started = "@" + std::to_string(Time::FrameCount());
    RoutineHandle held = phased->StartRoutine(CalibrationPhase::RunInOrder(
        {[&] { return phased->Holding(token); }, [this] { return phased->Ending(); }}));
    Frames(3);
    EXPECT_EQ(token.use_count(), 2);
    phased->StopRoutine(held);
    // The phase's frame, and what it held, went with the routine; the next phase never began.
    EXPECT_EQ(token.use_count(), 1);
    Frames(2);
    EXPECT_EQ(phased->Log, std::vector<std::string>{"held" + started});

    phased->Log.clear();
    const std::string restarted = "@" + std::to_string(Time::FrameCount());
    RoutineHandle ended = phased->StartRoutine(CalibrationPhase::RunInOrder(
        {[this] { return phased->Ending(); }, [this] { return phased->First(); }}));
    Frames(2);
    EXPECT_FALSE(ended.IsRunning());
    EXPECT_EQ(phased->Log, std::vector<std::string>{"ending" + restarted});
}

}  // namespace
}  // namespace nimbrel::testing
