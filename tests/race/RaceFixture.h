#pragma once
// A real map with the drone on it, the race controllers beside it, and a scripted pilot that carries the
// drone's body along a path at a set speed (or lets the flight model fly it from sticks).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/RaceContent.h"
#include "drone/SpawnDroneManager.h"
#include "drone/physics/RealDronePhysic.h"
#include "engine/io/FileSystem.h"
#include "engine/math/BezierPath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/DetectionGate.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackGhostController.h"
#include "race/TrackHighscoreController.h"
#include "race/TrackLapController.h"
#include "race/TrackManager.h"
#include "support/MapFlightFixture.h"

namespace nimbrel::testing {

inline constexpr float STEP = 0.02f;
// Frame times a race is timed at: one physics step per frame, and slow frames holding one or two steps (a
// third of them with two at 1/30 s) or always two.
inline constexpr float FRAME_TIMES[] = {0.02f, 1.0f / 30.0f, 0.04f};

// Carries a kinematic body along a path, `Speed` metres per second (negative flies it backwards).
class PathPilot : public Component {
public:
    std::vector<Vector3> Points;  // an open polyline, or a loop's path when `Loop` is set
    std::shared_ptr<const BezierPath> Loop;
    Rigidbody* Body = nullptr;
    float Speed = 0;
    double Distance = 0;

    Vector3 At(double distance) const {
        if (Loop) return Loop->GetPointAtDistance(static_cast<float>(distance));
        double left = distance;
        for (size_t i = 0; i + 1 < Points.size(); ++i) {
            const float length = Vector3::Distance(Points[i], Points[i + 1]);
            if (left <= length || i + 2 == Points.size())
                return Vector3::LerpUnclamped(Points[i], Points[i + 1], static_cast<float>(left / length));
            left -= length;
        }
        return Points.empty() ? Vector3::Zero() : Points[0];
    }
    void FixedUpdate() override {
        if (!Body || Speed == 0) return;
        Distance += static_cast<double>(Speed) * Time::FixedDeltaTime();
        const Vector3 ahead = At(Distance + 0.5) - At(Distance - 0.5);
        Body->SetPosition(At(Distance));
        if (ahead.SqrMagnitude() > 1e-6f)
            Body->SetRotation(Quaternion::LookRotation(Speed > 0 ? ahead : -ahead));
    }
};

// Every lap-controller event, in order, with its time.
struct LapRecorder {
    explicit LapRecorder(TrackLapController* lap) : Lap(lap) {
        lap->OnRaceStarted.Add(this, [this] { Events.push_back("RaceStarted"); });
        lap->OnLapStarted.Add(this, [this] { Events.push_back("LapStarted"); });
        lap->OnLapFinished.Add(this, [this](float t) {
            Events.push_back("LapFinished");
            Laps.push_back(t);
        });
        lap->OnRaceFinished.Add(this, [this] {
            Events.push_back("RaceFinished");
            Races.push_back(Lap->CurrentStopwatchTime());
        });
        lap->OnRaceRestarted.Add(this, [this] { Events.push_back("RaceRestarted"); });
    }
    ~LapRecorder() {
        Lap->OnRaceStarted.Remove(this);
        Lap->OnLapStarted.Remove(this);
        Lap->OnLapFinished.Remove(this);
        Lap->OnRaceFinished.Remove(this);
        Lap->OnRaceRestarted.Remove(this);
    }
    LapRecorder(const LapRecorder&) = delete;
    LapRecorder& operator=(const LapRecorder&) = delete;

    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : Events) n += e == name;
        return n;
    }

    TrackLapController* Lap;
    std::vector<std::string> Events;
    std::vector<float> Laps;
    std::vector<float> Races;
};

