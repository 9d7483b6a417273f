// Ready-made calibrations: the shipped files for common controllers, and the rules by which a file is applied
// to a controller when it is plugged in.
#include <fstream>
#include <sstream>

#include "controls/ControlsFixture.h"
#include "controls/JoystickManager.h"
#include "controls/ReadyMadeCalibration.h"
#include "core/SettingsManager.h"
#include "engine/io/FileSystem.h"
#include "support/LogCapture.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/MessageWindowParams.h"

namespace nimbrel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path SHIPPED = fs::path(NIMBREL_SOURCE_DIR) / "data" / "SimData" / "Settings" / "Calibrations";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReadyMadeCalibrationTest : public ControlsTest {
protected:
    void SetUp() override {
        _root = std::make_unique<DataRoot>();
        calibrations = _root->Folder / "SimData" / "Settings" / "Calibrations";
        settingsFolder = _root->Folder / "SimData" / "Settings";
        fs::create_directories(calibrations);
        for (const auto& entry : fs::directory_iterator(SHIPPED)) fs::copy(entry.path(), calibrations);
        ControlsTest::SetUp();
        JoystickManager::OnJoystickCalibrationUpdated.Add(this, [this] { ++updates; });
    }
    void TearDown() override {
        JoystickManager::OnJoystickCalibrationUpdated.Remove(this);
        ControlsTest::TearDown();
        _root.reset();
    }
    // The managers as the menu scene has them, with the settings verified.
    void StartManagers() {
        settings = GameObject::Create("Settings Manager")->AddComponent<SettingsManager>();
        input = MakeInputManager();
        joystick = GameObject::Create("Joystick Manager")->AddComponent<JoystickManager>();
        joystick->SetTermPrecalibrated("User Display Notification/Precalibrated");
        windows = GameObject::Create("Message Windows")->AddComponent<MessageWindowManager>();
        settings->VerifyFiles();
        Frames(12);
        ASSERT_TRUE(settings->IsVerified());
        updates = 0;
    }
    void StopManagers() {
        for (Component* manager : std::initializer_list<Component*>{settings, input, joystick, windows})
            DestroyImmediate(manager->GetGameObject());
        Frames(1);
    }
    void WriteCalibration(const std::string& fileName, const std::string& text) {
        std::ofstream(calibrations / fileName, std::ios::binary) << text;
    }
    // The windows requested so far (the bare service queues them: it has no window to open).
    size_t Windows() {
        Frames(20);
        return windows->QueuedCount();
    }

    fs::path calibrations;
    fs::path settingsFolder;
    SettingsManager* settings = nullptr;
    InputManager* input = nullptr;
    JoystickManager* joystick = nullptr;
    MessageWindowManager* windows = nullptr;
    int updates = 0;

private:
    std::unique_ptr<DataRoot> _root;
};

// Every shipped file is a usable calibration named for its controller, and applies to exactly that
// controller as SDL and the engine name it, not to one whose name is merely close.
TEST_F(ReadyMadeCalibrationTest, ShippedFilesApplyToTheirControllerByExactNameOnly) {
    int shipped = 0;
    for (const auto& entry : fs::directory_iterator(SHIPPED)) {
        SCOPED_TRACE(entry.path().string());
        JoystickSettings js;
        ASSERT_TRUE(ReadyMadeCalibration::Read(entry.path().string(), js));
        EXPECT_EQ(js.JoystickName + ".json", entry.path().filename().string());
        // A gamepad calibration must be read as one (the throttle idles in the stick's lower half).
        EXPECT_EQ(js.IsRadioTransmitter, InputManager::IsRadioName(js.JoystickName));
        ++shipped;
    }
    EXPECT_GE(shipped, 3);

    StartManagers();
    struct Case {
        VirtualController::Description controller;
        const char* applies;  // the stored name afterwards, or empty when nothing applies
    };
    const Case cases[] = {
        {{.Name = "Xbox Series X Controller", .VendorId = 0x045E, .ProductId = 0x0B12, .AxisCount = 6},
         "Xbox Series X Controller - Microsoft Xbox Series X Controller"},
        {{.Name = "PS4 Controller", .VendorId = 0x054C, .ProductId = 0x09CC, .AxisCount = 6},
         "PS4 Controller - Sony PS4 Controller"},
        {{.Name = "PS5 Controller", .VendorId = 0x054C, .ProductId = 0x0CE6, .AxisCount = 6},
         "PS5 Controller - Sony PS5 Controller"},
        {{.Name = "FrSky Taranis Joystick", .VendorId = 0x0483, .ProductId = 0x5710, .AxisCount = 8},
         "FrSky Taranis Joystick - FrSky Taranis Joystick"},
        // Near names: another maker's id, other letter case, a longer product name.
        {{.Name = "PS4 Controller", .VendorId = 0x0F0D, .AxisCount = 6}, ""},
        {{.Name = "ps4 controller", .VendorId = 0x054C, .AxisCount = 6}, ""},
        {{.Name = "PS4 Controller 2", .VendorId = 0x054C, .AxisCount = 6}, ""},
        {{.Name = "Taranis Joystick", .VendorId = 0x0483, .AxisCount = 8}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller.Name);
        settings->JoystickSettings().FillWithEditorValues();
        joystick->CopyJoystickSettings();
        const size_t windowsBefore = windows->QueuedCount();
        updates = 0;
        VirtualController& pad = Plug(c.controller);
        Frames(2);
        const JoystickSettings& stored = settings->JoystickSettings();
        if (*c.applies) {
            EXPECT_EQ(stored.JoystickName, c.applies);
            EXPECT_TRUE(stored.IsCalibrated);
            EXPECT_EQ(updates, 1);
            EXPECT_EQ(Windows(), windowsBefore + 1);
            JoystickSettings onDisk;
            ASSERT_TRUE(FromJson(ReadFile(settingsFolder / "JoystickSettings.json"), onDisk));
            EXPECT_EQ(onDisk.JoystickName, c.applies);
        } else {
            EXPECT_FALSE(stored.IsCalibrated);
            EXPECT_EQ(Windows(), windowsBefore);
        }
        pad.Unplug();
        Frames(2);
    }
}

