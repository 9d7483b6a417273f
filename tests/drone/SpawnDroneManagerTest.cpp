/*
 * Exercises SpawnDroneManager through scene loads, automatic flips, repositioning and pauses, with
 * a plain box as the drone. Loading MapA makes the spawner build the registered template, whose
 * FlipDriver then asks for a flip in each physics step. The tests place that drone by hand,
 * advance time in 0.02 s steps and read the timer, the body and the event log. Some raise the
 * loader's static events directly instead of changing scenes. Event handlers and the pause hook
 * are global state, so the fixture undoes them after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/GamePauseHook.h"
#include "core/SceneLoadManager.h"
#include "drone/SpawnDroneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

// Seconds per frame. The 1.0 s flip delay takes about 50 of these and the 0.25 s repositioning
// hold takes 13, which the frame counts below rely on.
constexpr float STEP = 0.02f;

// Plays the flight model's part: asks for the flip once per physics step and remembers the first step on
// which a repositioning was running.
class FlipDriver : public Component {
public:
    void FixedUpdate() override {
        ++Steps;
        // AutoFlip runs before the check, so a flip begun in this step is recorded under this
        // step's number.
        SpawnDroneManager::Instance()->AutoFlip();
        if (FlipStep < 0 && SpawnDroneManager::Instance()->IsRepositioning()) FlipStep = Steps;
    }
    int Steps = 0;
    // -1 means no flip yet. The first flip is kept and nothing resets it; a newly spawned drone
    // brings a new driver and starts again.
    int FlipStep = -1;
};

class SpawnDroneManagerTest : public EngineTest {
protected:
    // The template and scenes are registered first, then the loader gets its map list, and the
    // spawner comes last, so everything is in place before a test loads a scene.
    void SetUp() override {
        EngineTest::SetUp();
        Templates::Register("TestDrone", [](GameObject& root) {
            auto* body = root.AddComponent<Rigidbody>();
            // Without gravity the drone stays where a test puts it, and falling cannot raise its
            // speed over the flip limit.
            body->SetUseGravity(false);
            body->SetMass(0.6f);
            root.AddComponent<BoxCollider>()->SetSize({0.2f, 0.05f, 0.2f});
            root.AddComponent<FlipDriver>();
        });
        SceneManager::RegisterScene("Menu", [](Scene&) { GameObject::Create("menu root"); });
        SceneManager::RegisterScene("MapA", [](Scene&) { GameObject::Create("ground"); });
        Loader = GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>();
        Maps maps;
        // Only MapA is listed as a map. Menu is registered as a scene but not listed, so loading
        // or unloading it must not affect the drone.
        maps.Data = {{"MapA", nullptr, false}};
        Loader->SetMaps(maps);
        Spawner = GameObject::Create("SpawnDroneManager")->AddComponent<SpawnDroneManager>();
        Spawner->SetDroneTemplate("TestDrone");
        // Both handlers write to one log, so the tests can check the order and number of events,
        // not just that they happened.
        SpawnDroneManager::OnDroneCreated.Add(this, [this] { Log.push_back("created"); });
        SpawnDroneManager::OnDroneDestroyed.Add(this, [this] { Log.push_back("destroyed"); });
    }
    void TearDown() override {
        SpawnDroneManager::OnDroneCreated.Remove(this);
        SpawnDroneManager::OnDroneDestroyed.Remove(this);
        // A test may have installed a hook that refers to its own local variable; an empty one
        // keeps later tests from calling it.
        GamePauseHook::Install({});
        EngineTest::TearDown();
    }

    void Steps(int n) { Frames(n, STEP); }
    // The scene is added to those already loaded and gets two frames to finish. The result is null
    // if no drone was made, which callers that need one must check.
    GameObject* SpawnOnMap() {
        Loader->LoadScene("MapA", LoadSceneMode::ADDITIVE);
        Steps(2);
        return Spawner->DroneInstance();
    }
    // Looked up afresh on each call, so it follows a respawn. It needs a living drone, as do
    // Driver and Place.
    Rigidbody* Body() { return Spawner->DroneInstance()->GetComponent<Rigidbody>(); }
    FlipDriver* Driver() { return Spawner->DroneInstance()->GetComponent<FlipDriver>(); }
    // Moves the transform alone; the body's velocity stays as it was, so tests that need a certain
    // speed set it themselves.
    void Place(Vector3 position, Quaternion rotation) {
        Spawner->DroneInstance()->GetTransform()->SetPositionAndRotation(position, rotation);
    }

    SceneLoadManager* Loader = nullptr;
    SpawnDroneManager* Spawner = nullptr;
    std::vector<std::string> Log;
};

TEST_F(SpawnDroneManagerTest, DroneLivesFromGameSceneLoadToItsUnload) {
    Loader->LoadScene("Menu", LoadSceneMode::ADDITIVE);
    Steps(2);
    EXPECT_EQ(Spawner->DroneInstance(), nullptr);

    GameObject* drone = SpawnOnMap();
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(Log, std::vector<std::string>{"created"});
    EXPECT_EQ(drone->GetTransform()->Parent(), Spawner->GetTransform());
    EXPECT_EQ(drone->GetTransform()->Position(), Vector3::Zero());
    EXPECT_TRUE(drone->GetScene()->IsPersistent());  // not part of the map scene

    // The handle tests false once the object is destroyed, which the raw pointer could not tell.
    Ref<GameObject> handle = drone;
    Loader->UnloadScene("Menu");
    Steps(60);
    EXPECT_TRUE(handle);  // a non-game scene leaves the drone alone
    Loader->UnloadScene("MapA");
    // 0.2 s after the unload request the drone must still exist; by 1.2 s, after the next 50
    // frames, it must be gone.
    Steps(10);
    EXPECT_TRUE(handle);  // survives the map's own unloading until the unload event
    Steps(50);
    EXPECT_FALSE(handle);
    EXPECT_EQ(Spawner->DroneInstance(), nullptr);
    EXPECT_EQ(Log, (std::vector<std::string>{"created", "destroyed"}));
}

TEST_F(SpawnDroneManagerTest, SecondSpawnAndDestroyWithoutDroneAreRefused) {
    LogCapture log;
    // Raising the event by hand reaches the spawner's handler without any scene change, here while
    // no drone exists.
    SceneLoadManager::OnSceneUnloaded.Invoke("MapA", true);
    EXPECT_TRUE(
        log.Contains("SpawnDroneManager :: DestroyDrone :: Can't destroy Drone because it hasn't been "
                     "created. This should not have happened!"));
    GameObject* first = SpawnOnMap();
    // A second load event for the same map must leave the first drone in place and add no second
    // "created" to the log.
    SceneLoadManager::OnSceneLoaded.Invoke("MapA", true);
    EXPECT_TRUE(log.Contains(
        "SpawnDroneManager :: SpawnDrone :: Drone already created. This should not have happened!"));
    EXPECT_EQ(Spawner->DroneInstance(), first);
    EXPECT_EQ(Log, std::vector<std::string>{"created"});
}

TEST_F(SpawnDroneManagerTest, UpsideDownAndStillFlipsOnTheFiftyFirstStep) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "forward");
        SpawnOnMap();
        Spawner->ReverseAutoFlip(reversed);
        // A roll of 100 degrees is past the 60 degree limit, while the heading of 30 gives the
        // flip something to preserve.
        Place({3, 0.5f, 4}, Quaternion::Euler(0, 30, 100));
        // The driver has already counted the steps since spawning, so the delay is measured from
        // here. Those steps were upright and left the timer at zero.
        const int before = Driver()->Steps;
        // Stops at the first flip, with 60 steps as a cap so that a missing flip fails the check
        // instead of hanging.
        for (int i = 0; i < 60 && Driver()->FlipStep < 0; ++i) Steps(1);
        // Single-precision sums of 0.02 first reach 1.0 on the 51st step.
        EXPECT_EQ(Driver()->FlipStep - before, 51);
        // 0.8 s, well beyond the 0.25 s hold, so the body has been released again before it is
        // examined.
        Steps(40);
        Transform* t = Spawner->DroneInstance()->GetTransform();
        EXPECT_NEAR(t->Position().x, 3.0f, 1e-3f);
        // The flip lifts the drone by one unit, from 0.5 to 1.5, and keeps x.
        EXPECT_NEAR(t->Position().y, 1.5f, 1e-3f);
        EXPECT_NEAR(Vector3::Angle(Vector3::Up(), t->Up()), 0.0f, 0.05f);
        const Vector3 nose = t->Forward();
        const float heading = std::atan2(nose.x, nose.z) * Mathf::RAD2DEG;
        // Reversing adds half a turn: 30 + 180 = 210. atan2 reports that heading as -150, and
        // DeltaAngle treats the two as equal.
        EXPECT_NEAR(Mathf::DeltaAngle(heading, reversed ? 210.0f : 30.0f), 0.0f, 0.05f);
        EXPECT_FALSE(Body()->IsKinematic());
        EXPECT_EQ(Body()->Velocity(), Vector3::Zero());
        // Unloading removes the drone, so the second pass starts with a new one whose FlipStep is
        // -1.
        Loader->UnloadScene("MapA");
        Steps(60);
    }
}

// The float nearest to `start` for which `f` gives exactly `target`.
template <class F>
float FindExact(float start, float target, F f) {
    // Searches outwards one representable float at a time in both directions, trying the lower
    // side first. After 100000 steps it gives up and returns NAN, which callers must check for.
    float down = start, up = start;
    for (int i = 0; i < 100000; ++i) {
        if (f(down) == target) return down;
        if (f(up) == target) return up;
        down = std::nextafter(down, -INFINITY);
        up = std::nextafter(up, INFINITY);
    }
    return NAN;
}

TEST_F(SpawnDroneManagerTest, ExactlyAtTheLimitsNeverFlipsAndClearsTheTimer) {
    SpawnOnMap();
    Body()->SetIsKinematic(true);  // held exactly where it is put
    // Rounding inside the angle computation can turn an input of exactly 60 into slightly more or
    // less, so the input that yields exactly 60 is searched for.
    const float exactTilt = FindExact(60.0f, 60.0f, [](float a) {
        return Vector3::Angle(Vector3::Up(), Quaternion::AngleAxis(a, Vector3::Forward()) * Vector3::Up());
    });
    // 10 km/h is about 2.778 m/s; the search finds the speed whose product with 3.6 is exactly 10.
    const float exactSpeed = FindExact(10.0f / 3.6f, 10.0f, [](float v) { return v * 3.6f; });
    ASSERT_FALSE(std::isnan(exactTilt));
    ASSERT_FALSE(std::isnan(exactSpeed));
    struct Case {
        const char* name;
        float tiltDegrees;
        float speed;
    };
    // Each limit is tested alone: the first case is at rest, so only its tilt prevents the flip,
    // and the second is tilted by 120 degrees, so only its speed does.
    const Case cases[] = {{"exactly 60 degrees", exactTilt, 0.0f},
                          {"exactly 10 km/h", 120.0f, exactSpeed},
                          {"upright", 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts tilted and at rest for ten steps, to build up a timer that the limit
        // can then clear.
        Place({0, 1, 0}, Quaternion::AngleAxis(120, Vector3::Forward()));
        Body()->SetVelocity(Vector3::Zero());
        Steps(10);
        ASSERT_GT(Spawner->AutoFlipTimer(), 0.0f);
        Place({0, 1, 0}, Quaternion::AngleAxis(c.tiltDegrees, Vector3::Forward()));
        Body()->SetVelocity({c.speed, 0, 0});
        Steps(1);
        // One step at the limit clears the timer completely, so both limits themselves count as
        // not flipping.
        EXPECT_EQ(Spawner->AutoFlipTimer(), 0.0f);
        Steps(80);
        // 80 steps are 1.6 s, longer than the flip delay. FlipStep is not reset between cases, so
        // -1 also covers the earlier ones.
        EXPECT_EQ(Driver()->FlipStep, -1);
    }
}

TEST_F(SpawnDroneManagerTest, SwitchedOffTheTimerWaitsAndFlipsOnTheFirstStepBack) {
    SpawnOnMap();
    Body()->SetIsKinematic(true);
    Place({0, 1, 0}, Quaternion::Euler(0, 0, 180));
    Steps(55);  // flipped once
    ASSERT_GT(Driver()->FlipStep, 0);
    // Lets the first repositioning finish, so that the second run starts with no hold in progress.
    Steps(60);
    Place({0, 1, 0}, Quaternion::Euler(0, 0, 180));
    // The end of a repositioning makes the body dynamic again, so it has to be frozen a second
    // time.
    Body()->SetIsKinematic(true);
    // One step short of the 51 that a flip needs, which leaves the timer just under its limit.
    Steps(50);
    const float held = Spawner->AutoFlipTimer();
    ASSERT_GE(held, 0.9f);
    Spawner->LockAutoFlip(true);
    Steps(20);
    // Locking neither clears nor advances the timer; it must be exactly the held value after 20
    // steps.
    EXPECT_EQ(Spawner->AutoFlipTimer(), held);
    EXPECT_FALSE(Spawner->IsRepositioning());
    Spawner->LockAutoFlip(false);
    Steps(1);
    EXPECT_TRUE(Spawner->IsRepositioning());
}

TEST_F(SpawnDroneManagerTest, OwnerRuleOfTheAutoFlipLock) {
    GameObject* a = GameObject::Create("lesson A");
    GameObject* b = GameObject::Create("lesson B");
    GameObject* c = GameObject::Create("lesson C");
    struct Step {
        bool lock;
        const Object* locker;
        bool autoFlipAfter;
        const Object* ownerAfter;
    };
    // The rows build on each other: each starts from the lock state and owner left by the row
    // before, so their order matters.
    const Step steps[] = {
        {false, a, true, a},         // while on, any request records its owner
        {true, a, false, a},         // A locks
        {false, b, false, a},        // B cannot unlock
        {false, nullptr, false, a},  // nor can a request without owner
        {false, a, true, nullptr},   // A can
        {true, a, false, a},         // A locks twice: off, and the owner is forgotten
        {true, a, false, nullptr},
        {false, a, false, nullptr},       // from now on A is a stranger
        {false, nullptr, true, nullptr},  // only an owner-less request changes it
        {true, c, false, c},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        Spawner->LockAutoFlip(steps[i].lock, steps[i].locker);
        EXPECT_EQ(Spawner->IsAutoFlipOn(), steps[i].autoFlipAfter);
        EXPECT_EQ(Spawner->AutoFlipLocker(), steps[i].ownerAfter);
    }
    // A destroyed owner and no owner compare equal.
    DestroyImmediate(c);
    // The last row left auto flip off with lesson C as owner, which is the state this request
    // needs.
    Spawner->LockAutoFlip(false, nullptr);
    EXPECT_TRUE(Spawner->IsAutoFlipOn());
}

TEST_F(SpawnDroneManagerTest, RepositioningKeepsOnlyTheLastRequestAndRestartsFromRest) {
    SpawnOnMap();
    // Motion is given to the body first, so the zero velocities checked at the end prove that the
    // move stopped it.
    Body()->SetVelocity({5, 0, 0});
    Body()->SetAngularVelocity({0, 3, 0});
    std::vector<std::string> calls;
    Spawner->SetDronePosition({1, 2, 3}, Quaternion::Identity(), [&] { calls.push_back("first"); });
    EXPECT_TRUE(Body()->IsKinematic());
    // Replaces the first request before any frame has run; its target and its callback are both
    // dropped.
    Spawner->SetDronePosition({-4, 5, 6}, Quaternion::Euler(0, 90, 0), [&] { calls.push_back("second"); });
    Steps(2);
    EXPECT_NEAR(Spawner->DroneInstance()->GetTransform()->Position().x, -4.0f, 1e-4f);
    Steps(10);  // 0.2 s of the 0.25 s hold
    EXPECT_TRUE(Body()->IsKinematic());
    EXPECT_TRUE(calls.empty());
    Steps(5);
    EXPECT_FALSE(Body()->IsKinematic());
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    EXPECT_EQ(Body()->Velocity(), Vector3::Zero());
    EXPECT_EQ(Body()->AngularVelocity(), Vector3::Zero());
    // Another 0.4 s, long enough for a leftover first callback, or a repeated second one, to show
    // itself.
    Steps(20);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(SpawnDroneManagerTest, RepositioningEndsWithTheDroneAndHoldsStillWhilePaused) {
    SpawnOnMap();
    bool called = false;
    Spawner->SetDronePosition({0, 3, 0}, Quaternion::Identity(), [&] { called = true; });
    // Destroys the drone in the middle of the hold. The request ends with it and its callback must
    // not run, even after 0.6 s.
    SceneLoadManager::OnSceneUnloaded.Invoke("MapA", true);
    Steps(30);
    EXPECT_FALSE(called);
    EXPECT_FALSE(Spawner->IsRepositioning());

    SceneLoadManager::OnSceneLoaded.Invoke("MapA", true);
    Place({0, 1, 0}, Quaternion::Euler(0, 0, 180));
    bool paused = false;
    // The hook reads the local by reference, so changing the variable pauses the game without
    // installing the hook again.
    GamePauseHook::Install([&] { return paused; });
    Spawner->SetDronePosition({0, 3, 0}, Quaternion::Identity(), [&] { called = true; });
    // Paused only after the request was accepted. The hold still runs out and calls back, but the
    // body is not released.
    paused = true;
    Steps(30);
    EXPECT_TRUE(called);
    EXPECT_TRUE(Body()->IsKinematic());  // the pause keeps it frozen
    // Upside down while paused: the flip waits for the pause to end.
    Place({0, 1, 0}, Quaternion::Euler(0, 0, 180));
    // 1.6 s would be enough for a flip, yet the timer must not even start counting while paused.
    Steps(80);
    EXPECT_EQ(Spawner->AutoFlipTimer(), 0.0f);
    EXPECT_FALSE(Spawner->IsRepositioning());
}

TEST_F(SpawnDroneManagerTest, ConstraintsReachTheDroneBody) {
    SpawnOnMap();
    // Each value must arrive unchanged and replace the one before it, with no bits left over from
    // earlier calls.
    for (int flags : {0, 50, 62, 90, 94, 104, 110, 122, 126}) {
        Spawner->SetDroneConstraints(flags);
        EXPECT_EQ(Body()->Constraints(), flags);
    }
}

}  // namespace
