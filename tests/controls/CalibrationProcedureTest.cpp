// The guided calibration, driven through SDL virtual controllers the way a pilot drives it from the
// calibration screen: pick the type, centre, move each stick, circle them, let go, flip the switches.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "controls/CalibrationPilot.h"
#include "controls/ControlsFixture.h"
#include "controls/JoystickManager.h"
#include "core/MenuUIManager.h"
#include "core/NimbrelPaths.h"
#include "core/SettingsManager.h"
#include "engine/scene/Engine.h"
#include "support/LogCapture.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/MessageWindowParams.h"

namespace nimbrel::testing {
namespace {

using Step = JoystickManager::CalibrationStep;

// Binary mode keeps the line endings as they are on disk. A file that cannot be opened gives an
// empty string, not a failure, so a before-and-after comparison also holds when the file is absent
// both times.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Records the procedure's events under short names while a scripted pilot moves a virtual
// controller. A test connects a pad, starts the calibration, drives it frame by frame and then
// compares the event list, the stored settings and the file on disk.
class CalibrationProcedureTest : public ControlsTest {
protected:
    void SetUp() override {
        // The data root comes first, so the persistent data path already points into the test's
        // own folder when the managers are created.
        _root = std::make_unique<DataRoot>();
        ControlsTest::SetUp();
        settings = GameObject::Create("Settings Manager")->AddComponent<SettingsManager>();
        input = MakeInputManager();
        joystick = GameObject::Create("Joystick Manager")->AddComponent<JoystickManager>();
        windows = GameObject::Create("Message Windows")->AddComponent<MessageWindowManager>();
        // These events are static members and outlive the fixture, so each listener added here has
        // to be removed in TearDown. The short names must differ from one another because they are
        // also the keys of the times map.
        const std::pair<Event<>*, const char*> hooks[] = {
            {&JoystickManager::OnJoystickCalibrationStarted, "started"},
            {&JoystickManager::OnJoystickTypePickBegun, "type"},
            {&JoystickManager::OnJoystickTypePickDone, "type done"},
            {&JoystickManager::OnJoystickCalibratioCenteringBegun, "centre"},
            {&JoystickManager::OnJoystickCalibratioCenteringDone, "centre done"},
            {&JoystickManager::OnJoystickCalibratioThrottleBegun, "throttle"},
            {&JoystickManager::OnJoystickCalibratioThrottleDone, "throttle done"},
            {&JoystickManager::OnJoystickCalibratioYawBegun, "yaw"},
            {&JoystickManager::OnJoystickCalibratioYawDone, "yaw done"},
            {&JoystickManager::OnJoystickCalibratioPitchBegun, "pitch"},
            {&JoystickManager::OnJoystickCalibratioPitchDone, "pitch done"},
            {&JoystickManager::OnJoystickCalibratioRollBegun, "roll"},
            {&JoystickManager::OnJoystickCalibratioRollDone, "roll done"},
            {&JoystickManager::OnJoystickCalibratio360Begun, "sweep"},
            {&JoystickManager::OnJoystickCalibratio360Done, "sweep done"},
            {&JoystickManager::OnJoystickCalibrationResetBegun, "reset"},
            {&JoystickManager::OnJoystickCalibrationResetDone, "reset done"},
            {&JoystickManager::OnJoystickCalibrationArmBegun, "arm"},
            {&JoystickManager::OnJoystickCalibrationArmDone, "arm done"},
            {&JoystickManager::OnJoystickCalibrationFlightModeBegun, "mode"},
            {&JoystickManager::OnJoystickCalibrationFlightModeDone, "mode done"},
            {&JoystickManager::OnJoystickCalibrationCompleted, "completed"},
            {&JoystickManager::OnJoystickCalibrationCanceled, "canceled"},
            {&JoystickManager::OnJoystickCalibrationUpdated, "updated"},
        };
        for (auto [event, name] : hooks) {
            // The handler owns its copy of the name, as it is called long after the loop variables
            // are gone.
            event->Add(this, [this, name = std::string(name)] {
                events.push_back(name);
                times[name] = Time::Elapsed();
            });
            _events.push_back(event);
        }
        // The tests start from verified settings only. The frames give the verification time to
        // finish, and a failed assertion here keeps the test body from running.
        settings->VerifyFiles();
        Frames(12);
        ASSERT_TRUE(settings->IsVerified());
    }
    void TearDown() override {
        // The listeners hold a pointer to this fixture, so they go before anything else is torn
        // down. The data root goes last: its destructor lifts the path override, which the
        // managers should still see while they are being destroyed.
        for (Event<>* event : _events) event->Remove(this);
        ControlsTest::TearDown();
        _root.reset();
    }

