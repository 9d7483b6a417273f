/*
 * Runs the settings store against real files in a folder of the test's own and checks what ends up
 * in its records, on disk, in the engine and among its events. Most tests write files first, then
 * start a store, step the engine frame by frame until verification ends, and compare the outcome
 * with factory records. Settings travel from a file into the applied record; edits go into a
 * second, unapplied record that an apply copies over, pushes into the engine and queues for
 * saving. The events, the creation-time reader and the write-failure switch are static, so they
 * outlive a store and have to be put back.
 */
#include "core/SettingsManager.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "core/DataRootFixture.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/Engine.h"

using namespace nimbrel;
using nimbrel::testing::DataRootTest;
using nimbrel::testing::LogCapture;

namespace {

// Frames from VerifyFiles() to the end of verification: one step per frame, the first step right away.
constexpr int VERIFICATION_FRAMES = 8;
// The frame, counted from VerifyFiles(), in which each file's step runs.
constexpr int GENERAL_STEP = 2;
// Frame 3, between the general and the video step, is the drone file's; it has no constant because
// none of the tables stops there.
constexpr int VIDEO_STEP = 4;
constexpr int RATE_STEP = 6;
constexpr int JOYSTICK_STEP = 7;

// Paths are relative to the data root; DataPath() puts them below SimData in the current test
// folder.
const char* const GENERAL = "Settings/GeneralSettings.json";
const char* const DRONE = "Settings/DroneSettings.json";
const char* const VIDEO = "Settings/VideoSettings.json";
const char* const RATE = "Settings/RateSettings.json";
const char* const JOYSTICK = "Settings/JoystickSettings.json";

// The expected side of most comparisons: a record as the store fills it when a file is absent or
// unusable.
template <class T>
T Factory() {
    T record;
    record.FillWithEditorValues();
    return record;
}

// A parse failure is reported without ending the test, and the record is returned as far as it was
// filled. Members absent from the text keep what T{} gives them, not the factory value, so this
// suits files expected to be complete.
template <class T>
T Parse(const std::string& text) {
    T record{};
    EXPECT_TRUE(FromJson(text, record)) << text;
    return record;
}

// Lists the top-level member names in file order, which ordered_json preserves, so a comparison
// also catches members written in another order. Text that is no JSON object yields an empty list,
// and the comparison then fails instead of the test crashing.
std::vector<std::string> MemberNames(const std::string& text) {
    std::vector<std::string> names;
    ordered_json json;
    if (!ParseJson(text, json) || !json.is_object()) return names;
    for (auto it = json.begin(); it != json.end(); ++it) names.push_back(it.key());
    return names;
}

// Gives the names, in order, that a complete file must hold. Any path that is not one of the first
// four counts as the joystick file.
std::vector<std::string> StoredFieldsOf(const std::string& file) {
    if (file == GENERAL) return FieldNames<GeneralSettings>();
    if (file == DRONE) return FieldNames<DroneSettings>();
    if (file == VIDEO) return FieldNames<VideoSettings>();
    if (file == RATE) return FieldNames<RateSettings>();
    return FieldNames<JoystickSettings>();
}

// Every event of the store, in the order raised.
class StoreEvents {
public:
    // Create it before the calls to be watched, since it records from here on. Events with a flag
    // are stored with their value, as in "Rate(true)", the rest by bare name.
    StoreEvents() {
        Hook(SettingsManager::OnFileVerificationCompleted, "Completed");
        Hook(SettingsManager::OnSettingsApplied, "Applied");
        Hook(SettingsManager::OnSettingsReverted, "Reverted");
        Hook(SettingsManager::OnResetToFactory, "Reset");
        Hook(SettingsManager::OnJoystickSettingsChanged, "Joystick");
        Hook(SettingsManager::OnGeneralSettingsChanged, "General");
        Hook(SettingsManager::OnDroneSettingsChanged, "Drone");
        Hook(SettingsManager::OnVideoSettingsChanged, "Video");
        Hook(SettingsManager::OnRateSettingsChanged, "Rate");
        Hook(SettingsManager::OnAnySettingsChanged, "Any");
        Hook(SettingsManager::OnUnapliedRateSettingsChanged, "Preset");
    }
    // The events are static and outlive this object. A handler left behind would append to a
    // destroyed Names at the next raise, for instance in the following test.
    ~StoreEvents() {
        for (auto& remove : _removers) remove();
    }
    // Hands over the names so far and leaves the list empty, so the next check sees just what
    // happened in between.
    std::vector<std::string> Take() { return std::exchange(Names, {}); }
    // Counts a bare name or a name followed by a parenthesis: "Preset" matches both "Preset(true)"
    // and "Preset(false)", while "Preset(true)" matches that value alone.
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& entry : Names) n += entry == name || entry.rfind(name + "(", 0) == 0 ? 1 : 0;
        return n;
    }

    std::vector<std::string> Names;

private:
    // The name is captured by value because the handler runs long after this call has returned.
    // The object's address is the key under which the remover finds the handler again.
    void Hook(Event<>& event, std::string name) {
        event.Add(this, [this, name] { Names.push_back(name); });
        _removers.push_back([this, &event] { event.Remove(this); });
    }
    void Hook(Event<bool>& event, std::string name) {
        event.Add(this, [this, name](bool value) { Names.push_back(name + (value ? "(true)" : "(false)")); });
        _removers.push_back([this, &event] { event.Remove(this); });
    }
    // One entry per hooked event. They capture the event by reference, which works because the
    // events are static members.
    std::vector<std::function<void()>> _removers;
};

