// Crashes on every map, flown by a scripted pilot who lets go of the throttle when the drone hits: into the
// ground at speed, into the nearest wall at speed, and a plain landing. However it comes down, the drone
// comes to rest; lying on its back or side it is put back on its feet about a second after it came to rest;
// once on its feet with the throttle at idle it stays where it is.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ContentNames.h"
#include "core/SceneLoadManager.h"
#include "drone/SpawnDroneManager.h"
#include "drone/electronics/Receiver.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "support/MapFlightFixture.h"

namespace nimbrel::testing {
namespace {

constexpr float IDLE = 1000;
constexpr float CRUISE = 1500;
constexpr float KMH = 3.6f;
constexpr float STILL_KMH = 1.0f;
// The flip rule's own limits: lying over more than this, slower than that.
constexpr float FLIP_TILT = SpawnDroneManager::AngleLimit;
constexpr float FLIP_SPEED_KMH = SpawnDroneManager::SpeedLimit;
// The rule flips after FlipTime; the move takes a step and the settle time, the frame may hold a few steps.
constexpr float FLIP_ALLOWANCE =
    SpawnDroneManager::FlipTime + SpawnDroneManager::REPOSITION_SETTLE_TIME + 0.2f;
constexpr float UPRIGHT_TILT = 30;
constexpr float OBSERVE_SECONDS = 9;
constexpr float REST_CHECK_SECONDS = 2;

struct Approach {
    const char* Name;
    Vector3 Offset;  // start, from the spawn point or from the wall's face
    Vector3 Euler;
    Vector3 Velocity;  // m/s, along the wall's inward direction for the wall run
    bool AtWall;
    bool LandsOnItsBack;
};

const Approach APPROACHES[] = {
    {"into the ground", {0, 4, 0}, {20, 0, 0}, {0, -8, 14}, false, false},
    {"into the ground out of a failed flip", {0, 4, 0}, {150, 0, 0}, {0, -8, 14}, false, true},
    {"into a wall", {0, 0, -8}, {30, 0, 0}, {0, 0, 20}, true, false},
    {"landing", {0, 1, 0}, {0, 0, 0}, {0, -1, 0}, false, false},
};

class CrashOnMapsTest : public MapFlightTest {
protected:
    // The nearest wall seen level from above the spawn point: its face point and the way into it.
    static bool FindWall(Vector3& face, Vector3& inward) {
        float nearest = INFINITY;
        for (int k = 0; k < 16; ++k) {
            const float a = k * 22.5f * Mathf::DEG2RAD;
            const Vector3 direction{std::sin(a), 0, std::cos(a)};
            RaycastHit hit;
            if (!Physics::Raycast({0, 2, 0}, direction, hit, 120.0f) || std::fabs(hit.Normal.y) > 0.3f ||
                hit.Distance < 10 || hit.Distance > nearest)
                continue;
            nearest = hit.Distance;
            face = hit.Point;
            inward = direction;
        }
        return std::isfinite(nearest);
    }
};

// What one run saw, step by step of the frame loop.
struct Watch {
    float LyingSince = -1;  // when the flip rule's condition began to hold, or -1
    float LongestLying = 0;
    bool Over = false;  // lay over since it was last upright
    int Flips = 0;
};

TEST_F(CrashOnMapsTest, TheDroneComesToRestAndIsPutBackOnItsFeet) {
    for (const char* map : {SceneNames::STADIUM, SceneNames::QUARRY, SceneNames::WAREHOUSE}) {
        SCOPED_TRACE(map);
        Loader->LoadScene(map, LoadSceneMode::ADDITIVE);
        Frames(30, 0.02f);
        GameObject* drone = Spawner->DroneInstance();
        ASSERT_NE(drone, nullptr);
        auto* body = drone->GetComponent<Rigidbody>();
        auto* receiver = drone->GetComponentInChildren<RDJoystickReceiver>();
        ASSERT_NE(receiver, nullptr);
        receiver->SetDebugMode(true);
        Transform* t = drone->GetTransform();
        Vector3 face, inward;
        ASSERT_TRUE(FindWall(face, inward));
        const Quaternion towardsWall = Quaternion::LookRotation(inward);

        for (const Approach& a : APPROACHES)
            for (float frame : {0.02f, 1.0f / 30.0f, 0.04f}) {
                SCOPED_TRACE(std::string(a.Name) + " at frame " + std::to_string(frame));
                receiver->Throttle = IDLE;
                const Vector3 start =
                    a.AtWall ? face + Vector3{0, 0.5f, 0} + towardsWall * a.Offset : a.Offset;
                const Quaternion pose = (a.AtWall ? towardsWall : Quaternion::Identity()) *
                                        Quaternion::Euler(a.Euler.x, a.Euler.y, a.Euler.z);
                bool placed = false;
                Spawner->SetDronePosition(start, pose, [&] { placed = true; });
                for (int i = 0; i < 100 && !placed; ++i) Frames(1, frame);
                ASSERT_TRUE(placed);
                body->SetVelocity(a.AtWall ? towardsWall * a.Velocity : a.Velocity);
                receiver->Throttle = a.AtWall ? CRUISE : IDLE;

                Watch w;
                float time = 0, lastMove = 0;
                Vector3 restingAt = t->Position();
                const float launchSpeed = body->Velocity().Magnitude();
                while (time < OBSERVE_SECONDS) {
                    Frames(1, frame);
                    time += frame;
                    const float speed = body->Velocity().Magnitude() * KMH;
                    const float tilt = Vector3::Angle(Vector3::Up(), t->Up());
                    // The pilot lets go of the throttle as soon as the drone hits something.
                    if (body->Velocity().Magnitude() < launchSpeed * 0.5f) receiver->Throttle = IDLE;
                    if (tilt > FLIP_TILT && speed < FLIP_SPEED_KMH && !body->IsKinematic()) {
                        if (w.LyingSince < 0) w.LyingSince = time;
                        w.LongestLying = std::max(w.LongestLying, time - w.LyingSince);
                        w.Over = true;
                    } else {
                        w.LyingSince = -1;
                    }
                    if (w.Over && tilt < UPRIGHT_TILT) {
                        w.Over = false;
                        ++w.Flips;
                    }
                    if ((t->Position() - restingAt).Magnitude() > 0.05f) {
                        restingAt = t->Position();
                        lastMove = time;
                    }
                }
                if (a.LandsOnItsBack) {
                    EXPECT_GE(w.Flips, 1) << "never put back on its feet";
                }
                EXPECT_LT(w.LongestLying, FLIP_ALLOWANCE) << "left lying over for too long";
                EXPECT_LT(Vector3::Angle(Vector3::Up(), t->Up()), UPRIGHT_TILT)
                    << "not on its feet at the end";
                EXPECT_LT(body->Velocity().Magnitude() * KMH, STILL_KMH) << "still moving at idle";
                EXPECT_LT(lastMove, OBSERVE_SECONDS - REST_CHECK_SECONDS)
                    << "kept creeping at idle until " << lastMove << " s";
            }
        Loader->UnloadScene(map);
        for (int i = 0; i < 60 && Spawner->DroneInstance(); ++i) Frames(1, 0.02f);
        ASSERT_EQ(Spawner->DroneInstance(), nullptr);
        Frames(5, 0.02f);
    }
}

}  // namespace
}  // namespace nimbrel::testing