    std::filesystem::path JoystickFile() const {
        // The path override names the "files" folder inside the data root, while the settings land
        // beside that folder, under SimData.
        return _root->Folder / "SimData" / "Settings" / "JoystickSettings.json";
    }

    // One frame of the pilot following the procedure's current step.
    void PilotFrame(VirtualController& pad, const Script& s) {
        // The pad is moved before the frame runs, so that the frame reads what the pilot has just
        // done for the current step.
        _pilot.Drive(pad, *joystick, s);
        Frames(1);
    }
    void RunPilot(VirtualController& pad, const Script& s, int frameLimit = 2000) {
        // Stops when the run ends or when the limit is reached. Reaching the limit is not reported
        // here, so callers check IsCalibrationRunning themselves; otherwise a procedure that hangs
        // would look like one that finished.
        for (int i = 0; i < frameLimit && joystick->IsCalibrationRunning(); ++i) PilotFrame(pad, s);
    }
    // Plugged in, listed and reading from the next frame on, with its stored calibration settled.
    VirtualController& Connect(const VirtualController::Description& d) {
        // The returned reference stays valid while further controllers are plugged in, because the
        // fixture stores them through pointers. The event list is emptied at the end, so a test
        // sees only what its own steps raise; the recorded times are kept.
        VirtualController& pad = Plug(d);
        Frames(2);
        events.clear();
        return pad;
    }