class SettingsManagerTest : public DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        // An empty reader selects the file system's own creation time, in case a replaced reader
        // is still installed.
        SettingsManager::SetCreationTimeReader({});
    }
    void TearDown() override {
        SettingsManager::SetCreationTimeReader({});
        // The failure switch is global, so a test that stops between setting and clearing it would
        // otherwise make saves fail in the tests that follow. Both switches are restored before
        // the base class takes the engine down.
        FileSystem::SetWriteFailureAfterBytes(-1);
        DataRootTest::TearDown();
    }

    // A store in a fresh object; an earlier one is removed first.
    SettingsManager* NewStore() {
        // Removed at once and not at the end of a frame, because the next store is added in this
        // same call and two must not overlap.
        if (_storeObject) DestroyImmediate(_storeObject);
        // Created after a test has picked its root, so that verification finds a presets folder,
        // though an empty one unless the test wrote presets.
        if (!_withoutRatesFolder) std::filesystem::create_directories(DataPath("Settings/Rates"));
        _storeObject = GameObject::Create("SettingsManager");
        return _storeObject->AddComponent<SettingsManager>();
    }
    // Starts a store on whatever files the test has laid out and runs it through to the end of
    // verification, including the apply that closes it. Calling it again without UseRoot() acts as
    // a second program start on the same files.
    SettingsManager* VerifiedStore() {
        SettingsManager* store = NewStore();
        store->VerifyFiles();
        Frames(VERIFICATION_FRAMES);
        EXPECT_TRUE(store->IsVerified());
        return store;
    }
    // DataExists() waits for queued saves first, so the count does not depend on the timing of the
    // writer.
    int SettingsFileCount() const {
        int n = 0;
        for (const char* file : {GENERAL, DRONE, VIDEO, RATE, JOYSTICK}) n += DataExists(file) ? 1 : 0;
        return n;
    }
    // Beginner, Intermediate and Advanced presets, named so that the folder order differs from the profile
    // order.
    void WritePresets() {
        // By file name the profiles come as 2, 0, 1, so a store that merely kept the folder order
        // would fail the sorting check. The intermediate preset is the factory record itself,
        // which has profile 1; a fresh store therefore starts on a preset that exists.
        WriteData("Settings/Rates/a_Advanced.json",
                  R"({"RateProfile":2,"PitchRate":{"RCRate":1.2,"SuperRate":0.75,"RCExpo":0.1},)"
                  R"("RollRate":{"RCRate":1.2,"SuperRate":0.75,"RCExpo":0.1},)"
                  R"("YawRate":{"RCRate":1.1,"SuperRate":0.7,"RCExpo":0.0},)"
                  R"("ThrottleRate":{"RCRate":1.0,"SuperRate":0.4,"RCExpo":0.0}})");
        WriteData("Settings/Rates/b_Beginner.json",
                  R"({"RateProfile":0,"PitchRate":{"RCRate":0.8,"SuperRate":0.5,"RCExpo":0.2},)"
                  R"("RollRate":{"RCRate":0.8,"SuperRate":0.5,"RCExpo":0.2},)"
                  R"("YawRate":{"RCRate":0.8,"SuperRate":0.4,"RCExpo":0.0},)"
                  R"("ThrottleRate":{"RCRate":1.0,"SuperRate":0.4,"RCExpo":0.0}})");
        WriteData("Settings/Rates/c_Intermediate.json", ToJson(Factory<RateSettings>(), true));
    }

    // Has to be set before NewStore() or VerifiedStore(), which read it when they create the
    // folders.
    bool _withoutRatesFolder = false;

private:
    GameObject* _storeObject = nullptr;
};

}  // namespace

// Follows the steps one frame at a time by counting files. Spreading the work this way means that
// changing the number or order of steps shifts the constants at the top and the expected counts
// here.
TEST_F(SettingsManagerTest, FirstStartWritesFactoryFilesOneFramePerFileThenApplies) {
    StoreEvents events;
    SettingsManager* store = NewStore();
    store->VerifyFiles();
    EXPECT_TRUE(store->IsVerifying());
    // Files present after each frame: nothing, existence noted, general, drone, video, nothing, rate,
    // joystick.
    const int expected[] = {0, 0, 1, 2, 3, 3, 4, 5};
    // Checked before any frame has run: the first step takes place inside VerifyFiles() and writes
    // nothing.
    EXPECT_EQ(SettingsFileCount(), expected[0]);
    // Stops after frame 7, the joystick step. The eighth frame is left for below, because it
    // raises the events and applies, which would rewrite files and blur the counts.
    for (int frame = 1; frame < VERIFICATION_FRAMES; ++frame) {
        Frames(1);
        EXPECT_EQ(SettingsFileCount(), expected[frame]) << "frame " << frame;
    }
    EXPECT_TRUE(events.Names.empty());
    EXPECT_EQ(Parse<JoystickSettings>(ReadData(JOYSTICK)).IndexThrottle, -1);

    // The apply writes the general, drone, video and rate files again, and only those.
    for (const char* file : {GENERAL, DRONE, VIDEO, RATE, JOYSTICK}) WriteData(file, "overwritten");
    Frames(1);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"Completed", "Applied"}));
    EXPECT_FALSE(store->IsVerifying());
    EXPECT_EQ(ReadData(GENERAL), ToJson(Factory<GeneralSettings>(), true));
    EXPECT_EQ(ReadData(DRONE), ToJson(Factory<DroneSettings>(), true));
    EXPECT_EQ(ReadData(VIDEO), ToJson(Factory<VideoSettings>(), true));
    EXPECT_EQ(ReadData(RATE), ToJson(Factory<RateSettings>(), true));
    EXPECT_EQ(ReadData(JOYSTICK), "overwritten");
    EXPECT_TRUE(store->UnapliedRateSettings().CompareTo(Factory<RateSettings>()));
    // The applied records equal the factory ones here, so there is nothing a reset could change.
    EXPECT_FALSE(store->IsFactoryResetPossible());
}

