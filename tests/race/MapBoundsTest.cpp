// The map bounds: the builder's walls, the distance check with its growing distortion and warning events,
// and the restart on touching a wall, the roof or the floor.
#include <gtest/gtest.h>

#include "core/ApplicationManager.h"
#include "core/Maps.h"
#include "core/MenuUIManager.h"
#include "core/SceneLoadManager.h"
#include "drone/SpawnDroneManager.h"
#include "drone/camera/CameraVHSFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "race/MapBoundsCollider.h"
#include "race/MapBoundsController.h"
#include "race/MapBoundsGenerator.h"
#include "support/EngineFixture.h"
#include "support/FakeTrackManager.h"
#include "support/LogCapture.h"

namespace nimbrel::testing {
namespace {

constexpr const char* MAP = "Bounds Test Map";
constexpr const char* DRONE = "Bounds Test Drone";
constexpr const char* DRONE_WITHOUT_FILTER = "Bounds Test Drone Without Filter";
// Set on the filter before it starts: what the bounds must come back to.
constexpr float START_TRACKING = 0.2f;
constexpr float FLOOR_TOP = -5.0f;

std::vector<std::string> ChildNames(Transform& parent) {
    std::vector<std::string> names;
    for (Transform* child : parent.Children()) names.push_back(child->GetGameObject()->Name());
    return names;
}

TEST(MapBoundsGenerator, BuildsAPolygonOrARectangleOfTriggerWallsThenTheRoofThenTheFloor) {
    Engine engine;
    MapBoundsData data;
    Transform* parent = GameObject::Create("Bounds")->GetTransform();
    data._wallCountRegPolygon = 4;
    data._inRadius = 250;
    MapBoundsGenerator::GenerateRegularPolygon(*parent, data);
    EXPECT_EQ(ChildNames(*parent),
              (std::vector<std::string>{"Wall_00", "Wall_01", "Wall_02", "Wall_03", "Roof", "Floor"}));
    EXPECT_NEAR(data._wallDimensionsRegPolygon.z, 500.0f, 1e-3f);
    EXPECT_NEAR(data._outRadius, 353.553f, 1e-3f);
    EXPECT_TRUE(data._boundsPresent && data._isRegPolygon);
    for (Transform* child : parent->Children()) {
        auto* box = child->GetGameObject()->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsTrigger());
        EXPECT_NE(child->GetGameObject()->GetComponent<MapBoundsCollider>(), nullptr);
    }
    // The inner face of every wall is the in-radius from the centre, wherever the wall stands.
    for (int i = 0; i < 4; ++i) {
        auto* box = parent->Children()[static_cast<size_t>(i)]->GetGameObject()->GetComponent<BoxCollider>();
        const Vector3 inner = box->ClosestPoint({0, 100, 0});
        EXPECT_NEAR(Vector3(inner.x, 0, inner.z).Magnitude(), 250.0f, 0.01f) << i;
    }
    auto* roof = parent->Children()[4]->GetGameObject()->GetComponent<BoxCollider>();
    EXPECT_NEAR(roof->ClosestPoint({0, 0, 0}).y, 200.0f, 1e-3f);
    EXPECT_NEAR(roof->Size().x, 2 * (353.553f + 1), 1e-2f);

    data._wallCountRegPolygon = 8;
    data._inRadius = 100;
    MapBoundsGenerator::GenerateRegularPolygon(*parent, data);
    EXPECT_EQ(parent->Children().size(), 10u) << "built again, not added to";
    EXPECT_NEAR(data._wallDimensionsRegPolygon.z, 2 * 100 * std::tan(22.5f * Mathf::DEG2RAD), 1e-3f);

