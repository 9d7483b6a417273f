// Every map carries its bounds: a drone at the spawn point is left alone, and one flown past the last
// obstacles towards the edge is warned.
#include <gtest/gtest.h>

#include "content/ContentNames.h"
#include "core/SceneLoadManager.h"
#include "drone/SpawnDroneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "race/MapBoundsController.h"
#include "race/MapBoundsGenerator.h"
#include "support/LogCapture.h"
#include "support/MapFlightFixture.h"

namespace nimbrel::testing {
namespace {

class MapBoundsOnMapsTest : public MapFlightTest {};

TEST_F(MapBoundsOnMapsTest, TheDroneIsWarnedNearTheEdgeOfEveryMapAndNotAtItsStart) {
    LogCapture log;
    int warnings = 0;
    // The callback counts into a local, so it is removed again at the end of the test.
    MapBoundsController::OnDroneBeyondAllowedDistance.Add(this, [&] { ++warnings; });
    for (const char* map : {SceneNames::STADIUM, SceneNames::QUARRY, SceneNames::WAREHOUSE}) {
        SCOPED_TRACE(map);
        warnings = 0;
        Loader->LoadScene(map, LoadSceneMode::ADDITIVE);
        // 1.2 simulated seconds for the map to load and the drone to spawn and come to rest.
        Frames(60, 0.02f);
        auto* bounds = FindObjectOfType<MapBoundsController>();
        ASSERT_NE(bounds, nullptr);
        GameObject* drone = Spawner->DroneInstance();
        ASSERT_NE(drone, nullptr);
        EXPECT_GE(bounds->DistanceBoxes().size(), 5u);
        EXPECT_FALSE(bounds->IsWarning()) << "resting at the spawn point";
        EXPECT_EQ(warnings, 0) << "a touch of the floor (which lies under the ground) would warn too";

        // Just inside the allowed distance of the first wall, high up and held there.
        const BoxCollider* wall = bounds->DistanceBoxes().front().Get();
        // The wall's nearest point to the map's centre at height 10. With a face at x = 50 and an
        // allowed distance of 10, the drone is put at x = 40.5, which is 9.5 from the wall.
        const Vector3 face = wall->ClosestPoint({0, 10, 0});
        const Vector3 towardsCentre = Vector3(-face.x, 0, -face.z).Normalized();
        auto* body = drone->GetComponent<Rigidbody>();
        // Kinematic, so gravity does not pull the drone down while the bounds are checked.
        body->SetIsKinematic(true);
        body->SetPosition(Vector3(face.x, 10, face.z) +
                          towardsCentre * (bounds->Data()._allowedDistance - 0.5f));
        Frames(3, 0.02f);
        EXPECT_TRUE(bounds->IsWarning());
        // Three frames near the wall but one warning: the event marks the change and is not
        // repeated each frame.
        EXPECT_EQ(warnings, 1);

        // The builder stays on the bounds: an edit reshapes the boxes the check already holds.
        auto* generator = bounds->GetComponent<MapBoundsGenerator>();
        ASSERT_NE(generator, nullptr);
        generator->Data()._wallHeight += 10;
        EXPECT_TRUE(generator->UpdateBoxes());
        // Still the same collider object, so the check needs no new list after an edit.
        EXPECT_EQ(bounds->DistanceBoxes().front().Get(), wall);
        EXPECT_NEAR(wall->Size().y, generator->Data()._wallHeight, 1e-3f);

        Loader->UnloadScene(map);
        // Lets the unload finish, so that the search in the next round cannot find this map's
        // bounds.
        Frames(80, 0.02f);
    }
    MapBoundsController::OnDroneBeyondAllowedDistance.Remove(this);
    EXPECT_FALSE(log.Contains("has no VHS filter")) << "the bounds found the FPV camera's filter";
}

}  // namespace
}  // namespace nimbrel::testing
