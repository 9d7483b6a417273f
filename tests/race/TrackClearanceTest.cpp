#include <gtest/gtest.h>

#include "content/ContentNames.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "race/RaceFixture.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

class TrackClearanceTest : public RaceTest {};

// Room for the drone all along every authored racing line: the scenery and the track's own gates keep a
// metre away from it, so a pilot on the line never clips a wall, a pillar or a gate's frame.
TEST_F(TrackClearanceTest, EveryRacingLineKeepsAMetreFromTheSceneryAndTheGates) {
    constexpr float CLEARANCE = 1.0f;
    const std::pair<const char*, std::vector<const char*>> maps[] = {
        {SceneNames::STADIUM, {"Stadium Loop", "Stadium Sprint", "Training Race Map"}},
        {SceneNames::QUARRY, {"Quarry Canyon", "Quarry Boulders"}},
        {SceneNames::WAREHOUSE, {"Warehouse Oval", "Warehouse Circuit"}},
    };
    for (const auto& [map, tracks] : maps) {
        LoadMap(map);
        for (const char* name : tracks) {
            ASSERT_TRUE(Generate(map, name)) << name;
            Steps(2);
            std::vector<Collider*> solids;
            for (Collider* c : FindObjectsOfType<Collider>())
                if (!c->IsTrigger() && !c->AttachedRigidbody()) solids.push_back(c);
            const auto line = Generator->RacingLinePath();
            float worst = 1e9f;
            Vector3 worstAt;
            std::string worstName;
            for (float d = 0; d < line->Length(); d += 0.5f) {
                const Vector3 p = line->GetPointAtDistance(d);
                for (Collider* c : solids) {
                    const float gap = Vector3::Distance(c->ClosestPoint(p), p);
                    if (gap < worst) {
                        worst = gap;
                        worstAt = p;
                        worstName = c->GetGameObject()->Name();
                    }
                }
            }
            EXPECT_GE(worst, CLEARANCE) << name << ": " << worstName << " at " << worstAt;
            Generator->DestroyTrack(false);
            Steps(1);
        }
        Loader->UnloadScene(map);
        Seconds(1.5f);
    }
}

}  // namespace