    data._hasRoof = false;
    MapBoundsGenerator::GenerateRectangle(*parent, data);
    EXPECT_EQ(ChildNames(*parent),
              (std::vector<std::string>{"Wall_00", "Wall_01", "Wall_02", "Wall_03", "Floor"}));
    EXPECT_TRUE(data._isPolygon);
    // 500 along X by 300 along Z: the even walls at x = ±250 span the width, the odd ones at z = ±150.
    const struct {
        Vector3 probe;
        float expected;  // distance from the centre to the wall along the probe
    } faces[] = {{{1, 0, 0}, 250}, {{0, 0, -1}, 150}, {{-1, 0, 0}, 250}, {{0, 0, 1}, 150}};
    for (int i = 0; i < 4; ++i) {
        auto* box = parent->Children()[static_cast<size_t>(i)]->GetGameObject()->GetComponent<BoxCollider>();
        const Vector3 p = box->ClosestPoint(faces[i].probe * 10.0f + Vector3(0, 50, 0));
        EXPECT_NEAR(Vector3::Dot(p, faces[i].probe), faces[i].expected, 0.01f) << i;
    }
    MapBoundsGenerator::Remove(*parent, data);
    EXPECT_TRUE(parent->Children().empty());
    EXPECT_FALSE(data._boundsPresent || data._isPolygon || data._isRegPolygon);
}

TEST(MapBoundsDistortion, GrowsBetweenTheTwoDistancesAndIsFullInsideTheInnerOne) {
    const struct {
        float allowed, full, distance, expected;
    } cases[] = {{50, 20, 50, 0}, {50, 20, 35, 0.5f}, {50, 20, 20, 1},
                 {50, 20, 5, 1},  {50, 20, 80, 0},    {30, 30, 10, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MapBoundsController::DistortionAmount(c.allowed, c.full, c.distance), c.expected)
            << c.allowed << " " << c.full << " " << c.distance;
}

// A map with a 500 x 300 rectangle of bounds 200 m high, its floor's top 5 m below the spawn point (as on the
// maps, where the floor lies under the ground), and a small drone with a camera.
class MapBoundsTest : public EngineTest {
protected:
    static inline MapBoundsData Data;

    void SetUp() override {
        EngineTest::SetUp();
        Data = MapBoundsData();
        SceneManager::RegisterScene(MAP, [](Scene&) {
            GameObject* bounds = GameObject::Create("Map Bounds");
            bounds->GetTransform()->SetPosition({0, FLOOR_TOP, 0});
            auto* controller = bounds->AddComponent<MapBoundsController>();
            MapBoundsGenerator::GenerateRectangle(*bounds->GetTransform(), Data);
            controller->SetData(Data);
            // The walls exist only now: the controller looks for them when it is enabled.
            controller->SetEnabled(false);
            controller->SetEnabled(true);
        });
        for (bool withFilter : {true, false})
            Templates::Register(withFilter ? DRONE : DRONE_WITHOUT_FILTER, [withFilter](GameObject& root) {
                auto* body = root.AddComponent<Rigidbody>();
                body->SetUseGravity(false);
                root.AddComponent<SphereCollider>()->SetRadius(0.1f);
                GameObject* eye = GameObject::Create("Eye", root.GetTransform());
                eye->AddComponent<Camera>();
                if (withFilter) eye->AddComponent<CameraVHSFilter>()->SetTracking(START_TRACKING);
            });
        Menu = GameObject::Create("MenuUIManager")->AddComponent<MenuUIManager>();
        Loader = GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>();
        Loader->SetMaps(Maps{{Map{MAP, nullptr, false}}});
        Spawner = GameObject::Create("SpawnDroneManager")->AddComponent<SpawnDroneManager>();
        GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
        ApplicationManager::OnGameSceneRestart.Add(this, [this] { ++Restarts; });
        MapBoundsController::OnDroneBeyondAllowedDistance.Add(this, [this] { ++Warnings; });
        MapBoundsController::OnDroneWithinAllowedDistance.Add(this, [this] { ++AllClear; });
    }
    void TearDown() override {
        ApplicationManager::OnGameSceneRestart.Remove(this);
        MapBoundsController::OnDroneBeyondAllowedDistance.Remove(this);
        MapBoundsController::OnDroneWithinAllowedDistance.Remove(this);
        EngineTest::TearDown();
    }
    void Fly(const char* droneTemplate = DRONE) {
        Spawner->SetDroneTemplate(droneTemplate);
        Loader->LoadScene(MAP, LoadSceneMode::ADDITIVE);
        Frames(5);
        ASSERT_NE(Spawner->DroneInstance(), nullptr);
        Controller = FindObjectOfType<MapBoundsController>();
        ASSERT_NE(Controller, nullptr);
        MoveTo({0, 100, 0});
    }
    void MoveTo(Vector3 position) {
        Spawner->DroneInstance()->GetComponent<Rigidbody>()->SetPosition(position);
        Frames(3, 0.02f);
    }
    CameraVHSFilter* Filter() const {
        return Spawner->DroneInstance()->GetComponentInChildren<CameraVHSFilter>(true);
    }

    MenuUIManager* Menu = nullptr;
    SceneLoadManager* Loader = nullptr;
    SpawnDroneManager* Spawner = nullptr;
    MapBoundsController* Controller = nullptr;
    int Restarts = 0, Warnings = 0, AllClear = 0;
};

TEST_F(MapBoundsTest, NearAWallThePictureBreaksUpTheCloserTheDroneGets) {
    Fly();
    CameraVHSFilter* vhs = Filter();
    EXPECT_FALSE(Controller->IsWarning());
    EXPECT_EQ(Controller->DistanceBoxes().size(), 5u) << "four walls and the roof, never the floor";
    const struct {
        Vector3 at;
        bool near;
        float t;  // share of the way from the defaults to the maxima
        float nearest;
    } cases[] = {
        {{0, 100, 0}, false, 0, MapBoundsController::NO_WALL_NEAR},
        {{200, 100, 0}, true, 0, 50},        // exactly the allowed distance counts as near
        {{199.99f, 100, 0}, false, 0, 999},  // 50.01 m away: not near
        {{215, 100, 0}, true, 0.5f, 35},
        {{240, 100, 0}, true, 1, 10},
        {{215, 100, 140}, true, 1, 10},  // two walls near: the nearer one governs
        {{0, 180, 0}, true, 1, 15},      // the roof counts
        {{0, 0.5f, 0}, false, 0, 999},   // the floor does not
    };
    for (const auto& c : cases) {
        MoveTo(c.at);
        SCOPED_TRACE(::testing::Message() << c.at.x << ", " << c.at.y << ", " << c.at.z);
        EXPECT_EQ(Controller->IsWarning(), c.near);
        EXPECT_NEAR(Controller->NearestDistance(), c.nearest, 0.02f);
        if (c.near) {
            EXPECT_NEAR(vhs->Tracking(), START_TRACKING + c.t * (vhs->MaxTrackingValue - START_TRACKING),
                        1e-3f);
            EXPECT_NEAR(vhs->Jitter(), 1 + c.t * (vhs->MaxJitterValue - 1), 1e-3f);
            EXPECT_NEAR(vhs->Noise(), 1 + c.t * (vhs->MaxNoiseValue - 1), 1e-3f);
            EXPECT_FLOAT_EQ(vhs->Glitch(), vhs->MaxGlitchValue) << "full glitch whenever a wall is near";
        } else {
            EXPECT_FLOAT_EQ(vhs->Tracking(), START_TRACKING) << "back at the values captured at start";
            EXPECT_FLOAT_EQ(vhs->Glitch(), 0);
        }
    }
    // One announcement per change: near at 200, clear at 199.99, near again from 215 on, clear at the floor.
    EXPECT_EQ(Warnings, 2);
    EXPECT_EQ(AllClear, 2);
    EXPECT_EQ(Restarts, 0);
}

TEST_F(MapBoundsTest, TouchingEachWallTheRoofOrTheFloorRestartsOnce) {
    Fly();
    const struct {
        const char* name;
        Vector3 inside;
    } boxes[] = {{"Wall_00", {250.5f, 50, 0}}, {"Wall_01", {0, 50, -150.5f}}, {"Wall_02", {-250.5f, 50, 0}},
                 {"Wall_03", {0, 50, 150.5f}}, {"Roof", {0, 195.5f, 0}},      {"Floor", {0, -5.5f, 0}}};
    int expected = 0;
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        MoveTo(b.inside);
        EXPECT_EQ(Restarts, ++expected);
        EXPECT_TRUE(Controller->IsRestartInProgress());
        // Leaving and touching again while the restart is pending asks for nothing more.
        MoveTo({0, 100, 0});
        MoveTo(b.inside);
        EXPECT_EQ(Restarts, expected);
        MoveTo({0, 100, 0});
        MenuUIManager::OnTransitionOutDone.Invoke(MenuUIState::RESTART_SCENE_SCREEN);
        EXPECT_FALSE(Controller->IsRestartInProgress());
    }
}

// The restart gate refuses while a screen fade runs, or while the track manager has no track to restart; the
// drone stays in the wall and gets its restart as soon as the gate opens, without having to leave and touch
// again, and the refusal is told once, not every frame meanwhile.
TEST_F(MapBoundsTest, ARefusedRestartDoesNotLeaveTheBoundsDeaf) {
    FakeTrackManager tracks;
    const struct {
        const char* refusal;
        std::function<void()> refuse, open;
    } cases[] = {
        {"a screen fade", [&] { Menu->TransitionIn(nullptr, nullptr, MenuUIState::IN_GAME_SCREEN); },
         [&] { Frames(40); }},
        {"no track standing", [&] { tracks.TrackStands = false; }, [&] { tracks.TrackStands = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        Fly();
        Restarts = 0;
        c.refuse();
        LogCapture log;
        MoveTo({250.5f, 50, 0});
        Frames(5);
        EXPECT_EQ(Restarts, 0);
        EXPECT_FALSE(Controller->IsRestartInProgress());
        EXPECT_EQ(log.Count(LogLevel::ERROR), 1) << "the gate says why, once";
        EXPECT_EQ(log.Count(LogLevel::INFO), 1);
        c.open();
        Frames(2);
        EXPECT_EQ(Restarts, 1);
        EXPECT_TRUE(Controller->IsRestartInProgress());
        EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
        Loader->UnloadScene(MAP);
        Frames(70);
    }
}

TEST_F(MapBoundsTest, ARestartClearsTheWarningAndPutsThePictureBack) {
    Fly();
    MoveTo({240, 100, 0});
    ASSERT_TRUE(Controller->IsWarning());
    ApplicationManager::OnGameSceneRestart.Invoke();
    EXPECT_FALSE(Controller->IsWarning());
    EXPECT_FLOAT_EQ(Filter()->Tracking(), START_TRACKING);
    EXPECT_FLOAT_EQ(Filter()->Glitch(), 0);
}

TEST_F(MapBoundsTest, ACameraWithoutTheFilterStillWarnsAndRestarts) {
    LogCapture log;
    Fly(DRONE_WITHOUT_FILTER);
    MoveTo({240, 100, 0});
    EXPECT_TRUE(Controller->IsWarning());
    MoveTo({250.5f, 50, 0});
    EXPECT_EQ(Restarts, 1);
}

TEST_F(MapBoundsTest, ADroneDestroyedMidEffectIsLetGo) {
    Fly();
    MoveTo({240, 100, 0});
    ASSERT_TRUE(Controller->IsWarning());
    Destroy(Spawner->DroneInstance());
    Frames(3);
    EXPECT_TRUE(Controller->IsWarning()) << "nothing to check, nothing changed";
    EXPECT_EQ(Restarts, 0);
}

// Which boxes the check uses comes from what each box is, not from where it stands in the hierarchy.
TEST_F(MapBoundsTest, AMapWithoutAFloorOrARoofKeepsEveryOtherBoxInTheCheck) {
    const struct {
        bool roof, floor;
        size_t boxes;
        bool warnedUnderTheRoof;
    } cases[] = {{true, false, 5, true}, {false, true, 4, false}, {false, false, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "roof " << c.roof << " floor " << c.floor);
        Data._hasRoof = c.roof;
        Data._hasFloor = c.floor;
        Fly();
        EXPECT_EQ(Controller->DistanceBoxes().size(), c.boxes);
        MoveTo({0, 180, 0});
        EXPECT_EQ(Controller->IsWarning(), c.warnedUnderTheRoof);
        Loader->UnloadScene(MAP);
        Frames(5);
    }
}

}  // namespace
}  // namespace nimbrel::testing