TEST_F(ReadyMadeCalibrationTest, AReadyMadeGamepadFliesWithoutCalibrating) {
    StartManagers();
    VirtualController& pad = Plug(
        {.Name = "PS5 Controller", .VendorId = 0x054C, .ProductId = 0x0CE6, .AxisCount = 6, .Gamepad = true});
    Frames(2);
    ASSERT_TRUE(settings->JoystickSettings().IsCalibrated);
    struct Row {
        float leftX, leftY, rightX, rightY;
        float yaw, throttle, roll, pitch;
    };
    // Up on a stick reads negative: full throttle and pitch forward.
    const Row rows[] = {
        {0, 0, 0, 0, 0, 1000, 0, 0},
        {1, -1, -1, -1, 500, 2000, -500, 500},
        {-1, 1, 1, 1, -500, 1000, 500, -500},
        {0, -0.5f, 0.5f, 0, 0, 1500, 250, 0},
    };
    for (const Row& r : rows) {
        pad.SetAxis(0, r.leftX);
        pad.SetAxis(1, r.leftY);
        pad.SetAxis(2, r.rightX);
        pad.SetAxis(3, r.rightY);
        Frames(2);
        EXPECT_NEAR(joystick->Yaw(), r.yaw, 0.5f);
        EXPECT_NEAR(joystick->Throttle(), r.throttle, 0.5f);
        EXPECT_NEAR(joystick->Roll(), r.roll, 0.5f);
        EXPECT_NEAR(joystick->Pitch(), r.pitch, 0.5f);
    }
}

// A ready-made file that cannot be saved as the pilot's calibration is not applied: the old calibration
// stays, in memory and on disk, and the pilot is told it was not saved instead of that it was applied.
TEST_F(ReadyMadeCalibrationTest, AReadyMadeCalibrationThatCannotBeSavedIsNotApplied) {
    StartManagers();
    JoystickSettings radio;
    radio.FillWithEditorValues();
    radio.JoystickName = "Radio - Radio";
    radio.IsCalibrated = true;
    radio.IndexThrottle = 2;
    settings->SetJoystickSettings(radio);
    ASSERT_TRUE(settings->UpdateJoystickSettingsJSONFile());
    joystick->CopyJoystickSettings();
    // A folder in the file's place: the save cannot replace it.
    const fs::path file = settingsFolder / "JoystickSettings.json";
    fs::remove(file);
    fs::create_directory(file);
    LogCapture log;
    Plug(
        {.Name = "PS5 Controller", .VendorId = 0x054C, .ProductId = 0x0CE6, .AxisCount = 6, .Gamepad = true});
    Frames(2);
    EXPECT_EQ(ToJson(settings->JoystickSettings()), ToJson(radio));
    // The working copy is the radio's calibration still (it carries no name).
    ASSERT_TRUE(joystick->WorkingJoystickSettings().has_value());
    EXPECT_TRUE(joystick->WorkingJoystickSettings()->IsCalibrated);
    EXPECT_EQ(joystick->WorkingJoystickSettings()->IndexThrottle, 2);
    EXPECT_EQ(updates, 0);
    ASSERT_EQ(Windows(), 1u);
    EXPECT_EQ(windows->Queued().front()->Message(), JoystickManager::TERM_CALIBRATION_NOT_SAVED);
    EXPECT_TRUE(log.Contains("could not be saved; the previous calibration is kept"));
    EXPECT_TRUE(fs::is_directory(file));
}