TEST_F(SettingsManagerTest, AFieldMissingFromAFileIsFilledAndTheFileRewritten) {
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        int stepFrame;
        bool rewritten;
        std::function<void(SettingsManager&)> check;
    } cases[] = {
        {"general without LineAssistance", GENERAL,
         R"({"CameraNoise":1,"Language":2,"JoystickHUD":1,"PostProcessing":1,"DroneMotors":-20.0})",
         GENERAL_STEP, true,
         [](SettingsManager& s) {
             // The missing member comes from the factory record, while the language 2 and the -20
             // in the file survive. The repair works per member and does not discard the record.
             EXPECT_EQ(s.GeneralSettings().LineAssistance, 1);
             EXPECT_EQ(s.GeneralSettings().Language, 2);
             EXPECT_EQ(s.GeneralSettings().DroneMotors, -20.0f);
         }},
        {"general with a member of the wrong type", GENERAL,
         R"({"CameraNoise":1,"Language":2,"JoystickHUD":0,"PostProcessing":0,"LineAssistance":"yes",)"
         R"("DroneMotors":null})",
         GENERAL_STEP, true,
         [](SettingsManager& s) {
             // A string and a null in place of numbers count as missing, so both members take
             // their factory values, 1 and -15, and CameraNoise keeps the file's 1.
             EXPECT_EQ(s.GeneralSettings().LineAssistance, 1);
             EXPECT_EQ(s.GeneralSettings().DroneMotors, -15.0f);
             EXPECT_EQ(s.GeneralSettings().CameraNoise, 1);
         }},
        {"video naming Shadows only inside ShadowsQuality", VIDEO,
         R"({"ResolutionScaler":0.8,"TextureQuality":2,"AntiAliasing":1,"AnisotropicFiltering":1,"VerticalSync":1,)"
         R"("FrameLimiter":30,"ShadowsQuality":2,"MaxLevelOfDetailValue":1,"MotionBlur":1})",
         VIDEO_STEP, true,
         [](SettingsManager& s) {
             // "Shadows" is also the start of "ShadowsQuality". Looking for the name as plain text
             // would find it and skip the repair; only a look at real members notices that it is
             // absent.
             EXPECT_EQ(s.VideoSettings().Shadows, 0);
             EXPECT_EQ(s.VideoSettings().ShadowsQuality, 2);
         }},
        {"rate without ThrottleRate", RATE,
         R"({"RateProfile":3,"PitchRate":{"RCRate":1.5,"SuperRate":0.6,"RCExpo":0.3},)"
         R"("RollRate":{"RCRate":1.5,"SuperRate":0.6,"RCExpo":0.3},"YawRate":{"RCRate":1.1,"SuperRate":0.5,"RCExpo":0}})",
         RATE_STEP, true,
         [](SettingsManager& s) {
             // A whole nested record is missing and comes back as the factory throttle triple 1,
             // 0.4, 0, while the pitch rates and the custom profile 3 stay as stored.
             const DroneRates& throttle = s.RateSettings().ThrottleRate;
             EXPECT_EQ(throttle.RCRate, 1.0f);
             EXPECT_EQ(throttle.SuperRate, 0.4f);
             EXPECT_EQ(throttle.RCExpo, 0.0f);
             EXPECT_EQ(s.RateSettings().PitchRate.RCRate, 1.5f);
             EXPECT_EQ(s.LastRateProfile(), 3);
         }},
        {"complete joystick file", JOYSTICK,
         R"({"JoystickName":"Pad","IsCalibrated":true,"IsRadioTransmitter":false,)"
         R"("Axis":[{"ChannelIndex":0,"ValueMinimum":-1,"ValueMaximum":1,"RestingValue":0}],)"
         R"("IndexThrottle":1,"IndexYaw":0,"IndexPitch":3,"IndexRoll":2,"IndexReset":-1,"IndexArm":4,)"
         R"("IndexFlightMode":-1,"InvertThrottle":-1,"InvertYaw":1,"InvertPitch":-1,"InvertRoll":1,)"
         R"("InvertReset":1,"InvertArm":1,"InvertFlightMode":1})",
         JOYSTICK_STEP, false,
         [](SettingsManager& s) {
             // Nothing is missing, so the text must come through byte for byte. Even a rewrite
             // with equal values would change the layout and fail the comparison below.
             EXPECT_TRUE(s.JoystickSettings().IsCalibrated);
             ASSERT_EQ(s.JoystickSettings().Axis.size(), 1u);
             EXPECT_EQ(s.JoystickSettings().Axis[0].ValueMinimum, -1.0f);
             EXPECT_EQ(s.JoystickSettings().IndexArm, 4);
         }},
        {"joystick named like a field it lacks", JOYSTICK,
         R"({"JoystickName":"6 Axis Pad","IsCalibrated":true,"IsRadioTransmitter":false,)"
         R"("IndexThrottle":1,"IndexYaw":0,"IndexPitch":3,"IndexRoll":2,"IndexReset":-1,"IndexArm":-1,)"
         R"("IndexFlightMode":-1,"InvertThrottle":-1,"InvertYaw":1,"InvertPitch":-1,"InvertRoll":1,)"
         R"("InvertReset":1,"InvertArm":1,"InvertFlightMode":1})",
         JOYSTICK_STEP, true,
         [](SettingsManager& s) {
             // The value "6 Axis Pad" contains the word Axis but the member is absent. A text
             // search would take the file for complete and leave it unrepaired.
             EXPECT_TRUE(s.JoystickSettings().Axis.empty());
             EXPECT_EQ(s.JoystickSettings().JoystickName, "6 Axis Pad");
         }},
        {"joystick with a null Axis", JOYSTICK,
         R"({"JoystickName":"Pad","IsCalibrated":true,"Axis":null,"IsRadioTransmitter":false,)"
         R"("IndexThrottle":1,"IndexYaw":0,"IndexPitch":3,"IndexRoll":2,"IndexReset":-1,"IndexArm":-1,)"
         R"("IndexFlightMode":-1,"InvertThrottle":-1,"InvertYaw":1,"InvertPitch":-1,"InvertRoll":1,)"
         R"("InvertReset":1,"InvertArm":1,"InvertFlightMode":1})",
         JOYSTICK_STEP, true,
         [](SettingsManager& s) {
             // A null list becomes an empty one and forces a rewrite, yet the calibration flag
             // beside it is kept.
             EXPECT_TRUE(s.JoystickSettings().Axis.empty());
             EXPECT_TRUE(s.JoystickSettings().IsCalibrated);
         }},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A tree per case, so that files written or repaired by the case before cannot stand in
        // for this one's.
        UseRoot("case" + std::to_string(index++));
        WriteData(c.file, c.text);
        SettingsManager* store = NewStore();
        store->VerifyFiles();
        // The file is read right after its own step. Waiting until verification ends would hide
        // the result, because the closing apply rewrites the general, drone, video and rate files
        // whether or not the step repaired them.
        Frames(c.stepFrame);
        const std::string after = ReadData(c.file);
        if (c.rewritten) {
            EXPECT_NE(after, c.text);
            // The rewritten file holds every stored field, in order.
            EXPECT_EQ(MemberNames(after), StoredFieldsOf(c.file));
        } else {
            EXPECT_EQ(after, c.text);
        }
        // Runs the rest, 6 frames after the general step or 1 after the joystick step, so that the
        // values are checked on a finished store.
        Frames(VERIFICATION_FRAMES - c.stepFrame);
        EXPECT_TRUE(store->IsVerified());
        c.check(*store);
    }
}

