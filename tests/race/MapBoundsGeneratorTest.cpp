// The bounds builder as an authoring component: resizing what stands in place, resetting, removing, and data
// that cannot make bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/MapBoundsCollider.h"
#include "race/MapBoundsGenerator.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace nimbrel::testing {
namespace {

using Edit = std::function<void(MapBoundsData&)>;

// The boxes get built as children of this object's transform, so each generator needs an object of
// its own: Boxes and ExpectSameBoxes take every child to be a box.
MapBoundsGenerator* NewGenerator(const char* name) {
    return GameObject::Create(name)->AddComponent<MapBoundsGenerator>();
}

// The result tells whether the data was accepted. A refused build returns false and leaves what
// stands in place.
bool Generate(MapBoundsGenerator& generator, bool regularPolygon) {
    return regularPolygon ? generator.GenerateRegularPolygon() : generator.GenerateRectangle();
}

// Refs are kept instead of raw pointers because a Ref to a destroyed object tests false, so a
// caller can take the list before a change and ask afterwards which objects survived. The order is
// the build order: walls, then roof, then floor.
std::vector<Ref<GameObject>> Boxes(MapBoundsGenerator& generator) {
    std::vector<Ref<GameObject>> boxes;
    for (Transform* child : generator.GetTransform()->Children()) boxes.emplace_back(child->GetGameObject());
    return boxes;
}

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    // The tolerance bounds the length of the difference, not each axis: 0.0006 off on all three
    // axes is about 0.00104 and fails. A NaN in either vector fails too, since no comparison with
    // NaN is true.
    EXPECT_LT(Vector3::Distance(actual, expected), 1e-3f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

// Every box below `actual` is named, sized and placed like the same box below `expected`.
void ExpectSameBoxes(MapBoundsGenerator& actual, MapBoundsGenerator& expected) {
    const auto& a = actual.GetTransform()->Children();
    const auto& e = expected.GetTransform()->Children();
    // The loop indexes both lists with one counter, so the sizes must match first. A fatal
    // assertion in a helper leaves the helper alone; the calling test carries on.
    ASSERT_EQ(a.size(), e.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string name = e[i]->GetGameObject()->Name();
        EXPECT_EQ(a[i]->GetGameObject()->Name(), name);
        auto* box = a[i]->GetGameObject()->GetComponent<BoxCollider>();
        auto* expectedBox = e[i]->GetGameObject()->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(box->IsTrigger()) << name;
        ExpectNear(box->Size(), expectedBox->Size(), name + " size");
        ExpectNear(box->Center(), expectedBox->Center(), name + " centre");
        ExpectNear(a[i]->LocalPosition(), e[i]->LocalPosition(), name + " position");
        // A quaternion and its negative are the same rotation, hence the absolute value. A dot
        // product of 0.99999 allows about half a degree between the two (2 * acos 0.99999 = 0.51
        // degrees).
        EXPECT_GT(std::fabs(Quaternion::Dot(a[i]->LocalRotation(), e[i]->LocalRotation())), 0.99999f) << name;
    }
}

// What the builder writes back into its data.
void ExpectSameMeasures(const MapBoundsData& actual, const MapBoundsData& expected) {
    // These values are derived by a build, not set by a caller: 4 walls with an in-radius of 250
    // give an out-radius of 250 / cos 45° = 353.553. The measures of both kinds are compared
    // whichever kind stands, so a stray write to the other kind's fields shows up as well.
    EXPECT_NEAR(actual._outRadius, expected._outRadius, 1e-3f);
    ExpectNear(actual._wallDimensionsRegPolygon, expected._wallDimensionsRegPolygon, "polygon wall size");
    ExpectNear(actual._wallCenterRegPolygon, expected._wallCenterRegPolygon, "polygon wall centre");
    ExpectNear(actual._wallWidthDimensionsPolygon, expected._wallWidthDimensionsPolygon, "width wall size");
    ExpectNear(actual._wallLengthDimensionsPolygon, expected._wallLengthDimensionsPolygon,
               "length wall size");
    ExpectNear(actual._wallWidthCenterPolygon, expected._wallWidthCenterPolygon, "width wall centre");
    ExpectNear(actual._wallLengthCenterPolygon, expected._wallLengthCenterPolygon, "length wall centre");
    ExpectNear(actual._roofAndFloorSize, expected._roofAndFloorSize, "roof and floor span");
    ExpectNear(actual._roofSize, expected._roofSize, "roof size");
    ExpectNear(actual._floorSize, expected._floorSize, "floor size");
    ExpectNear(actual._roofCenter, expected._roofCenter, "roof centre");
    ExpectNear(actual._floorCenter, expected._floorCenter, "floor centre");
}

// Builds from `data` on a new object, as the reference an edit must end up at.
MapBoundsGenerator* FreshBuild(const MapBoundsData& data, bool regularPolygon) {
    MapBoundsGenerator* fresh = NewGenerator("Fresh");
    fresh->SetData(data);
    // A non-fatal check, because gtest's ASSERT macros work only in functions that return void.
    EXPECT_TRUE(Generate(*fresh, regularPolygon));
    return fresh;
}

// Each case builds from the default data, edits the data, lets UpdateBoxes apply the edit, and
// then compares the result with a second generator built from the edited data in one go.
TEST(MapBoundsGenerator, AnEditedSizeReshapesTheStandingBoxesExactlyAsAFreshBuild) {
    // Declared first so that it is destroyed last, after the Refs and other locals that refer to
    // its objects.
    Engine engine;
    const struct {
        const char* what;
        bool regularPolygon;
        Edit edit;
        bool keepsObjects;
    } cases[] = {
        {"polygon wall height", true, [](MapBoundsData& d) { d._wallHeight = 120; }, true},
        {"polygon wall thickness", true, [](MapBoundsData& d) { d._wallThickness = 3; }, true},
        {"polygon in-radius", true, [](MapBoundsData& d) { d._inRadius = 100; }, true},
        {"polygon roof and floor", true,
         [](MapBoundsData& d) {
             // The two thicknesses cover both sides of the limit: 2 is an ordinary slab, while 0
             // is still valid and gives a flat box. Only values below 0 are refused.
             d._roofThickness = 2;
             d._floorThickness = 0;
         },
         true},
        {"rectangle wall height", false, [](MapBoundsData& d) { d._wallHeight = 50; }, true},
        {"rectangle wall thickness", false, [](MapBoundsData& d) { d._wallThickness = 2.5f; }, true},
        {"rectangle width and length", false,
         [](MapBoundsData& d) {
             // The width runs along Z and the length along X, so the inner faces move to z = ±60
             // and x = ±40. Each wall has to change both its place and its span.
             d._wallWidthSizePolygon = 120;
             d._wallLengthSizePolygon = 80;
         },
         true},
        {"rectangle roof", false, [](MapBoundsData& d) { d._roofThickness = 4; }, true},
        // Nothing to reshape in place: the walls and the roof as they are now are built instead.
        {"polygon wall count", true, [](MapBoundsData& d) { d._wallCountRegPolygon = 6; }, false},
        {"rectangle without a roof", false, [](MapBoundsData& d) { d._hasRoof = false; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MapBoundsGenerator* edited = NewGenerator("Edited");
        ASSERT_TRUE(Generate(*edited, c.regularPolygon));
        // Taken before the edit, since the identity check below needs the objects that stood at
        // that time.
        const std::vector<Ref<GameObject>> before = Boxes(*edited);
        c.edit(edited->Data());
        EXPECT_TRUE(edited->UpdateBoxes());
        if (c.keepsObjects) {
            const std::vector<Ref<GameObject>> after = Boxes(*edited);
            ASSERT_EQ(after.size(), before.size());
            // The truth test matters beside the comparison: a box that was destroyed makes its Ref
            // false, so two dead references cannot pass for the same object.
            for (size_t i = 0; i < before.size(); ++i)
                EXPECT_TRUE(before[i] && before[i] == after[i]) << "box " << i << " is the same object";
        }
        // Must come after UpdateBoxes, so the reference starts from the very data the edited
        // generator ended with. Its own build works the measures out again, which exposes any that
        // the update left stale.
        MapBoundsGenerator* fresh = FreshBuild(edited->Data(), c.regularPolygon);
        ExpectSameBoxes(*edited, *fresh);
        ExpectSameMeasures(edited->Data(), fresh->Data());
        EXPECT_TRUE(edited->Data()._boundsPresent);
        EXPECT_EQ(edited->Data()._isRegPolygon, c.regularPolygon);
        EXPECT_EQ(edited->Data()._isPolygon, !c.regularPolygon);
        // Both go at once, so the next case does not start among boxes of this one.
        DestroyImmediate(edited->GetGameObject());
        DestroyImmediate(fresh->GetGameObject());
    }
}

// The physics world follows a box resized in place: the drone touches the wall where it stands now.
class MapBoundsGeneratorTest : public EngineTest {};

TEST_F(MapBoundsGeneratorTest, AWallMovedInPlaceIsTouchedWhereItNowStands) {
    MapBoundsGenerator* generator = NewGenerator("Bounds");
    ASSERT_TRUE(generator->GenerateRectangle());
    generator->Data()._wallWidthSizePolygon = 120;
    ASSERT_TRUE(generator->UpdateBoxes());
    GameObject* drone = GameObject::Create("Drone");
    auto* body = drone->AddComponent<Rigidbody>();
    // Without gravity the drone stays at the height it is put at, well within the wall's span,
    // while the frames run.
    body->SetUseGravity(false);
    drone->AddComponent<SphereCollider>()->SetRadius(0.1f);
    // Wall_01 spans the length at half the width, on the -Z side.
    auto* wall = generator->GetTransform()->Children()[1]->GetGameObject()->GetComponent<MapBoundsCollider>();
    // The default width of 300 put the inner face at z = -150, and with a thickness of 1 this
    // point was the middle of the wall. The old place is tried before the new one, so a contact
    // there cannot be mistaken for the later, expected one.
    body->SetPosition({0, 50, -150.5f});
    Frames(3, 0.02f);
    EXPECT_FALSE(wall->DroneInside()) << "nothing is left where the wall stood";
    // The width of 120 puts the inner face at z = -60 and the outer one at -61, so the sphere of
    // radius 0.1 lies wholly inside the wall. The frames let the physics step before the flag is
    // read.
    body->SetPosition({0, 50, -60.5f});
    Frames(3, 0.02f);
    EXPECT_TRUE(wall->DroneInside());
}

TEST(MapBoundsGenerator, ResetBuildsTheSameKindAgainFromTheConstructionValuesWithAFlatRoofAndFloor) {
    Engine engine;
    MapBoundsData construction;
    // Reset does not return to the plain defaults: it leaves both thicknesses at 0, so the
    // reference data has to be changed in the same way.
    construction._roofThickness = 0;
    construction._floorThickness = 0;
    const struct {
        const char* what;
        bool built, regularPolygon;
    } cases[] = {{"polygon", true, true}, {"rectangle", true, false}, {"nothing built", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MapBoundsGenerator* generator = NewGenerator("Bounds");
        // A reference held across Reset, so the checks below read the values that Reset wrote into
        // the generator's own data.
        MapBoundsData& data = generator->Data();
        data._allowedDistance = 20;
        data._maxCamDistortionDistance = 6;
        data._wallHeight = 90;
        data._wallThickness = 2;
        data._hasRoof = false;
        data._wallCountRegPolygon = 12;
        data._inRadius = 60;
        data._wallWidthSizePolygon = 120;
        data._wallLengthSizePolygon = 80;
        data._roofThickness = 5;
        // In the unbuilt case the edits stay in the data with no boxes standing, and Reset must
        // put the values back without building anything.
        if (c.built) {
            ASSERT_TRUE(Generate(*generator, c.regularPolygon));
        }
        generator->Reset();
        EXPECT_EQ(data._boundsPresent, c.built);
        EXPECT_EQ(data._isRegPolygon, c.built && c.regularPolygon);
        EXPECT_EQ(data._isPolygon, c.built && !c.regularPolygon);
        if (c.built) {
            MapBoundsGenerator* fresh = FreshBuild(construction, c.regularPolygon);
            ExpectSameBoxes(*generator, *fresh);
            ExpectSameMeasures(data, fresh->Data());
            // Index 4 shows that the wall count and the roof both came back: the edited polygon
            // had 12 walls and no roof, the edited rectangle had its floor here.
            EXPECT_EQ(generator->GetTransform()->Children()[4]->GetGameObject()->Name(), "Roof");
            EXPECT_EQ(data._roofSize.y, 0);
            DestroyImmediate(fresh->GetGameObject());
        } else {
            EXPECT_TRUE(generator->GetTransform()->Children().empty());
        }
        // None of the edits outlives the reset: the camera distances are the construction ones, and either
        // kind built next stands exactly where a build from the construction values puts it.
        EXPECT_EQ(data._allowedDistance, construction._allowedDistance);
        EXPECT_EQ(data._maxCamDistortionDistance, construction._maxCamDistortionDistance);
        // Building both kinds brings out edits the first build never used, such as the rectangle's
        // width after a polygon was reset. The second build replaces the boxes of the first.
        for (bool regularPolygon : {true, false}) {
            SCOPED_TRACE(regularPolygon ? "built as a polygon next" : "built as a rectangle next");
            ASSERT_TRUE(Generate(*generator, regularPolygon));
            MapBoundsGenerator* fresh = FreshBuild(construction, regularPolygon);
            ExpectSameBoxes(*generator, *fresh);
            DestroyImmediate(fresh->GetGameObject());
        }
        DestroyImmediate(generator->GetGameObject());
    }
}

TEST(MapBoundsGenerator, RemovingDestroysEveryBoxAtOnceAndLeavesNothingToUpdate) {
    Engine engine;
    MapBoundsGenerator* generator = NewGenerator("Bounds");
    ASSERT_TRUE(generator->GenerateRegularPolygon());
    const std::vector<Ref<GameObject>> boxes = Boxes(*generator);
    // Four walls, the roof and the floor.
    ASSERT_EQ(boxes.size(), 6u);
    generator->Remove();
    // No frame has run since Remove, so a destruction put off to the end of the frame would fail
    // here.
    for (const Ref<GameObject>& box : boxes) EXPECT_FALSE(box) << "gone before the frame ends";
    EXPECT_TRUE(generator->GetTransform()->Children().empty());
    const MapBoundsData& data = generator->Data();
    EXPECT_FALSE(data._boundsPresent || data._isPolygon || data._isRegPolygon);
    generator->Data()._wallHeight = 80;
    // Having nothing to update counts as success; false is kept for data that is refused.
    EXPECT_TRUE(generator->UpdateBoxes());
    EXPECT_TRUE(generator->GetTransform()->Children().empty()) << "an edit builds nothing that was removed";
}

// Data that would make infinite, inside-out or flat walls is turned away by a build and by an edit alike, and
// what stands stays as it was.
TEST(MapBoundsGenerator, DataThatCannotMakeBoundsIsRefusedWithALogLineAndLeavesTheBoxesAlone) {
    Engine engine;
    // NaN needs its own case because it slips past a check written as "not above 0 if x <= 0":
    // that comparison is false for NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        // Doubles as the text expected in the log, number included, so rewording a label or the
        // builder's message breaks the match.
        const char* what;
        bool regularPolygon;
        Edit edit;
    } cases[] = {
        {"at least 3 walls, not 2", true, [](MapBoundsData& d) { d._wallCountRegPolygon = 2; }},
        {"at least 3 walls, not 0", true, [](MapBoundsData& d) { d._wallCountRegPolygon = 0; }},
        {"at least 3 walls, not -1", true, [](MapBoundsData& d) { d._wallCountRegPolygon = -1; }},
        {"the in-radius must be above 0, not 0", true, [](MapBoundsData& d) { d._inRadius = 0; }},
        {"the in-radius must be above 0, not nan", true, [nan](MapBoundsData& d) { d._inRadius = nan; }},
        {"the wall height must be above 0, not 0", true, [](MapBoundsData& d) { d._wallHeight = 0; }},
        {"at least 1 wall, not 0", false, [](MapBoundsData& d) { d._wallCountPolygon = 0; }},
        {"the rectangle's width must be above 0, not -5", false,
         [](MapBoundsData& d) { d._wallWidthSizePolygon = -5; }},
        {"the rectangle's length must be above 0, not 0", false,
         [](MapBoundsData& d) { d._wallLengthSizePolygon = 0; }},
        {"the wall thickness must be above 0, not -1", false,
         [](MapBoundsData& d) { d._wallThickness = -1; }},
        {"the roof thickness must not be below 0, not -1", false,
         [](MapBoundsData& d) { d._roofThickness = -1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MapBoundsGenerator* generator = NewGenerator("Bounds");
        ASSERT_TRUE(Generate(*generator, c.regularPolygon));
        const std::vector<Ref<GameObject>> boxes = Boxes(*generator);
        // A copy, taken before the edit, so the measures of the valid build remain at hand to
        // compare with.
        const MapBoundsData built = generator->Data();
        c.edit(generator->Data());
        // Starts after the valid build, so the captured lines come from the two refusals that
        // follow. Their order fixes which line is which: the build's first, the update's second.
        LogCapture log;
        EXPECT_FALSE(Generate(*generator, c.regularPolygon));
        EXPECT_FALSE(generator->UpdateBoxes());
        // Fatal, because the checks below index the first two lines.
        ASSERT_EQ(log.Count(LogLevel::ERROR), 2);
        EXPECT_NE(log.Lines[0].Text.find(c.what), std::string::npos) << log.Lines[0].Text;
        EXPECT_NE(log.Lines[0].Text.find("nothing was built"), std::string::npos) << log.Lines[0].Text;
        EXPECT_NE(log.Lines[1].Text.find("left as they were"), std::string::npos) << log.Lines[1].Text;
        EXPECT_TRUE(Boxes(*generator) == boxes) << "the same boxes still stand";
        // Compares the derived measures and not the edited input, so it proves that a refusal
        // comes before anything is worked out and written back.
        ExpectSameMeasures(generator->Data(), built);
        EXPECT_TRUE(generator->Data()._boundsPresent);
        DestroyImmediate(generator->GetGameObject());
    }
    // A thickness that is not built is not checked.
    MapBoundsGenerator* generator = NewGenerator("Bounds");
    // The same -1 was refused above while the roof was wanted. Without a roof it is ignored, and
    // four walls and the floor make the 5 boxes.
    generator->Data()._hasRoof = false;
    generator->Data()._roofThickness = -1;
    EXPECT_TRUE(generator->GenerateRectangle());
    EXPECT_EQ(generator->GetTransform()->Children().size(), 5u);
}

}  // namespace
}  // namespace nimbrel::testing
