#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "core/SceneLoadManager.h"
#include "drone/RatesManager.h"
#include "drone/SpawnDroneManager.h"
#include "drone/physics/RealDronePhysic.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "support/MapFlightFixture.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

// The assembled drone on a real map, its flight model asking for the flip every physics step.
class DroneOnMapTest : public MapFlightTest {
protected:
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f), 0.02f); }
};

TEST_F(DroneOnMapTest, ADroneOnItsBackIsPutBackOnItsFeet) {
    Loader->LoadScene(SceneNames::STADIUM, LoadSceneMode::ADDITIVE);
    Seconds(0.2f);
    GameObject* drone = Spawner->DroneInstance();
    ASSERT_NE(drone, nullptr);
    auto* physic = drone->GetComponent<RealDronePhysic>();
    ASSERT_NE(physic, nullptr);
    ASSERT_TRUE(physic->Assembled);

    // Dropped on its back a little way from the spawn pad.
    Spawner->SetDronePosition({6.0f, 0.4f, 3.0f}, Quaternion::Euler(0.0f, 40.0f, 180.0f));
    Transform* t = drone->GetTransform();
    float lowest = 1e9f;
    bool lay = false, flipped = false;
    for (int step = 0; step < 250 && !flipped; ++step) {
        Seconds(0.02f);
        const float tilt = Vector3::Angle(Vector3::Up(), t->Up());
        lowest = std::min(lowest, t->Position().y);
        if (tilt > 150.0f && Spawner->AutoFlipTimer() > 0.0f) lay = true;
        if (lay && tilt < 5.0f) flipped = true;
    }
    EXPECT_TRUE(lay) << "never lay still on its back";
    ASSERT_TRUE(flipped) << "never turned upright";
    // Lifted a metre above where it lay, nose still the way it pointed.
    EXPECT_NEAR(t->Position().y, lowest + 1.0f, 0.15f);
    const Vector3 nose = t->Forward();
    EXPECT_NEAR(Mathf::DeltaAngle(std::atan2(nose.x, nose.z) * Mathf::RAD2DEG, 40.0f), 0.0f, 5.0f)
        << "heading";
    Seconds(2.0f);
    EXPECT_LT(Vector3::Angle(Vector3::Up(), t->Up()), 10.0f);  // landed on its feet and stays so
}

}  // namespace