// NestedArrays(2) gives "[[]]". At great depths the text is valid JSON that a parser recursing
// once per level could overflow its stack on.
std::string NestedArrays(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// Before, a refused member deep inside a file was logged, kept and logged again at every start.
TEST_F(SettingsManagerTest, RefusedMembersAtAnyDepthTakeFactoryValuesAndTheFileIsRewrittenOnce) {
    // The shared pieces are halves of an object: this one ends it with the closing brace, while
    // the other three open theirs and end in a comma. A case supplies the remaining members, so
    // the order of concatenation matters.
    const std::string joystick =
        R"("IndexThrottle":1,"IndexYaw":0,"IndexPitch":3,"IndexRoll":2,"IndexReset":-1,"IndexArm":4,)"
        R"("IndexFlightMode":-1,"InvertThrottle":-1,"InvertYaw":1,"InvertPitch":-1,"InvertRoll":1,)"
        R"("InvertReset":1,"InvertArm":1,"InvertFlightMode":1})";
    const std::string rates = R"({"RateProfile":3,"PitchRate":{"RCRate":1.5,"SuperRate":0.6,"RCExpo":0.3},)"
                              R"("RollRate":{"RCRate":1.5,"SuperRate":0.6,"RCExpo":0.3},)";
    const std::string general = R"({"CameraNoise":1,"JoystickHUD":1,"PostProcessing":1,"LineAssistance":0,)";
    const std::string video = R"({"AntiAliasing":1,"AnisotropicFiltering":1,"FrameLimiter":30,)"
                              R"("MaxLevelOfDetailValue":1,"MotionBlur":1,)";
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        // Tells refusal from absence: a member with an unusable value is expected to log a
        // warning, one that is merely missing is filled in silently.
        bool warns;
        std::function<void(SettingsManager&)> check;
    } cases[] = {
        {"a string inside an array element", JOYSTICK,
         R"({"JoystickName":"Pad","IsCalibrated":true,"IsRadioTransmitter":false,"Axis":[)"
         R"({"ChannelIndex":2,"ValueMinimum":-1,"ValueMaximum":1,"RestingValue":"centre"},)"
         R"({"ChannelIndex":3,"ValueMinimum":-1,"ValueMaximum":1,"RestingValue":0.25}],)" +
             joystick,
         true,
         [](SettingsManager& s) {
             // The repair reaches into array elements. The first axis loses only its resting
             // value, which falls back to 0, and keeps channel 2; the second axis is untouched,
             // and neither is dropped from the list.
             const auto& axis = s.JoystickSettings().Axis;
             ASSERT_EQ(axis.size(), 2u);
             EXPECT_EQ(axis[0].ChannelIndex, 2);
             EXPECT_EQ(axis[0].RestingValue, 0.0f);
             EXPECT_EQ(axis[1].RestingValue, 0.25f);
             EXPECT_EQ(s.JoystickSettings().IndexArm, 4);
         }},
        {"a refused member inside a nested record", RATE,
         rates + R"("YawRate":{"RCRate":"fast","SuperRate":0.5,"RCExpo":0},)"
                 R"("ThrottleRate":{"RCRate":1,"SuperRate":0.3,"RCExpo":0}})",
         true,
         [](SettingsManager& s) {
             // "fast" is replaced by the factory 1 inside the yaw triple, and its neighbour 0.5
             // stays.
             EXPECT_EQ(s.RateSettings().YawRate.RCRate, 1.0f);
             EXPECT_EQ(s.RateSettings().YawRate.SuperRate, 0.5f);
             EXPECT_EQ(s.RateSettings().ThrottleRate.SuperRate, 0.3f);
         }},
        {"a nested record lacking a member", RATE,
         rates +
             R"("YawRate":{"RCRate":1.1,"SuperRate":0.5,"RCExpo":0},"ThrottleRate":{"RCRate":1,"RCExpo":0}})",
         false,
         [](SettingsManager& s) {
             // The factory throttle triple's 0.4, not the 0.7 a new triple starts with.
             EXPECT_EQ(s.RateSettings().ThrottleRate.SuperRate, 0.4f);
             EXPECT_EQ(s.RateSettings().YawRate.RCRate, 1.1f);
         }},
        {"an unknown language", GENERAL, general + R"("Language":9,"DroneMotors":-20})", true,
         [](SettingsManager& s) {
             // 9 is a proper number but names no language, so it is refused like a wrong type and
             // becomes 0.
             EXPECT_EQ(s.GeneralSettings().Language, 0);
             EXPECT_EQ(s.GeneralSettings().DroneMotors, -20.0f);
         }},
        {"a number past the float range", GENERAL, general + R"("Language":2,"DroneMotors":1e39})", true,
         [](SettingsManager& s) {
             // 1e39 is a valid double but exceeds the largest float, about 3.4e38. Converting it
             // unchecked would give no finite value.
             EXPECT_EQ(s.GeneralSettings().DroneMotors, -15.0f);
             EXPECT_EQ(s.GeneralSettings().Language, 2);
         }},
        {"the largest float", GENERAL, general + R"("Language":2,"DroneMotors":3.4028235e+38})", false,
         [](SettingsManager& s) {
             // The counterpart to the case above. The shortened decimal 3.4028235e+38, read as a
             // double, lies slightly above the largest float and still rounds to it, so a range
             // check that compares doubles strictly against that limit would wrongly refuse it.
             EXPECT_EQ(s.GeneralSettings().DroneMotors, std::numeric_limits<float>::max());
         }},
        {"a zero resolution scale", VIDEO,
         video +
             R"("ResolutionScaler":0,"TextureQuality":2,"VerticalSync":1,"Shadows":1,"ShadowsQuality":2})",
         true,
         [](SettingsManager& s) {
             // A scale of 0 would leave the display no usable size, so the factory 0.6 replaces
             // it.
             EXPECT_EQ(s.VideoSettings().ResolutionScaler, 0.6f);
             EXPECT_EQ(s.VideoSettings().Shadows, 1);
         }},
        {"quality choices outside their tables", VIDEO,
         video +
             R"("ResolutionScaler":0.8,"TextureQuality":4,"VerticalSync":2,"Shadows":7,"ShadowsQuality":-1})",
         true,
         [](SettingsManager& s) {
             // Values out of range are replaced, not clamped: shadows 7 becomes the factory 0
             // instead of the nearest valid choice. The valid 0.8 and the antialiasing 1 in the
             // same file stay.
             EXPECT_EQ(s.VideoSettings().TextureQuality, 3);
             EXPECT_EQ(s.VideoSettings().Shadows, 0);
             EXPECT_EQ(s.VideoSettings().ShadowsQuality, 0);
             EXPECT_EQ(s.VideoSettings().VerticalSync, 0);
             EXPECT_EQ(s.VideoSettings().ResolutionScaler, 0.8f);
             EXPECT_EQ(s.VideoSettings().AntiAliasing, 1);
         }},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseRoot("case" + std::to_string(index++));
        WriteData(c.file, c.text);
        {
            // Limited to this block so that it sees the first start alone; a fresh capture below
            // has to stay without warnings.
            LogCapture log;
            SettingsManager* store = VerifiedStore();
            c.check(*store);
            EXPECT_EQ(log.Count(LogLevel::WARNING) > 0, c.warns);
            // The joystick file is written only by the upgrade step, so it shows the rewrite.
            if (std::string(c.file) == JOYSTICK) {
                EXPECT_NE(ReadData(c.file), c.text);
            }
        }
        // The next start finds nothing to repair or warn about, and reads the same values.
        const std::string repaired = ReadData(c.file);
        EXPECT_EQ(MemberNames(repaired), StoredFieldsOf(c.file));
        LogCapture log;
        // The root is unchanged, so this is a second start on the repaired file. If the repair
        // wrote a value that the reader refuses, it would warn again here or change the file once
        // more.
        SettingsManager* store = VerifiedStore();
        c.check(*store);
        EXPECT_EQ(ReadData(c.file), repaired);
        for (const auto& line : log.Lines) EXPECT_NE(line.Level, LogLevel::WARNING) << line.Text;
    }
}

// The inner record is complete, but the outer object has just the member "Items". Reading it as a
// record with all members missing would silently replace a calibration, so the file counts as
// foreign and its text is kept beside the new one.
TEST_F(SettingsManagerTest, AJoystickFileWrappedInAnotherObjectIsNoCalibration) {
    const std::string wrapped =
        R"({"Items":[{"JoystickName":"Pad","IsCalibrated":true,"IsRadioTransmitter":false,"Axis":[],)"
        R"("IndexThrottle":1,"IndexYaw":0,"IndexPitch":3,"IndexRoll":2,"IndexReset":-1,"IndexArm":4,)"
        R"("IndexFlightMode":-1,"InvertThrottle":-1,"InvertYaw":1,"InvertPitch":-1,"InvertRoll":1,)"
        R"("InvertReset":1,"InvertArm":1,"InvertFlightMode":1}]})";
    WriteData(JOYSTICK, wrapped);
    LogCapture log;
    SettingsManager* store = VerifiedStore();
    EXPECT_TRUE(RecordsEqual(store->JoystickSettings(), Factory<JoystickSettings>()));
    EXPECT_EQ(store->JoystickSettings().IndexThrottle, -1) << "not every function on channel 0";
    EXPECT_EQ(ReadData(JOYSTICK), ToJson(Factory<JoystickSettings>(), true));
    EXPECT_EQ(ReadData("Settings/JoystickSettings.json.corrupt"), wrapped);
    EXPECT_TRUE(log.Contains("holds none of the members"));
}

