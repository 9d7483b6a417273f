// Assembling the drone from its part templates and files, and refusing bad data without crashing.
#include <gmock/gmock.h>

#include "content/Layers.h"
#include "drone/DroneFixture.h"
#include "drone/assembly/FrameModule.h"
#include "drone/camera/CameraModule.h"
#include "drone/electronics/Battery.h"
#include "drone/electronics/FlightController.h"
#include "drone/electronics/Motor.h"
#include "drone/electronics/Sensors.h"
#include "drone/electronics/SimpleParts.h"
#include "drone/electronics/SpeedController.h"
#include "support/LogCapture.h"

namespace nimbrel::testing {
namespace {

class AssemblyTest : public DroneTest {
protected:
    void SetUp() override {
        DroneTest::SetUp();
        // The fixture is the key of this subscription, so TearDown can remove its handler without
        // holding a separate token.
        RealDroneAssembler::OnAssembleFinished.Add(this, [this](RealDronePhysic* p) {
            ++_finished;
            _announced = p;
        });
    }
    void TearDown() override {
        // The event is static and the handler captures this fixture, so a handler left behind
        // would write into a destroyed object when a later test assembles a drone.
        RealDroneAssembler::OnAssembleFinished.Remove(this);
        DroneTest::TearDown();
    }
    int _finished = 0;
    RealDronePhysic* _announced = nullptr;
};

TEST_F(AssemblyTest, StagedStartRunsAcrossTwoFrames) {
    // Without assembly Spawn returns before any frame has run, which lets the two start stages be
    // observed one at a time.
    Drone d = Spawn({0, 2, 0}, DroneFlightMode::ACRO, false);
    ASSERT_NE(d.Physic, nullptr);
    ASSERT_NE(d.Body, nullptr);
    ASSERT_EQ(d.Assembler->Modules().size(), 17u);
    EXPECT_FALSE(d.Physic->Assembled);
    EXPECT_EQ(_finished, 0);
    EXPECT_TRUE(d.Root->CompareTag("Player"));

    Transform* bell = d.Assembler->Motors()[0]->Find("Propeller");
    ASSERT_NE(bell, nullptr);
    // Overwriting the layer first proves that the start stage assigns it; a value already present
    // in the template could not make the check below pass.
    bell->GetGameObject()->SetLayer(0);
    Steps(1);  // end of the creation frame: every part's start stage
    EXPECT_EQ(bell->GetGameObject()->Layer(), Layers::DRONE_BODY)
        << "a part's direct child joins the drone body";
    EXPECT_FALSE(d.Physic->Assembled);
    EXPECT_EQ(_finished, 0);

    Steps(1);  // end of the following frame: flight model start, mass, announcement
    EXPECT_TRUE(d.Physic->Assembled);
    EXPECT_EQ(_finished, 1);
    EXPECT_EQ(_announced, d.Physic);
    // Further frames must not announce the same assembly again.
    Steps(3);
    EXPECT_EQ(_finished, 1);
}

TEST_F(AssemblyTest, ModulesAndPartsComeInTheFixedOrder) {
    Drone d = Spawn({0, 2, 0});
    const auto& m = d.Assembler->Modules();
    ASSERT_EQ(m.size(), 17u);
    // Other code may rely on these positions, so they are checked by index: frame at 0, speed
    // controllers at 1 to 4, motors at 13 to 16. Slots 8 and 10 are covered here by the total
    // count alone.
    EXPECT_NE(dynamic_cast<FrameModule*>(m[0]), nullptr);
    for (int i = 1; i <= 4; ++i) EXPECT_NE(dynamic_cast<ElectronicSpeedControlModule*>(m[i]), nullptr) << i;
    EXPECT_NE(dynamic_cast<CameraModule*>(m[5]), nullptr);
    EXPECT_NE(dynamic_cast<AntenaModule*>(m[6]), nullptr);
    EXPECT_NE(dynamic_cast<BatteryModule*>(m[7]), nullptr);
    EXPECT_NE(dynamic_cast<RadioReceiverModule*>(m[9]), nullptr);
    EXPECT_NE(dynamic_cast<GyroscopeSensor*>(m[11]), nullptr);
    EXPECT_NE(dynamic_cast<AccelerometerSensor*>(m[12]), nullptr);
    // Motors 0 rear right, 1 front right, 2 rear left, 3 front left; front right and rear left spin the other
    // way.
    const bool counterClock[] = {false, true, true, false};
    // Expected signs in the root's local space, where +X is right and +Z is front. Motor 1, front
    // right, therefore has 1 and 1.
    const float x[] = {1, 1, -1, -1}, z[] = {-1, 1, -1, 1};
    for (int i = 0; i < 4; ++i) {
        auto* motor = dynamic_cast<MotorModule*>(m[13 + i]);
        ASSERT_NE(motor, nullptr);
        EXPECT_EQ(motor->CounterClock, counterClock[i]) << i;
        Vector3 local = d.Root->GetTransform()->InverseTransformPoint(motor->GetTransform()->Position());
        // Multiplying by the expected sign turns both sides into one test: a z of -0.08 on motor 0
        // times -1 gives 0.08, which passes, while a motor on the wrong side gives a negative
        // product.
        EXPECT_GT(local.x * x[i], 0.0f) << i;
        EXPECT_GT(local.z * z[i], 0.0f) << i;
    }
    // The body collider hangs two levels below the root, where the gates look for the drone.
    Transform* body = d.Assembler->Frame()->Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Parent()->Parent(), d.Root->GetTransform());
    // The extra camera keeps its template pose whatever the frame file says.
    auto* frame = dynamic_cast<FrameModule*>(m[0]);
    EXPECT_EQ(frame->ExtraCameraPosition->LocalPosition(), Vector3(0.0f, 0.045f, 0.04f));
    EXPECT_EQ(frame->RearRightMotorPosition->LocalPosition(), Vector3(0.08f, 0.0f, -0.08f));
}

TEST_F(AssemblyTest, MassIsThePartsSumUnlessTheProfileSetsOne) {
    Drone d = Spawn({0, 2, 0});
    float grams = 0;
    for (Module* module : d.Assembler->Modules()) grams += module->Weight;
    EXPECT_NEAR(d.Body->Mass(), grams / 1000.0f, 1e-6f);
    // The comparison with the sum would still hold if a part file lost its weight, so the total is
    // also kept between 550 g and 700 g.
    EXPECT_GE(d.Body->Mass(), 0.55f);
    EXPECT_LE(d.Body->Mass(), 0.70f);

    std::string profile = ReadDataFile("PhysicProfiles/Default.json");
    const std::string key = "\"Weight\": 0.0";
    // The text must match the profile character for character. Stopping here also keeps replace()
    // from being called with npos, which would throw.
    ASSERT_NE(profile.find(key), std::string::npos);
    profile.replace(profile.find(key), key.size(), "\"Weight\": 600");
    WriteDataFile("PhysicProfiles/Default.json", profile);
    // The profile is edited before this spawn and the first drone stays in place, hence the 3 m
    // offset. The profile's 600 g replaces the sum of the parts and becomes 0.6 kg.
    Drone heavy = Spawn({3, 2, 0});
    EXPECT_FLOAT_EQ(heavy.Body->Mass(), 0.6f);
}

// One way to spoil the data. File is relative to the data root, and an empty one leaves the data
// untouched. Text replaces the whole content, or deletes the file when null. Logged is a fragment
// that some log message must contain, and Case names the test.
struct BadData {
    const char* Case;
    const char* File;
    const char* Text;
    const char* Logged;
};

class AssemblyRefusesBadData : public AssemblyTest, public ::testing::WithParamInterface<BadData> {};

TEST_P(AssemblyRefusesBadData, LeavesAnInertDroneAndSaysWhy) {
    const BadData& bad = GetParam();
    if (bad.File[0]) {
        if (bad.Text)
            WriteDataFile(bad.File, bad.Text);
        else
            std::filesystem::remove(std::filesystem::path(DataRoot()) / bad.File);
    }
    // Must exist before Spawn, because assembly begins there and its errors would otherwise go
    // unrecorded.
    LogCapture log;
    Drone d = Spawn({0, 2, 0});
    // These frames go beyond the normal start, so a late announcement would be caught as well.
    Steps(3);
    EXPECT_EQ(_finished, 0);
    EXPECT_TRUE(d.Root != nullptr);
    // Both outcomes count as inert: no flight model on the root, or one that has not become
    // assembled.
    EXPECT_TRUE(!d.Physic || !d.Physic->Assembled);
    EXPECT_TRUE(d.Assembler->AssemblyFailed());
    EXPECT_TRUE(log.Contains(bad.Logged)) << bad.Case;
    EXPECT_GE(log.Count(LogLevel::ERROR), 1);
}

const char* const ASSEMBLY = "Parts/Assembler/Default5inch.json";

// Each row changes one file in the test's private copy, so rows cannot affect each other. The name
// file is taken literally, so even a trailing newline is refused. The letter case row asks for
// frame5inch while the file is Frame5inch, and it must fail even where the file system ignores
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssemblyRefusesBadData,
    ::testing::Values(
        BadData{"trailing newline", "QuadAssembler.txt", "Default5inch\n", "Invalid part file name"},
        BadData{"escaping name", "QuadAssembler.txt", "../Default5inch", "Invalid part file name"},
        BadData{"missing name file", "QuadAssembler.txt", nullptr, "not found"},
        BadData{"missing assembler", ASSEMBLY, nullptr, "not found"},
        BadData{"malformed assembler", ASSEMBLY, "{\"FrameName\": ", "not a valid JSON record"},
        BadData{"letter case", ASSEMBLY,
                R"({"PidProfileName":"Default","PhysicsProfileName":"Default","PropDataName":"Default",
                    "FrameName":"frame5inch","MotorName":"Motor2306","EscName":"Esc35A","CameraName":"FpvCamera",
                    "AntenaName":"Antenna","BatteryName":"Battery4S1500","ReceiverName":"Receiver",
                    "FlightControllerName":"FlightController","GyroscopeName":"Gyroscope",
                    "AccelerometerName":"Accelerometer","ExtraCameraName":"ExtraCamera"})",
                "Frame 'frame5inch' not found"},
        BadData{"escaping profile", ASSEMBLY,
                R"({"PidProfileName":"../../etc/x","PhysicsProfileName":"Default","PropDataName":"Default"})",
                "Invalid part file name"},
        BadData{"missing motor file", "Parts/Motor/Motor2306.json", nullptr, "Motor file"},
        BadData{"malformed frame file", "Parts/Frame/Frame5inch.json", "[1, 2", "Frame file"},
        BadData{"missing physics profile", "PhysicProfiles/Default.json", nullptr, "Physics profile"},
        BadData{"missing PID profile", "PIDs (Mobile)/Default.json", nullptr, "PID profile"},
        BadData{"missing prop data", "PropData/Default.json", nullptr, "Prop data"}),
    [](const auto& info) {
        std::string name = info.param.Case;
        // Test names may hold only letters, digits and underscores, so "trailing newline" becomes
        // "trailing_newline". Cases must still differ after this, as duplicate names are rejected.
        // The cast matters because isalnum is undefined for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Tearing down and building again gives a fresh, complete drone and a second announcement.
TEST_F(AssemblyTest, DisassembleBuildsTheDroneAgain) {
    Drone d = Spawn({0, 2, 0});
    ASSERT_EQ(_finished, 1);
    d.Assembler->Dissassemble();
    // Four frames leave room for the two-frame start of the rebuilt drone.
    Steps(4);
    EXPECT_EQ(_finished, 2);
    ASSERT_NE(_announced, nullptr);
    // d.Physic was read before the teardown, so the component is fetched from the root again.
    EXPECT_EQ(d.Root->GetComponent<RealDronePhysic>(), _announced);
    EXPECT_TRUE(_announced->Assembled);
    // Exact counts here and for the children below also catch old parts that were left beside the
    // new ones.
    EXPECT_EQ(d.Assembler->Modules().size(), 17u);
    EXPECT_EQ(d.Root->GetTransform()->ChildCount(), 4)
        << "one frame, one centre of mass, one wind object and the template's manoeuvre noise";
}

// A name that ends in the extension names the same file as the bare name.
TEST_F(AssemblyTest, AssemblyNameMayCarryTheJsonExtension) {
    WriteDataFile("QuadAssembler.txt", "Default5inch.json");
    Drone d = Spawn({0, 2, 0});
    EXPECT_TRUE(d.Physic && d.Physic->Assembled);
    EXPECT_EQ(_finished, 1);
}

}  // namespace
}  // namespace nimbrel::testing