class RaceTest : public MapFlightTest {
protected:
    void SetUp() override {
        MapFlightTest::SetUp();
        Manager = RaceContent::CreateTrackManager();
        _rig = Manager->GetTransform();
        Generator = Manager->TrackGeneratorController();
        Lap = Manager->TrackLapController();
        Highscore = Manager->TrackHighscoreController();
        Ghost = Manager->GetGameObject()->GetComponentInChildren<TrackGhostController>();
    }
    // Frames of `FrameTime`, each running every physics step that falls due in it, as the engine does.
    void Steps(int n) { Frames(n, FrameTime); }
    // Steps until `done` holds. Worker threads run on the machine's own time, so the wait is bounded by the
    // clock on the wall (generously) rather than by a number of frames.
    // Its result is asserted: a wait that ran out must fail the test, not run it on into a null pointer.
    [[nodiscard]] bool StepUntil(const std::function<bool()>& done, double wallSeconds = 60.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Steps(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    void Seconds(float s) { Steps(static_cast<int>(s / FrameTime + 0.5f)); }

    // Loads the map and waits for its drone to be assembled.
    void LoadMap(const std::string& map) {
        Loader->LoadScene(map, LoadSceneMode::ADDITIVE);
        for (int i = 0; i < 50 && !Assembled(); ++i) Steps(1);
        ASSERT_TRUE(Assembled()) << map;
    }
    bool Assembled() const {
        GameObject* drone = Spawner->DroneInstance();
        auto* physic = drone ? drone->GetComponent<RealDronePhysic>() : nullptr;
        return physic && physic->Assembled;
    }
    // Builds the track and waits until it stands and the drone rests at its start.
    bool Generate(const std::string& map, const std::string& track) {
        bool done = false, failed = false;
        // Through the manager, so the highscore and ghost files are the chosen track's.
        TrackGeneratorController::OnTrackLoadFailed.Add(&failed, [&](const std::string&) { failed = true; });
        const nimbrel::Map* entry = Loader->Maps().Find(map);
        Manager->GenerateTrack(entry ? *entry : nimbrel::Map{map}, track, [&] { done = true; });
        const bool finished = StepUntil([&] { return done || failed; });
        TrackGeneratorController::OnTrackLoadFailed.Remove(&failed);
        EXPECT_TRUE(finished) << "no end to the load of " << track;
        const bool placed = StepUntil([&] { return !Spawner->IsRepositioning(); });
        EXPECT_TRUE(placed) << "the drone never came to rest at the start of " << track;
        return done && placed;
    }
    Rigidbody* DroneBody() const { return Spawner->DroneInstance()->GetComponent<Rigidbody>(); }
    Vector3 DronePosition() const { return Spawner->DroneInstance()->GetTransform()->Position(); }

    // A pilot holding the drone's body; the body turns kinematic for as long as it flies.
    PathPilot* Pilot() {
        if (!_pilot) {
            // Beside the race controllers, so a map's unload does not take it along.
            _pilot = GameObject::Create("Pilot", _rig)->AddComponent<PathPilot>();
        }
        // A map loaded since brings a drone of its own.
        _pilot->Body = DroneBody();
        // Every placement at a track's start lets the body go again when it is done.
        _pilot->Body->SetIsKinematic(true);
        return _pilot;
    }
    // Straight through gate `i`, from `before` metres on its approach side (negative: from its exit side).
    void FlyThrough(size_t i, float before, float speed) {
        const GateData& gate = Generator->TrackData()->TimerGateData[i];
        const Vector3 at = gate.LocalPosition.ToVector3();
        const Vector3 forward = gate.LocalRotation.ToQuaternion() * Vector3::Forward();
        PathPilot* pilot = Pilot();
        pilot->Loop.reset();
        pilot->Speed = 0;
        pilot->Points = {at - forward * before, at + forward * before};
        pilot->Distance = 0;
        // Over the top to the start, so the jump itself crosses no gate; then a few frames there, so the
        // gate's side test has seen where the drone comes from.
        pilot->Body->SetPosition(pilot->Points[0] + Vector3(0, 40, 0));
        Steps(1);
        pilot->Body->SetPosition(pilot->Points[0]);
        Steps(DetectionGate::QUEUE_DOT_PRODUCT_FRAMES + 1);
        pilot->Speed = speed;
        Seconds(2.0f * std::fabs(before) / speed + 0.2f);
        // Then it hovers where it got to.
        pilot->Speed = 0;
    }
    std::vector<Vector3> TimingGatePositions() const {
        std::vector<Vector3> points;
        for (const GateData& gate : Generator->TrackData()->TimerGateData)
            points.push_back(gate.LocalPosition.ToVector3());
        return points;
    }

    float FrameTime = STEP;
    TrackManager* Manager = nullptr;
    TrackGeneratorController* Generator = nullptr;
    TrackLapController* Lap = nullptr;
    TrackHighscoreController* Highscore = nullptr;
    TrackGhostController* Ghost = nullptr;

private:
    Transform* _rig = nullptr;
    PathPilot* _pilot = nullptr;
};

// A race test run once per frame time of FRAME_TIMES.
class FrameTimeRaceTest : public RaceTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        FrameTime = GetParam();
    }
};

inline std::string FrameTimeName(const ::testing::TestParamInfo<float>& info) {
    return std::to_string(static_cast<int>(info.param * 1000.0f + 0.5f)) + "ms";
}

}  // namespace nimbrel::testing