// Opening the file first and judging it later does not work for these. Reading a FIFO blocks until
// someone writes to it, and an existence check that follows links reports a dangling link as
// absent. The kind of entry has to be looked at before it is opened.
TEST_F(SettingsManagerTest, WhatIsNoRegularFileIsMovedAsideAndReplacedWithFactoryValues) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        // Checks that the entry itself was moved, with a folder's content or a link still being a
        // link, and not a copy of what it led to.
        std::function<bool(const std::string& aside)> kept;
    } cases[] = {
        {"a folder",
         [](const std::string& path) {
             fs::create_directories(path);
             std::ofstream(path + "/inside.txt") << "mine";
         },
         [](const std::string& aside) { return fs::is_regular_file(aside + "/inside.txt"); }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         [](const std::string& aside) { return fs::is_fifo(aside); }},
        {"a link that leads nowhere",
         [](const std::string& path) { fs::create_symlink(path + ".gone", path); },
         [](const std::string& aside) { return fs::is_symlink(aside); }},
        {"a link to itself", [](const std::string& path) { fs::create_symlink(path, path); },
         [](const std::string& aside) { return fs::is_symlink(aside); }},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseRoot("case" + std::to_string(index++));
        fs::create_directories(DataPath("Settings"));
        // One file that the closing apply writes and one that it leaves alone, so the replacement
        // of the joystick file must come from verification itself.
        for (const char* file : {GENERAL, JOYSTICK}) c.make(DataPath(file));
        LogCapture log;
        SettingsManager* store = VerifiedStore();
        EXPECT_TRUE(store->GeneralSettings().CompareTo(Factory<GeneralSettings>()));
        EXPECT_EQ(ReadData(GENERAL), ToJson(Factory<GeneralSettings>(), true));
        EXPECT_EQ(ReadData(JOYSTICK), ToJson(Factory<JoystickSettings>(), true));
        EXPECT_TRUE(c.kept(DataPath("Settings/GeneralSettings.json.corrupt")));
        EXPECT_TRUE(c.kept(DataPath("Settings/JoystickSettings.json.corrupt")));
        EXPECT_TRUE(log.Contains("is not a regular file"));
        // Saving works again.
        store->UnapliedGeneralSettings().Language = 1;
        // Shows that the path now holds an ordinary file that a later save can replace, and not
        // the old entry.
        store->ApplySettings();
        EXPECT_EQ(Parse<GeneralSettings>(ReadData(GENERAL)).Language, 1);
    }
}

TEST_F(SettingsManagerTest, StartUpClearsOnlyStaleTemporariesOfInterruptedSaves) {
    // A child that has ended supplies the id of a process that is gone. It leaves with _exit so
    // that it neither runs the test program's exit handlers nor flushes its copied output buffers,
    // and waitpid is needed because an unreaped child still holds its id.
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    // A temporary carries the target's name behind a dot and the id of the process that was
    // writing it. An ended process marks it as stale, wherever it lies in the data tree, hence the
    // ghost file several folders down.
    const std::string stale = "Settings/.GeneralSettings.json." + std::to_string(child) + "-0.tmp";
    const std::string ghost = "TrackData/Ghosts/Map/.Track.json." + std::to_string(child) + "-5.tmp";
    // Carries this running process's id, so it could belong to a save still under way and must
    // stay.
    const std::string busy = "Settings/.VideoSettings.json." + std::to_string(getpid()) + "-9.tmp";
    // Ends in .tmp but does not follow the naming pattern, so it is somebody else's file.
    const std::string other = "Settings/notes.tmp";
    for (const std::string& file : {stale, ghost, busy, other}) WriteData(file, "x");
    VerifiedStore();
    EXPECT_FALSE(DataExists(stale));
    EXPECT_FALSE(DataExists(ghost));
    EXPECT_TRUE(DataExists(busy));
    EXPECT_TRUE(DataExists(other));
}

TEST_F(SettingsManagerTest, AFileThatIsNoSettingsRecordIsKeptAsideAndReplacedWithFactoryValues) {
    // The early texts fail as JSON or are no object, and the wrapped one has no known member at
    // its top level. The last does have known members and would be repairable, were it not nested
    // 100000 deep; it is refused as a whole.
    const std::string texts[] = {
        "{\"CameraNoise\": 1,",
        "",
        "[1, 2, 3]",
        "42",
        "\"text\"",
        R"({"Items":[{"CameraNoise":1,"RateProfile":2}]})",
        R"({"CameraNoise":1,"RateProfile":2,"Language":)" + NestedArrays(100000) + "}"};
    int index = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        UseRoot("case" + std::to_string(index++));
        WriteData(GENERAL, text);
        // The same text serves both files, which is why the objects among the texts name a member
        // of either record.
        WriteData(RATE, text);
        LogCapture log;
        StoreEvents events;
        SettingsManager* store = VerifiedStore();
        // A bad file does not hold up the start: the events are the same two, in the same order,
        // as on a first start.
        EXPECT_EQ(events.Names, (std::vector<std::string>{"Completed", "Applied"}));
        EXPECT_TRUE(store->GeneralSettings().CompareTo(Factory<GeneralSettings>()));
        EXPECT_TRUE(store->RateSettings().CompareTo(Factory<RateSettings>()));
        EXPECT_EQ(ReadData(GENERAL), ToJson(Factory<GeneralSettings>(), true));
        EXPECT_EQ(ReadData("Settings/GeneralSettings.json.corrupt"), text);
        EXPECT_EQ(ReadData("Settings/RateSettings.json.corrupt"), text);
        EXPECT_TRUE(log.Contains("is not a settings file"));
    }
}