// The lookup at each refresh of the controller list: nothing for the controller the calibration belongs to,
// only the file named exactly for a new one, read and checked, and otherwise a fresh start with the old
// calibration kept beside the file.
TEST_F(ReadyMadeCalibrationTest, LookupKeepsChecksAndBacksUp) {
    const std::string padName = "Wireless Controller - Sony Wireless Controller";
    const std::string valid = ReadFile(SHIPPED / "PS4 Controller - Sony PS4 Controller.json");
    auto renamed = [&](const std::string& text, const std::string& name) {
        std::string out = text;
        out.replace(out.find("PS4 Controller - Sony PS4 Controller"), 36, name);
        return out;
    };
    // Usable calibrations for the pad in files that are not named exactly for it: never read, never applied.
    for (const char* near : {"A ", "B ", "Copy of "})
        WriteCalibration(near + padName + ".json", renamed(valid, padName));
    WriteCalibration(padName + ".txt", renamed(valid, padName));
    WriteCalibration(padName + " (2).json", renamed(valid, padName));
    // The file named for the pad, but made for another controller.
    WriteCalibration(padName + ".json", renamed(valid, padName + " (old)"));
    LogCapture log;
    StartManagers();

    // A radio calibrated on this machine.
    JoystickSettings radio;
    radio.FillWithEditorValues();
    radio.JoystickName = "Jumper T-Pro Joystick - Jumper T-Pro Joystick";
    radio.IsCalibrated = true;
    radio.Axis = {{1, -1, 1, 0}, {0, -1, 1, 0}, {2, -1, 1, 0}, {3, -1, 1, 0}};
    radio.IndexPitch = 1;
    radio.IndexRoll = 0;
    radio.IndexThrottle = 2;
    radio.IndexYaw = 3;
    settings->SetJoystickSettings(radio);
    settings->UpdateJoystickSettingsJSONFile();
    joystick->CopyJoystickSettings();
    const std::string radioFile = ReadFile(settingsFolder / "JoystickSettings.json");

    // Its own controller: nothing happens.
    VirtualController& own = Plug({.Name = "Jumper T-Pro Joystick", .AxisCount = 8});
    Frames(2);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(Windows(), 0u);
    EXPECT_EQ(ReadFile(settingsFolder / "JoystickSettings.json"), radioFile);
    own.Unplug();
    Frames(2);

    // Another controller: no usable file names it, so it starts uncalibrated; the radio's file is kept.
    // (With its product id the engine names it by its maker, as padName has it.)
    VirtualController& pad =
        Plug({.Name = "Wireless Controller", .VendorId = 0x054C, .ProductId = 0x09CC, .AxisCount = 6});
    Frames(2);
    ASSERT_EQ(input->PossibleInputs().at(0), padName);
    EXPECT_FALSE(settings->JoystickSettings().IsCalibrated);
    EXPECT_TRUE(settings->JoystickSettings().JoystickName.empty());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Windows(), 0u);
    EXPECT_TRUE(log.Contains(Str("'", (calibrations / (padName + ".json")).string(), "' is made for '",
                                 padName, " (old)'; skipped")));
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1) << "only the file named for the pad is read";
    const fs::path backup =
        settingsFolder / "JoystickSettings (Jumper T-Pro Joystick - Jumper T-Pro Joystick).json.backup";
    EXPECT_EQ(ReadFile(backup), radioFile);
    JoystickSettings reset;
    ASSERT_TRUE(FromJson(ReadFile(settingsFolder / "JoystickSettings.json"), reset));
    EXPECT_FALSE(reset.IsCalibrated);

    // A refresh with nothing to lose leaves the kept file alone.
    Plug({.Name = "Second Pad", .AxisCount = 4});
    Frames(2);
    EXPECT_EQ(ReadFile(backup), radioFile);
    pad.Unplug();
    Frames(2);
}