    SettingsManager* settings = nullptr;
    InputManager* input = nullptr;
    JoystickManager* joystick = nullptr;
    MessageWindowManager* windows = nullptr;
    std::vector<std::string> events;
    // Holds the latest time of each event. A name raised twice in a run, as "centre" and "centre
    // done" are, keeps the time of its second occurrence.
    std::map<std::string, float> times;

private:
    std::unique_ptr<DataRoot> _root;
    std::vector<Event<>*> _events;
    CalibrationPilot _pilot;
};

// Runs the whole procedure once for each scripted controller, in the same engine. A later script
// therefore starts with the calibration of the earlier one still stored and has to replace it
// completely.
TEST_F(CalibrationProcedureTest, FullRunFindsEveryChannelAndTheSticksThenFlyFromIt) {
    for (const Script& s : CalibrationPilot::Scripts()) {
        SCOPED_TRACE(s.Name);
        VirtualController& pad = Connect(s.Controller);
        // Taken while this pad is the only one plugged in, so the first entry is its name as the
        // controller list shows it.
        const std::string name = input->PossibleInputs().at(0);
        joystick->StartJoystickCalibrationProcess();
        ASSERT_TRUE(joystick->IsCalibrationRunning());
        RunPilot(pad, s);
        ASSERT_FALSE(joystick->IsCalibrationRunning());

        // The complete list is compared, so a stray "updated" or "canceled" fails the test too.
        // Centring appears twice: before the first stick is sought, and again after the sweep,
        // when the sticks have been let go.
        const std::vector<std::string> expected = {
            "started",       "type",  "type done",  "centre", "centre done", "throttle",
            "throttle done", "yaw",   "yaw done",   "pitch",  "pitch done",  "roll",
            "roll done",     "sweep", "sweep done", "centre", "centre done", "reset",
            "reset done",    "arm",   "arm done",   "mode",   "mode done",   "completed"};
        EXPECT_EQ(events, expected);
        // The sweep and the rest last from their first frame on until their time is used up; a missing
        // switch is waited for its full 3 s.
        EXPECT_NEAR(times["sweep done"] - times["sweep"], 5.0f, 2.5f / 60);
        // By now "centre done" holds the time of the second centring, so this measures the rest
        // that follows the sweep. The tolerance of 2.5 / 60 is about 0.042 s, a few frames of
        // rounding.
        EXPECT_NEAR(times["centre done"] - times["sweep done"], 5.0f, 2.5f / 60);
        // A negative slot means that the script's controller has no such switch. The phase still
        // begins and ends with its events, and the run goes on without it.
        if (s.Reset.Slot < 0) {
            EXPECT_NEAR(times["reset done"] - times["reset"], 3.0f, 2.5f / 60);
        }

        const JoystickSettings& stored = settings->JoystickSettings();
        EXPECT_TRUE(stored.IsCalibrated);
        EXPECT_EQ(stored.IsRadioTransmitter, s.Type == JoystickManager::RADIO_TYPE_RADIO_TRANSMITTER);
        EXPECT_EQ(stored.JoystickName, name);
        // Pairs what the pilot did with what was stored: the slot must match, and a stick pushed
        // towards negative must be stored with direction -1, any other with 1.
        const std::pair<const Stick*, std::pair<int, int>> sticks[] = {
            {&s.Throttle, {stored.IndexThrottle, stored.InvertThrottle}},
            {&s.Yaw, {stored.IndexYaw, stored.InvertYaw}},
            {&s.Pitch, {stored.IndexPitch, stored.InvertPitch}},
            {&s.Roll, {stored.IndexRoll, stored.InvertRoll}}};
        for (auto [stick, found] : sticks) {
            EXPECT_EQ(found.first, stick->Slot);
            EXPECT_EQ(found.second, stick->Push < 0 ? -1 : 1) << "slot " << stick->Slot;
        }
        const std::pair<const Switch*, std::pair<int, int>> switches[] = {
            {&s.Reset, {stored.IndexReset, stored.InvertReset}},
            {&s.Arm, {stored.IndexArm, stored.InvertArm}},
            {&s.FlightMode, {stored.IndexFlightMode, stored.InvertFlightMode}}};
        // For a missing switch the stored index must equal the script's negative slot, so "not
        // found" is kept in the settings and does not end up as a real channel.
        for (auto [sw, found] : switches) {
            EXPECT_EQ(found.first, sw->Slot);
            EXPECT_EQ(found.second, sw->Flip < 0 ? -1 : 1);
        }
        // The ranges in the order pitch, roll, throttle, yaw.
        ASSERT_EQ(stored.Axis.size(), 4u);
        // This order has to follow the order of the stored ranges, because the two are compared
        // index by index. The size check above keeps the loop inside the vector.
        const Stick* order[] = {&s.Pitch, &s.Roll, &s.Throttle, &s.Yaw};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(stored.Axis[i].ChannelIndex, order[i]->Slot);
            EXPECT_NEAR(stored.Axis[i].ValueMinimum, order[i]->Minimum, 1e-4f);
            EXPECT_NEAR(stored.Axis[i].ValueMaximum, order[i]->Maximum, 1e-4f);
            EXPECT_NEAR(stored.Axis[i].RestingValue, order[i]->Rest, 1e-4f);
        }
        // Written as stored.
        JoystickSettings onDisk;
        // Parses the file afresh, so the check covers what a later start would load and not just
        // what is in memory.
        ASSERT_TRUE(FromJson(ReadFile(JoystickFile()), onDisk));
        EXPECT_EQ(onDisk.JoystickName, name);
        EXPECT_EQ(onDisk.IndexThrottle, stored.IndexThrottle);

        // Flown from it: at rest, and every stick at the limit it was pushed to.
        for (const Stick* stick : order) pad.SetAxis(stick->Slot, stick->Rest);
        Frames(2);
        EXPECT_NEAR(joystick->Roll(), 0, 0.5f);
        EXPECT_NEAR(joystick->Pitch(), 0, 0.5f);
        EXPECT_NEAR(joystick->Yaw(), 0, 0.5f);
        // A gamepad's throttle idles at rest and in the lower half, which gives 1000. A radio's
        // resting value is the middle of the range, which gives 1500.
        EXPECT_NEAR(joystick->Throttle(), s.Type == JoystickManager::RADIO_TYPE_GAMEPAD ? 1000 : 1500, 0.5f);
        // Each stick goes to the end it was pushed to during calibration. For a stick with a
        // negative push that is the minimum: it normalizes to -1, the stored direction of -1 turns
        // it into 1, and the command is 500.
        for (const Stick* stick : order)
            pad.SetAxis(stick->Slot, stick->Push < 0 ? stick->Minimum : stick->Maximum);
        Frames(2);
        EXPECT_NEAR(joystick->Roll(), 500, 0.5f);
        EXPECT_NEAR(joystick->Pitch(), 500, 0.5f);
        EXPECT_NEAR(joystick->Yaw(), 500, 0.5f);
        EXPECT_NEAR(joystick->Throttle(), 2000, 0.5f);
        // The opposite end of every stick. A gamepad throttle gives 1000 here as it did at rest,
        // since its lower half is all idle.
        for (const Stick* stick : order)
            pad.SetAxis(stick->Slot, stick->Push < 0 ? stick->Maximum : stick->Minimum);
        Frames(2);
        EXPECT_NEAR(joystick->Roll(), -500, 0.5f);
        EXPECT_NEAR(joystick->Pitch(), -500, 0.5f);
        EXPECT_NEAR(joystick->Yaw(), -500, 0.5f);
        EXPECT_NEAR(joystick->Throttle(), 1000, 0.5f);
        // The pad leaves before the next script plugs in its own, so that the next one is again
        // the first entry in the controller list.
        pad.Unplug();
        Frames(2);
    }
}

// The calibration file cannot be written when the run ends: the run is not announced as completed but ends as
// a cancel, the old calibration stays stored and in use, and the pilot is told it was not saved.
TEST_F(CalibrationProcedureTest, ARunThatCannotBeSavedEndsAsACancelAndKeepsTheOldCalibration) {
    const Script& s = CalibrationPilot::Scripts()[0];
    VirtualController& pad = Connect(s.Controller);
    // A copy, not a reference, so it still shows the old calibration whatever the run does to the
    // stored one.
    const JoystickSettings stored = settings->JoystickSettings();
    joystick->StartJoystickCalibrationProcess();
    // Drives the run up to its last step before the file is blocked, so the failure meets a
    // calibration that has found everything else and has only the save left.
    for (int i = 0; i < 2000 && joystick->CurrentCalibrationStep() != Step::FLIGHT_MODE; ++i)
        PilotFrame(pad, s);
    ASSERT_EQ(joystick->CurrentCalibrationStep(), Step::FLIGHT_MODE);
    // A folder in the file's place: the save cannot replace it.
    std::filesystem::remove(JoystickFile());
    std::filesystem::create_directory(JoystickFile());
    const size_t queued = windows->QueuedCount();
    LogCapture log;
    RunPilot(pad, s);
    ASSERT_FALSE(joystick->IsCalibrationRunning());
    EXPECT_EQ(std::count(events.begin(), events.end(), "completed"), 0);
    EXPECT_EQ(events.back(), "canceled");
    EXPECT_EQ(ToJson(settings->JoystickSettings()), ToJson(stored));
    ASSERT_TRUE(joystick->WorkingJoystickSettings().has_value());
    // Compared field by field: the working copy carries no name, so its JSON could differ from the
    // stored record even when the calibration is the same.
    EXPECT_EQ(joystick->WorkingJoystickSettings()->IsCalibrated, stored.IsCalibrated);
    EXPECT_EQ(joystick->WorkingJoystickSettings()->IndexThrottle, stored.IndexThrottle);
    Frames(20);
    // Exactly one more message than before, so the pilot is told once and not again in each of the
    // twenty frames.
    ASSERT_EQ(windows->QueuedCount(), queued + 1);
    EXPECT_EQ(windows->Queued().back()->Message(), JoystickManager::TERM_CALIBRATION_NOT_SAVED);
    EXPECT_TRUE(log.Contains("could not be saved; the previous calibration is kept"));
    pad.Unplug();
    Frames(2);
}

// A device may report a name that is not valid UTF-8; the calibration stores it as valid UTF-8 all the same,
// and the file reads back with the name the controller list shows.
TEST_F(CalibrationProcedureTest, AControllerNameWithBrokenBytesIsStoredAsValidText) {
    // The script is copied because its controller name is changed here; the shared scripts must
    // stay as they are for the other tests.
    Script s = CalibrationPilot::Scripts()[1];
    // 0xC3 opens a two-byte sequence, but 0x28 cannot continue one, and 0xFF occurs nowhere in
    // UTF-8. The name thus has a broken sequence in the middle and an invalid byte at the end.
    s.Controller.Name = "Pad \xC3\x28 Pro \xFF";
    VirtualController& pad = Connect(s.Controller);
    const std::string name = input->PossibleInputs().at(0);
    joystick->StartJoystickCalibrationProcess();
    RunPilot(pad, s);
    ASSERT_TRUE(settings->JoystickSettings().IsCalibrated);
    const std::string text = ReadFile(JoystickFile());
    ordered_json json;
    ASSERT_TRUE(ParseJson(text, json));  // the parser refuses invalid UTF-8
    EXPECT_EQ(json["JoystickName"].get<std::string>(), name);
    EXPECT_EQ(name.find('\xFF'), std::string::npos);
    // Plugged in again, it is recognised as the controller the calibration belongs to.
    pad.Unplug();
    Frames(2);
    // Emptied before the pad returns, so the count of "updated" below covers the reconnection
    // alone.
    events.clear();
    Plug(s.Controller);
    Frames(2);
    EXPECT_EQ(input->PossibleInputs().at(0), name);
    EXPECT_TRUE(settings->JoystickSettings().IsCalibrated);
    EXPECT_EQ(std::count(events.begin(), events.end(), "updated"), 0);
}

// Every case records its own file content and settings before it starts, so the checks hold
// whether or not an earlier case has left a calibration behind.
TEST_F(CalibrationProcedureTest, UnplugOrListChangeMidRunCancelsAndKeepsTheStoredCalibration) {
    const Script& s = CalibrationPilot::Scripts()[0];
    struct Case {
        const char* what;
        Step at;
        bool unplug;  // else a second controller comes and goes: the run goes on
    };
    const Case cases[] = {
        {"unplugged while waiting for the type", Step::TYPE_PICK, true},
        {"unplugged in the pause", Step::PAUSE, true},
        {"unplugged while the yaw is sought", Step::YAW, true},
        {"unplugged in the sweep", Step::SWEEP, true},
        {"second controller during the pitch", Step::PITCH, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualController& pad = Connect(s.Controller);
        const std::string before = ReadFile(JoystickFile());
        const JoystickSettings stored = settings->JoystickSettings();
        LogCapture log;
        joystick->StartJoystickCalibrationProcess();
        // The type choice is the step a run starts in. Driving the pilot there would pick the type
        // and move the procedure on, so that case takes no frames at all.
        if (c.at != Step::TYPE_PICK)
            for (int i = 0; i < 1000 && joystick->CurrentCalibrationStep() != c.at; ++i) PilotFrame(pad, s);
        ASSERT_EQ(joystick->CurrentCalibrationStep(), c.at);
        const size_t queued = windows->QueuedCount();
        if (c.unplug) {
            pad.Unplug();
            // The pilot goes on moving the absent pad for thirty frames. If the run continued or
            // raised anything after its cancel, "canceled" would no longer be the last event.
            for (int i = 0; i < 30; ++i) PilotFrame(pad, s);
            EXPECT_FALSE(joystick->IsCalibrationRunning());
            EXPECT_EQ(joystick->CurrentCalibrationStep(), Step::IDLE);
            EXPECT_EQ(events.back(), "canceled");
            EXPECT_EQ(std::count(events.begin(), events.end(), "completed"), 0);
            EXPECT_TRUE(log.Contains("Joystick calibration abrupted!"));
            EXPECT_EQ(ReadFile(JoystickFile()), before);
            EXPECT_EQ(ToJson(settings->JoystickSettings()), ToJson(stored));
            // The pilot is told why (the bare service queues it: it has no window to open).
            EXPECT_EQ(windows->QueuedCount(), queued + 1);
            // The working copy is the stored calibration again.
            ASSERT_TRUE(joystick->WorkingJoystickSettings().has_value());
            EXPECT_EQ(joystick->WorkingJoystickSettings()->IndexThrottle, stored.IndexThrottle);
            // A later start needs a controller again.
            joystick->StartJoystickCalibrationProcess();
            EXPECT_TRUE(log.Contains("No joystick selected to calibrate!"));
            EXPECT_FALSE(joystick->IsCalibrationRunning());
        } else {
            // The second controller is present for a single pilot frame in the middle of the pitch
            // search. The run must still finish, with the pitch and throttle slots of the first
            // pad.
            VirtualController& other = Plug({.Name = "Other Pad", .AxisCount = 4});
            PilotFrame(pad, s);
            other.Unplug();
            RunPilot(pad, s);
            EXPECT_EQ(events.back(), "completed");
            EXPECT_EQ(settings->JoystickSettings().IndexPitch, s.Pitch.Slot);
            EXPECT_EQ(settings->JoystickSettings().IndexThrottle, s.Throttle.Slot);
            pad.Unplug();
        }
        // Lets the unplugging be noticed before the next case connects its pad, and drops the
        // events that it caused.
        Frames(2);
        events.clear();
    }
}

TEST_F(CalibrationProcedureTest, LeavingTheScreenCancelsAndRefusalsAreLogged) {
    const Script& s = CalibrationPilot::Scripts()[0];
    LogCapture log;
    // No controller has been plugged in yet, so this start is refused with a single error and
    // nothing runs.
    joystick->StartJoystickCalibrationProcess();
    EXPECT_TRUE(log.Contains("No joystick selected to calibrate!"));
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);

    VirtualController& pad = Connect(s.Controller);
    const std::string before = ReadFile(JoystickFile());
    joystick->StartJoystickCalibrationProcess();
    // The second start is refused while the first run goes on undisturbed; the checks below still
    // find it waiting for the type.
    joystick->StartJoystickCalibrationProcess();
    EXPECT_TRUE(log.Contains("Joystick calibration already in process!"));
    // The type is never chosen: the procedure waits as long as the screen stays.
    for (int i = 0; i < 600; ++i) Frames(1);
    EXPECT_EQ(joystick->CurrentCalibrationStep(), Step::TYPE_PICK);
    joystick->SetRadioInputType(s.Type);
    for (int i = 0; i < 400 && joystick->CurrentCalibrationStep() != Step::SWEEP; ++i) PilotFrame(pad, s);
    ASSERT_EQ(joystick->CurrentCalibrationStep(), Step::SWEEP);
    // Only the calibration screen's fade-out ends it.
    MenuUIManager::OnTransitionOutDone.Invoke(MenuUIState::MAIN_MENU_SCREEN);
    EXPECT_TRUE(joystick->IsCalibrationRunning());
    MenuUIManager::OnTransitionOutDone.Invoke(MenuUIState::JOYSTICK_CALIBRATION_SCREEN);
    Frames(30);
    EXPECT_FALSE(joystick->IsCalibrationRunning());
    EXPECT_EQ(events.back(), "canceled");
    EXPECT_EQ(ReadFile(JoystickFile()), before);
    EXPECT_FALSE(settings->JoystickSettings().IsCalibrated);
    EXPECT_EQ(windows->QueuedCount(), 0u);  // the pilot left on purpose: nothing to tell

    // Left on the very event that ends a phase: the run stops there, the next phase never begins.
    JoystickManager::OnJoystickCalibratioThrottleDone.Add(
        &log, [] { MenuUIManager::OnTransitionOutDone.Invoke(MenuUIState::JOYSTICK_CALIBRATION_SCREEN); });
    events.clear();
    joystick->StartJoystickCalibrationProcess();
    for (int i = 0; i < 600 && joystick->IsCalibrationRunning(); ++i) PilotFrame(pad, s);
    // Removed as soon as the run is over: the event is static, and a listener left on it would end
    // the next run at its throttle phase.
    JoystickManager::OnJoystickCalibratioThrottleDone.Remove(&log);
    EXPECT_FALSE(joystick->IsCalibrationRunning());
    // Checked first because the size is unsigned: with fewer than two events, size - 2 would wrap
    // round to a huge index.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "throttle done");
    EXPECT_EQ(events.back(), "canceled");
    EXPECT_EQ(ReadFile(JoystickFile()), before);

    // Left as the sweep begins: the working copy is the stored calibration, not the sweep's first ranges.
    JoystickManager::OnJoystickCalibratio360Begun.Add(
        &log, [] { MenuUIManager::OnTransitionOutDone.Invoke(MenuUIState::JOYSTICK_CALIBRATION_SCREEN); });
    events.clear();
    joystick->StartJoystickCalibrationProcess();
    for (int i = 0; i < 600 && joystick->IsCalibrationRunning(); ++i) PilotFrame(pad, s);
    JoystickManager::OnJoystickCalibratio360Begun.Remove(&log);
    EXPECT_EQ(events.back(), "canceled");
    ASSERT_TRUE(joystick->WorkingJoystickSettings().has_value());
    // Clears the name in a copy of the stored record, so that all other fields can be compared at
    // once.
    EXPECT_EQ(ToJson(*joystick->WorkingJoystickSettings()), ToJson([&] {
                  JoystickSettings copy = settings->JoystickSettings();
                  copy.JoystickName.clear();  // the working copy carries no name
                  return copy;
              }()));
}

// Feeds hand-made buffers straight to the detection, without a controller or a running procedure.
// A slot is found when it has moved more than the others, stands past half deflection and is not
// already taken.
TEST_F(CalibrationProcedureTest, AxisDetectionTakesTheSlotMovedMostOncePastHalf) {
    struct Case {
        const char* what;
        std::vector<std::vector<float>> frames;  // the buffer, frame by frame; the first starts the phase
        std::vector<int> taken;
        int index, invert;
    };
    // In the second row slot 1 swings from 0.45 to -0.45 and has travelled 1.35 in all, against
    // 0.55 for slot 2, yet stands short of half itself, so neither is taken. In the third row slot
    // 2 ends at 0.505, but its steps of 0.005 are too small to count as movement.
    const Case cases[] = {
        {"the faster of two moving slots wins when past half",
         {{0, 0, 0}, {0, 0.2f, 0.3f}, {0, 0.4f, 0.6f}, {0, 0.6f, 0.9f}},
         {},
         2,
         1},
        {"a slot past half is not taken while another moved more",
         {{0, 0, 0}, {0, 0.45f, 0.1f}, {0, -0.45f, 0.55f}},
         {},
         -1,
         1},
        {"a slow drift is never summed",
         {{0, 0, 0.49f}, {0, 0.004f, 0.495f}, {0, 0.008f, 0.5f}, {0, 0.012f, 0.505f}},
         {},
         -1,
         1},
        {"taken slots are skipped",
         {{0, 0, 0}, {0, 0.6f, 0.1f}, {0, 0.9f, 0.15f}, {0, 0.9f, 0.7f}},
         {1},
         2,
         1},
        {"deflected negative: inverted", {{0, 0, 0}, {0, -0.3f, 0}, {0, -0.7f, 0}}, {}, 1, -1},
        {"slot 0 resting past half is taken at once, inverted", {{-1, 0, 0}, {-1, 0, 0}}, {}, 0, -1},
        {"an empty buffer has no slot", {{}, {}}, {}, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These are the values for "nothing found". A row that expects -1 and 1 checks that the
        // detection has left both untouched.
        int index = -1, invert = 1;
        // The first buffer is the starting position from which movement is counted, so it is not
        // itself passed to the detection.
        joystick->BeginDetectionPhase(c.frames[0]);
        // Stops at the first slot found, as later frames must not replace it.
        for (size_t f = 1; f < c.frames.size() && index == -1; ++f)
            joystick->CalibratingBasicAxis(index, invert, c.frames[f], c.taken);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(invert, c.invert);
    }
}

}  // namespace
}  // namespace nimbrel::testing