TEST_F(SettingsManagerTest, OnlyAJoystickFileFromBeforeTheCutOffIsReplaced) {
    // The limit itself still counts as old: a file created at that second is replaced, and one
    // created a second later is kept.
    const long long cutoff = ToUnixSeconds(SettingsManager::JOYSTICK_FILE_CUTOFF);
    ASSERT_EQ(cutoff, 1644415200);
    struct Case {
        const char* name;
        bool known;
        long long created;
        bool kept;
    } cases[] = {
        {"at the cut-off", true, cutoff, false},
        {"long before", true, 0, false},
        {"a second later", true, cutoff + 1, true},
        {"unknown creation time", false, 0, true},
    };
    const std::string calibrated =
        R"({"JoystickName":"Pad","IsCalibrated":true,"IsRadioTransmitter":false,"Axis":[],)"
        R"("IndexThrottle":1,"IndexYaw":0,"IndexPitch":3,"IndexRoll":2,"IndexReset":-1,"IndexArm":-1,)"
        R"("IndexFlightMode":-1,"InvertThrottle":-1,"InvertYaw":1,"InvertPitch":-1,"InvertRoll":1,)"
        R"("InvertReset":1,"InvertArm":1,"InvertFlightMode":1})";
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseRoot("case" + std::to_string(index++));
        WriteData(JOYSTICK, calibrated);
        // The return value says whether a time is known. In the last case the time handed out is
        // 0, which would be far too old, yet the false result keeps the file. The case is captured
        // by copy because the reader stays installed after the loop has ended.
        SettingsManager::SetCreationTimeReader([c](const std::string&, DateTime& created) {
            created = FromUnixSeconds(c.created);
            return c.known;
        });
        SettingsManager* store = VerifiedStore();
        EXPECT_EQ(store->JoystickSettings().IsCalibrated, c.kept);
        // A kept calibration is compared as text, so a harmless-looking rewrite would fail as
        // well.
        EXPECT_EQ(ReadData(JOYSTICK), c.kept ? calibrated : ToJson(Factory<JoystickSettings>(), true));
    }

    // The file system's own creation time: a file made now is kept.
    SettingsManager::SetCreationTimeReader({});
    UseRoot("filesystem");
    WriteData(JOYSTICK, calibrated);
    EXPECT_TRUE(VerifiedStore()->JoystickSettings().IsCalibrated);
}

TEST_F(SettingsManagerTest, TheResolutionRequestUsesTheWidestModeWithSwappedAxes) {
    // The requested width comes from the mode's height and the other way round, both scaled and
    // rounded up. For 1080 by 2400 at 0.6f, the products round to exactly 1440 and 648 in single
    // precision, so nothing is added; in the landscape case they land just above whole numbers.
    // Changing the precision or the order of the arithmetic can shift a size by one pixel.
    struct Case {
        const char* name;
        std::vector<Resolution> modes;
        float scaler;
        bool requested;
        int width;
        int height;
    } cases[] = {
        {"portrait phone", {{1080, 2400, 60}}, 0.6f, true, 1440, 648},
        // 0.6f x 720 and 0.6f x 1600 lie just above 432 and 960 in single precision.
        {"landscape list", {{1600, 720, 60}}, 0.6f, true, 433, 961},
        {"first of the widest",
         {{1280, 720, 60}, {1920, 1080, 60}, {1920, 1200, 60}, {800, 1280, 60}},
         0.5f,
         true,
         540,
         960},
        {"zero scale", {{1920, 1080, 60}}, 0.0f, false, 0, 0},
        {"negative scale", {{1920, 1080, 60}}, -0.6f, false, 0, 0},
        {"no modes listed", {}, 0.6f, false, 0, 0},
    };
    // One store serves the whole table, without verification: an apply works from the records in
    // memory and needs no files to have been read.
    SettingsManager* store = NewStore();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = std::make_unique<HeadlessScreen>(c.modes);
        // Taken before the move, since the screen system owns the backend afterwards. The pointer
        // stays good until the next SetBackend().
        HeadlessScreen* headless = screen.get();
        Screen::SetBackend(std::move(screen));
        LogCapture log;
        store->UnapliedVideoSettings().ResolutionScaler = c.scaler;
        store->ApplySettings();
        // The backend is new in each round, so its count starts at 0. An unusable size must lead
        // to no request at all and not to one with a size of zero.
        ASSERT_EQ(headless->RequestCount(), c.requested ? 1 : 0);
        if (c.requested) {
            EXPECT_EQ(headless->LastRequest(), (Resolution{c.width, c.height, 60}));
            EXPECT_TRUE(headless->FullScreen());
        } else {
            EXPECT_TRUE(log.Contains("gives no usable size"));
        }
    }
}

// The display's widest mode goes to the application manager on the first apply; later applies leave it.
TEST_F(SettingsManagerTest, TheOriginalScreenResolutionIsTakenOnTheFirstApplyOnly) {
    auto* application = GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
    // Widest goes by width alone: 1080 by 2400 wins over 1000 by 3000 although the latter is
    // taller and has more pixels. It is stored unswapped, unlike the resolution request.
    Screen::SetBackend(std::make_unique<HeadlessScreen>(
        std::vector<Resolution>{{720, 1600, 60}, {1080, 2400, 60}, {1000, 3000, 60}}));
    SettingsManager* store = NewStore();
    EXPECT_EQ(application->OriginalScreenResolution(), Vector2(0, 0));
    store->ApplySettings();
    EXPECT_EQ(application->OriginalScreenResolution(), Vector2(1080, 2400));
    Screen::SetBackend(std::make_unique<HeadlessScreen>(std::vector<Resolution>{{3000, 2000, 60}}));
    store->ApplySettings();
    EXPECT_EQ(application->OriginalScreenResolution(), Vector2(1080, 2400));
    // The second apply does use the new display: the height 2000 times the scale 0.6 gives the
    // width 1200. Just the remembered original stays as it was.
    EXPECT_EQ(Screen::Width(), 1200);
}

