// The authoring tools on a private copy of the package: exports that read back, files that are kept, names
// from data that are refused, the records logged for pasting, and the orbit camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/NimbrelPaths.h"
#include "drone/DroneFixture.h"
#include "drone/authoring/CameraMovement.h"
#include "drone/authoring/DirectoryNPaths.h"
#include "drone/authoring/ImageSnapperForAssembly.h"
#include "drone/authoring/MotorData.h"
#include "drone/authoring/ProfileToJson.h"
#include "drone/authoring/PropDrag.h"
#include "drone/profiles/PIDSettings.h"
#include "drone/profiles/ProfileFiles.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/io/AppPaths.h"
#include "engine/scene/GameObject.h"

namespace nimbrel::testing {
namespace {

namespace fs = std::filesystem;

// Points the authoring tools at the fixture's data copy, so they write where the simulator's
// loaders read, and supplies shipped records as starting points.
class AuthoringToolsTest : public DroneTest {
protected:
    void SetUp() override {
        DroneTest::SetUp();
        // The authored package is this test's data copy.
        SetApplicationDataPathOverride((fs::path(DataRoot()).parent_path() / "Application").string());
        // If the two roots differed, the tools would write somewhere else than the tests look, so
        // the test stops here.
        ASSERT_EQ(DirectoryNPaths::Root(), DataRoot());
    }
    void TearDown() override {
        // Clears the global override while the fixture's data still exists, so no later test
        // inherits the path.
        SetApplicationDataPathOverride("");
        DroneTest::TearDown();
    }
    template <class Tool>
    Tool* Make() {
        // Each call makes a new object, so a writing and a reading tool share nothing but the file
        // on disk.
        return GameObject::Create("Authoring")->AddComponent<Tool>();
    }
    MotorProfileJSON ShippedMotor() const {
        MotorProfileJSON motor;
        // A failed parse is recorded, but the record is returned anyway and the test goes on.
        EXPECT_TRUE(FromJson(ReadDataFile("Parts/Motor/Motor2306.json"), motor));
        return motor;
    }
    PropDragClass ShippedPropDrag() const {
        PropDragClass drag;
        EXPECT_TRUE(FromJson(ReadDataFile("PropData/Default.json"), drag));
        return drag;
    }
};

TEST_F(AuthoringToolsTest, PathsFollowTheAuthoredPackage) {
    EXPECT_EQ(DirectoryNPaths::DefaultQuadAssembledPath(), DataRoot() + "/QuadAssembler.txt");
    EXPECT_EQ(DirectoryNPaths::DefaultQuadAssembled(), "Default5inch");
    EXPECT_EQ(DirectoryNPaths::DefaultAssemblyTextFile(), DataRoot() + "/Parts/Assembler/Default5inch.json");
    EXPECT_EQ(DirectoryNPaths::QuadAssembledIcons(), DataRoot() + "/Parts/Assembler/icons");
    // The size passed in, 1 by 2, does not show up in the file name.
    EXPECT_EQ(ImageSnapperForAssembly::ScreenShotName(1, 2),
              DataRoot() + "/Parts/Assembler/icons/Default5inch_icon.png");
}

TEST_F(AuthoringToolsTest, EachExportWritesARecordThatReadsBackEqual) {
    // Starts from a shipped record and changes a few fields, so a reader that merely kept its
    // defaults would not compare equal.
    MotorProfileJSON motor = ShippedMotor();
    motor.Name = "Motor 2207";
    // Like the other changed numbers, 1950.5 is exact in binary, so equality after the trip
    // through text is a fair demand.
    motor.KV = 1950.5f;
    motor.CurveRPMThrust.AddKey(40000.0f, 1234.25f);
    PropDragClass drag = ShippedPropDrag();
    drag.AnimCurve.AddKey(30000.0f, 0.125f);

    auto* motorTool = Make<MotorData>();
    // The file is named after MotorName; the record's own Name, "Motor 2207" with a space, is
    // independent of it.
    motorTool->MotorName = "Motor2207";
    motorTool->Profile() = motor;
    ASSERT_TRUE(motorTool->CreateProfile());
    EXPECT_EQ(motorTool->SavePath, DataRoot() + "/Parts/Motor/Motor2207.json");
    auto* motorReader = Make<MotorData>();
    motorReader->MotorName = "Motor2207";
    ASSERT_TRUE(motorReader->LoadProfile());
    EXPECT_TRUE(RecordsEqual(motorReader->Profile(), motor));
    // Compact, as pasted into part files, and readable by the simulator's own loader.
    EXPECT_EQ(ReadDataFile("Parts/Motor/Motor2207.json").find('\n'), std::string::npos);
    // Loads the same file by the simulator's path and loader, to show that the authoring side and
    // the flying side agree on folder and format.
    MotorProfileJSON asFlown;
    EXPECT_TRUE(LoadRecordFile("test", "Motor", NimbrelPaths::GetMotorProfileFilePath("Motor2207"), asFlown));
    EXPECT_TRUE(RecordsEqual(asFlown, motor));

    auto* dragTool = Make<PropDrag>();
    dragTool->PropDragProfileName = "Heavy";
    dragTool->Profile() = drag;
    ASSERT_TRUE(dragTool->CreateProfile());
    EXPECT_EQ(dragTool->SavePath, DataRoot() + "/PropData/Heavy.json");
    auto* dragReader = Make<PropDrag>();
    dragReader->PropDragProfileName = "Heavy";
    ASSERT_TRUE(dragReader->LoadProfile());
    EXPECT_TRUE(RecordsEqual(dragReader->Profile(), drag));

    PIDSettingsJSON pids;
    // Read from the mobile folder but exported to "PIDs", so the export cannot pass by finding its
    // own source file.
    ASSERT_TRUE(PIDSettingsJSON::ReadFile(DataRoot() + "/PIDs (Mobile)/Default.json", pids));
    pids.Acro.Roll.P = 0.625f;
    PIDSettingsProfile profile;
    profile.CopyFromOriginal(pids);
    const std::string written = profile.ExportToJson(DirectoryNPaths::Root());
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(fs::path(written).parent_path(), fs::path(DataRoot()) / "PIDs");
    PIDSettingsJSON back;
    ASSERT_TRUE(PIDSettingsJSON::ReadFile(written, back));
    EXPECT_TRUE(RecordsEqual(back, pids));
}

TEST_F(AuthoringToolsTest, AnExistingFileIsKeptUnlessReplacingIsAsked) {
    struct Case {
        const char* file;
        // Makes a fresh tool, tries to write the existing file and returns what CreateProfile
        // reports.
        std::function<bool(bool replace)> write;
    };
    const Case cases[] = {
        {"Parts/Motor/Motor2306.json",
         [this](bool replace) {
             auto* tool = Make<MotorData>();
             tool->MotorName = "Motor2306";
             tool->ReplaceExisting = replace;
             // Makes the record differ from the shipped one, so a successful replacement changes
             // the file's contents.
             tool->Profile().Name = "Overwritten";
             return tool->CreateProfile();
         }},
        {"PropData/Default.json",
         [this](bool replace) {
             auto* tool = Make<PropDrag>();
             tool->PropDragProfileName = "Default";
             tool->ReplaceExisting = replace;
             return tool->CreateProfile();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string before = ReadDataFile(c.file);
        LogCapture log;
        // The refusal is tried first, while the file still has its original contents to compare
        // with.
        EXPECT_FALSE(c.write(false));
        EXPECT_TRUE(log.Contains("exists already and is kept"));
        EXPECT_EQ(ReadDataFile(c.file), before);
        EXPECT_TRUE(c.write(true));
        EXPECT_NE(ReadDataFile(c.file), before);
    }
    // No temporary file is left beside them.
    for (const char* folder : {"Parts/Motor", "PropData"})
        for (const auto& entry : fs::directory_iterator(fs::path(DataRoot()) / folder))
            EXPECT_EQ(entry.path().extension(), ".json") << entry.path();
}

TEST_F(AuthoringToolsTest, HostileNamesAreRefusedAndNothingIsWrittenOutside) {
    const fs::path outside = fs::path(DataRoot()).parent_path();
    // Covers climbing out directly and from within a longer name, the bare dot names, an empty
    // name, a control character and a backslash.
    for (const char* name : {"../../Escaped", "Parts/../../Escaped", "..", ".", "", "Motor\n", "a\\b"}) {
        // Prints the name with quotes and escapes, so the newline and the empty name stay readable
        // in a failure message.
        SCOPED_TRACE(::testing::PrintToString(std::string(name)));
        LogCapture log;
        auto* motor = Make<MotorData>();
        motor->MotorName = name;
        EXPECT_FALSE(motor->CreateProfile());
        // Loading checks the name as well, so a bad one cannot be used to read outside the folder
        // either.
        EXPECT_FALSE(motor->LoadProfile());
        auto* drag = Make<PropDrag>();
        drag->PropDragProfileName = name;
        EXPECT_FALSE(drag->CreateProfile());
        EXPECT_TRUE(log.Contains("is not a valid file name"));
        // The assembly name comes from a file too.
        WriteDataFile("QuadAssembler.txt", name);
        // An empty result stands for a refused name; callers have to test for it before using the
        // path.
        EXPECT_EQ(DirectoryNPaths::DefaultAssemblyTextFile(), "");
        EXPECT_EQ(ImageSnapperForAssembly::ScreenShotName(640, 480), "");
    }
    // From the PropData folder, "../../Escaped" would end up right here, next to the data root.
    EXPECT_FALSE(fs::exists(outside / "Escaped.json"));
    EXPECT_FALSE(fs::exists(outside.parent_path() / "Escaped.json"));
    EXPECT_FALSE(fs::exists(outside / "Escaped_icon.png"));
}

TEST_F(AuthoringToolsTest, RecordsAreLoggedAsCompactJsonForPasting) {
    auto* tool = Make<ProfileToJson>();
    tool->CameraProfile.Name = "Nano";
    tool->CameraProfile.Weight = 4.5f;
    tool->JoystickProfile.AxisNameYaw = 3;
    tool->JoystickProfile.XboxController = true;
    tool->BatteryProfile.NumberOfCells = 6;
    // Capturing starts after the fields are set, so the matches below come from the three Debug
    // calls.
    LogCapture log;
    tool->DebugCameraProfile();
    tool->DebugJoystickProfile();
    tool->DebugBatteryProfile();
    // The camera record is matched whole, which also fixes its field order and the lack of spaces;
    // the others are matched by single fields.
    EXPECT_TRUE(log.Contains(R"({"Name":"Nano","Weight":4.5})"));
    EXPECT_TRUE(log.Contains(R"("AxisNameYaw":3)"));
    EXPECT_TRUE(log.Contains(R"("XboxController":true)"));
    EXPECT_TRUE(log.Contains(R"("NumberOfCells":6)"));

    // A motor file pasted in becomes the motor record.
    tool->MotorJSON = ReadDataFile("Parts/Motor/Motor2306.json");
    ASSERT_TRUE(tool->GenerateMotorProfile());
    // The tool's profile is compared through its MotorProfileJSON base, the part that the pasted
    // text fills.
    EXPECT_TRUE(RecordsEqual(static_cast<const MotorProfileJSON&>(tool->MotorProfile), ShippedMotor()));
    EXPECT_TRUE(log.Contains(ToJson(ShippedMotor())));
    // Garbage keeps what was there.
    tool->MotorJSON = "{\"KV\": \"fast\"";
    // The text lacks its closing brace and gives a word where KV needs a number. A failed parse
    // must leave the earlier motor record whole.
    EXPECT_FALSE(tool->GenerateMotorProfile());
    EXPECT_TRUE(RecordsEqual(static_cast<const MotorProfileJSON&>(tool->MotorProfile), ShippedMotor()));
}

TEST_F(AuthoringToolsTest, OrbitCameraCirclesItsPivotWhileTheRightButtonIsHeld) {
    GameObject* pivot = GameObject::Create("Pivot");
    pivot->GetTransform()->SetPosition({1.0f, 2.0f, 3.0f});
    GameObject* rig = GameObject::Create("Orbit");
    auto* orbit = rig->AddComponent<CameraMovement>();
    orbit->SetPivotPoint(pivot->GetTransform());
    // x is the pitch and y the heading, both in degrees; they are set directly to place the camera
    // without any mouse movement.
    orbit->mouseInput = {-20.0f, 90.0f};
    Frames(1);
    Transform* t = rig->GetTransform();
    // The camera sits half a unit from the pivot, along the z axis turned by pitch and heading.
    const Vector3 expected =
        Vector3(1.0f, 2.0f, 3.0f) + Quaternion::Euler(-20.0f, 90.0f, 0.0f) * Vector3(0.0f, 0.0f, 0.5f);
    EXPECT_NEAR((t->Position() - expected).Magnitude(), 0.0f, 1e-4f);
    // A dot product above 0.9999 means the view direction is within about 0.8 degrees of the
    // pivot.
    EXPECT_GT(Vector3::Dot(t->Forward(), (Vector3(1.0f, 2.0f, 3.0f) - t->Position()).Normalized()), 0.9999f);

    // Without the button the mouse does nothing.
    InputSystem& input = Input::System();
    // Gives the pointer a known starting place, so the next move is exactly 200 pixels to the
    // right.
    input.SimulateMouseMove({100.0f, 100.0f});
    Frames(1);
    input.SimulateMouseMove({300.0f, 100.0f});
    Frames(1);
    EXPECT_EQ(orbit->mouseInput.y, 90.0f);
    EXPECT_FALSE(Input::PointerLocked());

    // Held: 200 pixels right turn the heading back by 0.1 * 200 * 120 * dt; the pitch stops at its limits.
    input.SimulateMouseButton(MouseButton::RIGHT, true, {300.0f, 100.0f});
    // A frame with the button down and the pointer at rest, so the following frame sees just the
    // 200 pixel drag.
    Frames(1);
    input.SimulateMouseMove({500.0f, 100.0f});
    Frames(1);
    EXPECT_NEAR(orbit->mouseInput.y, 90.0f - 0.1f * 200.0f * 120.0f * FRAME, 1e-3f);
    EXPECT_TRUE(Input::PointerLocked());
    input.SimulateMouseMove({500.0f, -5000.0f});
    Frames(1);
    // Moving the pointer to lower y raises the pitch. The jump of 5100 pixels goes far past the
    // limit, so the pitch must stop exactly on it.
    EXPECT_EQ(orbit->mouseInput.x, CameraMovement::PITCH_MAX);
    input.SimulateMouseMove({500.0f, 5000.0f});
    Frames(1);
    EXPECT_EQ(orbit->mouseInput.x, CameraMovement::PITCH_MIN);
    // The distance to the pivot is still half a unit after turning and after hitting both limits.
    EXPECT_NEAR((t->Position() - pivot->GetTransform()->Position()).Magnitude(), 0.5f, 1e-4f);
    input.SimulateMouseButton(MouseButton::RIGHT, false, {500.0f, 5000.0f});
    Frames(1);
    // Releasing the button must free the pointer again by the next frame.
    EXPECT_FALSE(Input::PointerLocked());
}

}  // namespace
}  // namespace nimbrel::testing