// Before, a ready-made file or the pilot's own file with a range of 1e-30 (or zero, denormal, negative) was
// applied and flew sticks of 5e32, files of any size were parsed whole, and a huge Axis array was applied and
// written back (30 MB). Now a ready-made file is skipped with its line, and the pilot's own file reads as
// uncalibrated (with a window when its ranges are refused) and is never kept at that size.
TEST_F(ReadyMadeCalibrationTest, HostileCalibrationsAreRefusedReadyMadeOrThePilotsOwn) {
    const std::string padName = "PS4 Controller - Sony PS4 Controller";
    JoystickSettings valid;
    ASSERT_TRUE(FromJson(ReadFile(SHIPPED / (padName + ".json")), valid));
    auto narrowed = [&](float minimum, float maximum) {
        JoystickSettings js = valid;
        js.Axis[0].ValueMinimum = minimum;
        js.Axis[0].ValueMaximum = maximum;
        js.Axis[0].RestingValue = 0;
        return ToJson(js, true);
    };
    auto axes = [&](size_t count) {
        JoystickSettings js = valid;
        for (size_t i = js.Axis.size(); i < count; ++i) js.Axis.push_back({static_cast<int>(i), -1, 1, 0});
        return ToJson(js, false);
    };
    const std::string less = "less than 0.02";
    struct Case {
        const char* name;
        std::string text;
        std::string readyMadeLine;  // ready-made: the reason it is skipped
        bool window;                // own file: refused with a window (else replaced as too large)
    } cases[] = {
        {"tiny range", narrowed(0, 1e-30f), less, true},
        {"zero range", narrowed(0, 0), less, true},
        {"denormal range", narrowed(-1e-40f, 1e-40f), less, true},
        {"just too narrow", narrowed(-0.0099f, 0.0099f), less, true},
        {"negative range", narrowed(0.5f, -0.5f), "does not hold its rest", true},
        {"more ranges than axes", axes(JoystickSettings::MAX_AXIS_ENTRIES + 1),
         Str(JoystickSettings::MAX_AXIS_ENTRIES + 1, " Axis entries, more than the 20"), true},
        {"over the size bound", ToJson(valid, true) + std::string(JoystickSettings::MAX_FILE_BYTES, ' '),
         "holds more than 65536 bytes; skipped", false},
        {"200,000 ranges", axes(200000), "holds more than 65536 bytes; skipped", false},
    };
    const fs::path own = settingsFolder / "JoystickSettings.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // As a ready-made file for the controller being plugged in.
            WriteCalibration(padName + ".json", c.text);
            fs::remove(own);
            LogCapture log;
            StartManagers();
            VirtualController& pad =
                Plug({.Name = "PS4 Controller", .VendorId = 0x054C, .ProductId = 0x09CC, .AxisCount = 6});
            Frames(2);
            EXPECT_FALSE(settings->JoystickSettings().IsCalibrated);
            EXPECT_TRUE(log.Contains(c.readyMadeLine)) << c.readyMadeLine;
            EXPECT_EQ(Windows(), 0u);
            EXPECT_LT(fs::file_size(own), JoystickSettings::MAX_FILE_BYTES);
            pad.Unplug();
            StopManagers();
        }
        {
            // As the pilot's own calibration, with that controller plugged in from the start.
            fs::remove(calibrations / (padName + ".json"));
            std::ofstream(own, std::ios::binary) << c.text;
            VirtualController& pad =
                Plug({.Name = "PS4 Controller", .VendorId = 0x054C, .ProductId = 0x09CC, .AxisCount = 6});
            LogCapture log;
            StartManagers();
            Frames(2);
            const JoystickSettings& stored = settings->JoystickSettings();
            EXPECT_FALSE(stored.IsCalibrated);
            EXPECT_LE(stored.Axis.size(), JoystickSettings::MAX_AXIS_ENTRIES);
            EXPECT_LT(fs::file_size(own), JoystickSettings::MAX_FILE_BYTES);
            EXPECT_EQ(Windows(), c.window ? 1u : 0u);
            EXPECT_TRUE(
                log.Contains(c.window ? "holds no usable calibration" : "holds more than 65536 bytes"));
            // The touch sticks fly, at rest.
            EXPECT_EQ(joystick->Throttle(), 1000.0f);
            pad.Unplug();
            StopManagers();
            fs::remove(Str(own.string(), ".corrupt"));
        }
    }
}

TEST_F(ReadyMadeCalibrationTest, BackupNamesStayInTheSettingsFolder) {
    const std::string file = "/data/SimData/Settings/JoystickSettings.json";
    const std::pair<std::string, std::string> cases[] = {
        {"Pad - Pad", "/data/SimData/Settings/JoystickSettings (Pad - Pad).json.backup"},
        {"../../etc/passwd", "/data/SimData/Settings/JoystickSettings (______etc_passwd).json.backup"},
        {"", "/data/SimData/Settings/JoystickSettings (unnamed controller).json.backup"},
        {"Caf\xC3\xA9/Pad", "/data/SimData/Settings/JoystickSettings (Caf___Pad).json.backup"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(ReadyMadeCalibration::BackupPath(file, name), expected);
    EXPECT_EQ(ReadyMadeCalibration::BackupPath(file, std::string(300, 'x')).size(),
              std::string("/data/SimData/Settings/JoystickSettings ().json.backup").size() + 80);
}

}  // namespace
}  // namespace nimbrel::testing