TEST_F(SettingsManagerTest, ApplyPushesTimeQualityAndLanguageIntoTheEngine) {
    SettingsManager* store = NewStore();
    StoreEvents events;
    // Set to a value other than the expected 0.02, so that the check below proves the apply sets
    // the step.
    Time::SetFixedDeltaTime(0.1f);
    // A reference into the store's unapplied record. It stays usable across applies, and the later
    // parts of the test keep editing through it.
    VideoSettings& video = store->UnapliedVideoSettings();
    video.TextureQuality = 1;
    video.AntiAliasing = 2;
    video.AnisotropicFiltering = 2;
    video.VerticalSync = 5;  // passed on as stored
    video.FrameLimiter = 30;
    video.Shadows = 1;
    video.ShadowsQuality = 3;
    video.MaxLevelOfDetailValue = 7;
    store->UnapliedGeneralSettings().Language = 1;
    store->ApplySettings();
    EXPECT_EQ(events.Take(), std::vector<std::string>{"Applied"});
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::TargetFrameRate(), 30);
    EXPECT_EQ(QualitySettings::MasterTextureLimit(), 2);
    EXPECT_EQ(QualitySettings::AntiAliasing(), 4);
    EXPECT_EQ(QualitySettings::Anisotropic(), AnisotropicFiltering::FORCE_ENABLE);
    EXPECT_EQ(QualitySettings::VSyncCount(), 5);
    EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::HARD_ONLY);
    EXPECT_EQ(QualitySettings::ShadowMapResolution(), ShadowResolution::VERY_HIGH);
    EXPECT_EQ(QualitySettings::MaximumLodLevel(), 7);
    EXPECT_EQ(Localization::CurrentLanguage(), "German");
    // The applied records are saved.
    EXPECT_EQ(Parse<VideoSettings>(ReadData(VIDEO)).FrameLimiter, 30);
    EXPECT_EQ(Parse<GeneralSettings>(ReadData(GENERAL)).Language, 1);

    // No limit for 0 or less; sample counts per index.
    for (int limit : {0, -5}) {
        // Both must reach the engine as -1, its value for no limit, so the stored 0 or -5 is not
        // passed on.
        video.FrameLimiter = limit;
        store->ApplySettings();
        EXPECT_EQ(Time::TargetFrameRate(), -1) << limit;
    }
    // The loop ends on index 3 and leaves 8 samples set, which is the value the out-of-range part
    // below expects to find unchanged.
    const int samples[] = {0, 2, 4, 8};
    for (int i = 0; i < 4; ++i) {
        video.AntiAliasing = i;
        store->ApplySettings();
        EXPECT_EQ(QualitySettings::AntiAliasing(), samples[i]);
    }

    // Out-of-range choices leave their value, while every later step still runs.
    LogCapture log;
    // Vertical sync is not among these because it is passed on unchecked. The frame limit 45 and
    // the detail level 1 are valid and come after refused choices, so they prove that a refusal
    // does not end the apply.
    for (int bad : {5, -1}) {
        video.TextureQuality = bad;
        video.AntiAliasing = bad;
        video.AnisotropicFiltering = bad;
        video.Shadows = bad;
        video.ShadowsQuality = bad;
        video.FrameLimiter = 45;
        video.MaxLevelOfDetailValue = 1;
        // Gives 7 for the first round, an unknown language that must leave German in place, and 1
        // for the second, which is German itself.
        store->UnapliedGeneralSettings().Language = bad + 2;
        store->ApplySettings();
        EXPECT_EQ(QualitySettings::MasterTextureLimit(), 2);
        EXPECT_EQ(QualitySettings::AntiAliasing(), 8);
        EXPECT_EQ(QualitySettings::Anisotropic(), AnisotropicFiltering::FORCE_ENABLE);
        EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::HARD_ONLY);
        EXPECT_EQ(QualitySettings::ShadowMapResolution(), ShadowResolution::VERY_HIGH);
        EXPECT_EQ(Time::TargetFrameRate(), 45);
        EXPECT_EQ(QualitySettings::MaximumLodLevel(), 1);
        EXPECT_EQ(Localization::CurrentLanguage(), "German");
    }
    EXPECT_TRUE(log.Contains("language index 7 is unknown"));
    EXPECT_TRUE(log.Contains("TextureQuality 5 is out of range"));
}

TEST_F(SettingsManagerTest, PresetsAreCopiedAndEditsTurnTheProfileCustom) {
    WritePresets();
    // A broken preset is skipped with a message and does not cost the other three.
    WriteData("Settings/Rates/zz_broken.json", "{ not json");
    LogCapture log;
    SettingsManager* store = VerifiedStore();
    ASSERT_EQ(store->RateProfiles().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(store->RateProfiles()[static_cast<size_t>(i)].RateProfile, i);
    EXPECT_TRUE(log.Contains("zz_broken.json' is not a rate preset"));
    // Copies, so the comparisons below hold against the presets as loaded even if an edit were to
    // reach into the store's list.
    const RateSettings beginner = store->RateProfiles()[0];
    const RateSettings advanced = store->RateProfiles()[2];
    ASSERT_EQ(store->LastRateProfile(), 1);

    StoreEvents events;
    // Edits the store's own record in place and hands that same record back, as a settings screen
    // may do. By the time the setter runs the old values are gone, so it cannot detect a change by
    // comparing its argument with the record. Of the events, just the preset ones are returned and
    // the rest are dropped.
    auto write = [&](const std::function<void(RateSettings&)>& change) {
        RateSettings& edit = store->UnapliedRateSettings();
        change(edit);
        store->SetUnapliedRateSettings(edit);
        std::vector<std::string> presetEvents;
        for (auto& name : events.Take())
            if (name.rfind("Preset", 0) == 0) presetEvents.push_back(name);
        return presetEvents;
    };
    using Events = std::vector<std::string>;

    EXPECT_EQ(write([](RateSettings& r) { r.RateProfile = 2; }), Events{"Preset(true)"});
    EXPECT_TRUE(store->UnapliedRateSettings().CompareTo(advanced));
    // Writing the shown preset back untouched is no edit.
    EXPECT_EQ(write([](RateSettings&) {}), Events{});
    EXPECT_EQ(store->UnapliedRateSettings().RateProfile, 2);

    // Changing a number while a preset is shown turns profile 2 into 3 and reports false, with the
    // new 1.3 kept.
    EXPECT_EQ(write([](RateSettings& r) { r.PitchRate.RCRate = 1.3f; }), Events{"Preset(false)"});
    EXPECT_EQ(store->UnapliedRateSettings().RateProfile, 3);
    EXPECT_EQ(store->UnapliedRateSettings().PitchRate.RCRate, 1.3f);
    EXPECT_EQ(write([](RateSettings& r) { r.RollRate.RCExpo = 0.4f; }), Events{});  // already Custom

    // Picking the preset again overwrites both edits, 1.3 and 0.4, with the preset's numbers.
    EXPECT_EQ(write([](RateSettings& r) { r.RateProfile = 2; }), Events{"Preset(true)"});
    EXPECT_TRUE(store->UnapliedRateSettings().CompareTo(advanced));

    // An explicit Custom choice, an edit, then the earlier preset: copied at the first pick.
    EXPECT_EQ(write([](RateSettings& r) { r.RateProfile = 3; }), Events{});
    EXPECT_EQ(write([](RateSettings& r) { r.YawRate.SuperRate = 0.1f; }), Events{});
    EXPECT_EQ(write([](RateSettings& r) { r.RateProfile = 2; }), Events{"Preset(true)"});
    EXPECT_TRUE(store->UnapliedRateSettings().CompareTo(advanced));

    EXPECT_EQ(write([](RateSettings& r) { r.RateProfile = 0; }), Events{"Preset(true)"});
    EXPECT_TRUE(store->UnapliedRateSettings().CompareTo(beginner));
    // The preset differs from the applied rates: the change checks say so.
    store->CheckForChanges();
    EXPECT_EQ(events.Take(),
              (Events{"General(false)", "Drone(false)", "Video(false)", "Rate(true)", "Any(true)"}));
}

TEST_F(SettingsManagerTest, WithoutPresetsTheNumbersStayAndTheProfileIsRemembered) {
    // Set before the store exists, so that the folder is really absent and not just empty.
    _withoutRatesFolder = true;
    LogCapture log;
    SettingsManager* store = VerifiedStore();
    EXPECT_TRUE(store->RateProfiles().empty());
    EXPECT_TRUE(log.Contains("no rate presets"));
    StoreEvents events;
    RateSettings& edit = store->UnapliedRateSettings();
    edit.RateProfile = 2;
    store->SetUnapliedRateSettings(edit);
    EXPECT_EQ(events.Count("Preset"), 0);
    EXPECT_EQ(store->LastRateProfile(), 2);
    // With nothing to copy, profile 2 is shown with the factory numbers, and no preset event
    // claims otherwise.
    EXPECT_EQ(store->UnapliedRateSettings().PitchRate.RCRate, 1.0f);
}

TEST_F(SettingsManagerTest, RevertAndFactoryResetWithTheirEvents) {
    WritePresets();
    SettingsManager* store = VerifiedStore();
    StoreEvents events;
    store->CheckForChanges();
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"General(false)", "Drone(false)", "Video(false)",
                                                       "Rate(false)", "Any(false)"}));

    store->UnapliedDroneSettings().CameraAngle = 10;
    // Handing the record back triggers the change checks by itself, without a call to
    // CheckForChanges(). The combined "Any" follows the four single results.
    store->SetUnapliedDroneSettings(store->UnapliedDroneSettings());
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"General(false)", "Drone(true)", "Video(false)",
                                                       "Rate(false)", "Any(true)"}));
    RateSettings rates = store->UnapliedRateSettings();
    rates.RateProfile = 2;
    store->SetUnapliedRateSettings(rates);
    events.Take();

    store->RevertSettings();
    // The checks run after the records are restored, so all of them report false, and "Reverted"
    // comes last. No preset event appears although the profile goes from 2 back to 1.
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"General(false)", "Drone(false)", "Video(false)",
                                                       "Rate(false)", "Any(false)", "Reverted"}));
    EXPECT_EQ(store->UnapliedDroneSettings().CameraAngle, 30.0f);
    // The remembered profile has to go back together with the numbers. If it stayed at 2, the pick
    // of 2 below would look like no change and copy nothing.
    EXPECT_EQ(store->LastRateProfile(), 1);
    // Back on the applied profile, picking the preset shown before the revert copies it again.
    rates = store->UnapliedRateSettings();
    rates.RateProfile = 2;
    store->SetUnapliedRateSettings(rates);
    EXPECT_EQ(events.Count("Preset(true)"), 1);
    events.Take();

    store->UnapliedGeneralSettings().DroneMotors = -3.0f;
    store->ApplySettings();
    EXPECT_TRUE(store->IsFactoryResetPossible());
    EXPECT_EQ(store->RateSettings().RateProfile, 2);
    events.Take();

    // The reset goes through an apply, so the engine and the files follow too; "Reset" is raised
    // after "Applied".
    store->ResetToFactory();
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"Applied", "Reset"}));
    EXPECT_FALSE(store->IsFactoryResetPossible());
    EXPECT_EQ(store->LastRateProfile(), 1);
    EXPECT_EQ(ReadData(GENERAL), ToJson(Factory<GeneralSettings>(), true));
    EXPECT_EQ(ReadData(RATE), ToJson(Factory<RateSettings>(), true));
}

TEST_F(SettingsManagerTest, AFailedWriteLeavesTheOldFile) {
    SettingsManager* store = VerifiedStore();
    const std::string before = ReadData(GENERAL);
    StoreEvents events;
    LogCapture log;
    // The write breaks off after 10 bytes, in the middle of the record. The old file can survive
    // that only if a save does not write straight over it.
    FileSystem::SetWriteFailureAfterBytes(10);
    store->UnapliedGeneralSettings().DroneMotors = -1.0f;
    store->ApplySettings();
    // The saves run outside the frame loop. Clearing the failure switch before they are done could
    // let them succeed.
    store->WaitForFileWrites();
    FileSystem::SetWriteFailureAfterBytes(-1);
    EXPECT_EQ(ReadData(GENERAL), before);
    EXPECT_TRUE(log.Contains("could not write"));
    // A failed save does not hold back the event or undo the apply: the new value -1 holds in
    // memory while the disk keeps the old one.
    EXPECT_EQ(events.Names, std::vector<std::string>{"Applied"});
    EXPECT_EQ(store->GeneralSettings().DroneMotors, -1.0f);
}

TEST_F(SettingsManagerTest, JoystickRecordChangesAreAnnouncedAndSaved) {
    SettingsManager* store = VerifiedStore();
    StoreEvents events;
    JoystickSettings calibrated = Factory<JoystickSettings>();
    calibrated.JoystickName = "Radio";
    calibrated.IsCalibrated = true;
    calibrated.Axis.push_back({3, -0.5f, 0.5f, 0.0f});
    store->SetJoystickSettings(calibrated);
    EXPECT_EQ(events.Names, std::vector<std::string>{"Joystick"});
    // Setting the record announces it; this separate call brings it to disk, because an apply does
    // not write the joystick file.
    store->UpdateJoystickSettingsJSONFile();
    EXPECT_TRUE(RecordsEqual(Parse<JoystickSettings>(ReadData(JOYSTICK)), calibrated));
}

TEST_F(SettingsManagerTest, ASecondVerificationWhileOneRunsIsIgnored) {
    SettingsManager* store = NewStore();
    StoreEvents events;
    LogCapture log;
    store->VerifyFiles();
    Frames(3);
    store->VerifyFiles();
    // A full run's worth of frames after the second call, so a second verification started then
    // would have time to finish and be counted.
    Frames(VERIFICATION_FRAMES);
    EXPECT_EQ(events.Count("Completed"), 1);
    EXPECT_TRUE(log.Contains("already running"));
}

// An apply's saves leave the frame loop; they still land in the order asked, a direct save after them is not
// overtaken by them, and a manager that goes finishes them first.
TEST_F(SettingsManagerTest, AnApplysSavesLandInOrderAndBeforeTheManagerGoes) {
    SettingsManager* store = VerifiedStore();
    // Three saves of the same file in quick succession. The last one has to win, so they may not
    // overtake one another.
    for (int language : {1, 0, 1}) {
        store->UnapliedGeneralSettings().Language = language;
        store->ApplySettings();
    }
    store->WaitForFileWrites();
    EXPECT_FALSE(store->IsWritingFiles());
    EXPECT_EQ(Parse<GeneralSettings>(ReadData(GENERAL)).Language, 1);

    store->UnapliedDroneSettings().FlightMode = 2;
    store->ApplySettings();
    // Changes the applied record directly after the apply has queued a save with 2. If that queued
    // save landed after the direct one, the file would end up with 2 in place of 1.
    store->DroneSettings().FlightMode = 1;
    store->UpdateDroneSettingsJSONFile();  // on disk when it returns, after the apply's save
    EXPECT_EQ(Parse<DroneSettings>(ReadData(DRONE)).FlightMode, 1);

    store->UnapliedVideoSettings().FrameLimiter = 30;
    store->ApplySettings();
    // Takes effect with the next frame, while the apply's saves may still be waiting.
    Destroy(store->GetGameObject());
    Frames(1);
    // Without a manager, ReadData() has nothing to wait for, so the check below sees exactly what
    // was on disk once the manager had gone.
    ASSERT_EQ(SettingsManager::Instance(), nullptr);
    EXPECT_EQ(Parse<VideoSettings>(ReadData(VIDEO)).FrameLimiter, 30);
}
