/*
 * Checks the settings records as data: the JSON text they write and read, the equality they
 * report, the independence of their deep copies and the option texts that go with them. The tests
 * take a constructed record, often overlaid with its editor values, change something and pass it
 * through ToJson, FromJson, CompareTo or DeepCopyFrom. The list returned by T::Fields() sets the
 * number and order of the changes that the comparison tests must supply. No state is shared
 * between tests, since they build their own records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/settings/AudioSettings.h"
#include "core/settings/DroneSettings.h"
#include "core/settings/GeneralSettings.h"
#include "core/settings/JoystickSettings.h"
#include "core/settings/RateSettings.h"
#include "core/settings/VideoSettings.h"
#include "support/EngineFixture.h"

using namespace nimbrel;
using nimbrel::testing::LogCapture;

namespace {

// Overlays the editor values on a constructed record, and the two sets differ: LineAssistance is 1
// here but 0 after construction alone, and the throttle SuperRate is 0.4 instead of 0.7. Tests
// about missing JSON fields therefore construct their records directly.
template <class T>
T Factory() {
    T record;
    record.FillWithEditorValues();
    return record;
}

// Gives the very next float above the value, so a comparison with a tolerance would call the two
// equal and fail the test. The step goes upwards for values below 1e9; from 0.0 it leads to the
// smallest positive float.
float NextFloat(float value) {
    return std::nextafter(value, 1e9f);
}

// Every field changed in turn must make the records unequal, and a deep copy must make them equal again.
template <class T>
void ExpectEachFieldCounts(const std::vector<std::function<void(T&)>>& changes) {
    const T original = Factory<T>();
    // Changes and fields are paired by position, so a field added to a record without a change in
    // the test stops here. Stopping also keeps the index into Entries() within bounds.
    ASSERT_EQ(changes.size(), T::Fields().Entries().size());
    for (size_t i = 0; i < changes.size(); ++i) {
        T changed = original;
        changes[i](changed);
        // Asked from both sides, so a result that depends on which record is the caller is
        // noticed.
        EXPECT_FALSE(changed.CompareTo(original)) << T::Fields().Entries()[i].Name;
        EXPECT_FALSE(original.CompareTo(changed)) << T::Fields().Entries()[i].Name;
        // The copy starts from constructed values, so a field that DeepCopyFrom left out shows up
        // wherever its constructed value differs from the changed one.
        T copy;
        copy.DeepCopyFrom(changed);
        EXPECT_TRUE(copy.CompareTo(changed)) << T::Fields().Entries()[i].Name;
    }
}

}  // namespace

TEST(SettingsRecords, FactoryFilesHoldExactlyTheStoredFieldsInOrder) {
    // The raw string carries its line breaks and four-space indents literally, so the indented
    // form must match byte for byte. A whole-number float keeps its decimal point, as in -15.0,
    // which tells it apart from the integers.
    EXPECT_EQ(ToJson(Factory<GeneralSettings>(), true), R"({
    "CameraNoise": 0,
    "Language": 0,
    "JoystickHUD": 0,
    "PostProcessing": 0,
    "LineAssistance": 1,
    "DroneMotors": -15.0
})");
    EXPECT_EQ(ToJson(Factory<DroneSettings>()),
              R"({"FlightMode":0,"CameraFieldOfView":70.0,"CameraAngle":30.0,"CameraFisheyeAmount":0.5})");
    // Floats are expected in their short form: 0.6, not the 0.6000000238 that the same float shows
    // when widened to double.
    EXPECT_EQ(
        ToJson(Factory<VideoSettings>()),
        R"({"ResolutionScaler":0.6,"TextureQuality":3,"AntiAliasing":0,"AnisotropicFiltering":0,)"
        R"("VerticalSync":0,"FrameLimiter":60,"Shadows":0,"ShadowsQuality":0,"MaxLevelOfDetailValue":2,)"
        R"("MotionBlur":0})");
    EXPECT_EQ(ToJson(Factory<RateSettings>()),
              R"({"RateProfile":1,"PitchRate":{"RCRate":1.0,"SuperRate":0.7,"RCExpo":0.0},)"
              R"("RollRate":{"RCRate":1.0,"SuperRate":0.7,"RCExpo":0.0},)"
              R"("YawRate":{"RCRate":1.0,"SuperRate":0.7,"RCExpo":0.0},)"
              R"("ThrottleRate":{"RCRate":1.0,"SuperRate":0.4,"RCExpo":0.0}})");
    JoystickSettings joystick = Factory<JoystickSettings>();
    // The factory record has an empty axis list, so one element is added to show how nested list
    // entries are written.
    joystick.Axis.push_back({2, -1.0f, 1.0f, 0.25f});
    EXPECT_EQ(
        ToJson(joystick),
        R"({"JoystickName":"","IsCalibrated":false,"IsRadioTransmitter":true,)"
        R"("Axis":[{"ChannelIndex":2,"ValueMinimum":-1.0,"ValueMaximum":1.0,"RestingValue":0.25}],)"
        R"("IndexThrottle":-1,"IndexYaw":-1,"IndexPitch":-1,"IndexRoll":-1,"IndexReset":-1,"IndexArm":-1,)"
        R"("IndexFlightMode":-1,"InvertThrottle":1,"InvertYaw":1,"InvertPitch":1,"InvertRoll":1,)"
        R"("InvertReset":1,"InvertArm":1,"InvertFlightMode":1})");

    // Written files read back to the same values.
    RateSettings back{};
    // The target starts with a throttle SuperRate of 0.7, so equality with the factory's 0.4 shows
    // that the value came from the text. This also reads the indented layout, while the expected
    // text above is the compact one.
    ASSERT_TRUE(FromJson(ToJson(Factory<RateSettings>(), true), back));
    EXPECT_TRUE(back.CompareTo(Factory<RateSettings>()));
    JoystickSettings joystickBack{};
    ASSERT_TRUE(FromJson(ToJson(joystick, true), joystickBack));
    EXPECT_TRUE(RecordsEqual(joystickBack, joystick));
}

TEST(SettingsRecords, EveryStoredFieldTakesPartInTheComparison) {
    // The order must follow the field list, because the failure message takes the field name from
    // the same index. Each new value must differ from the factory value: LineAssistance starts at
    // 1 and so goes to 0, while its integer neighbours start at 0 and go up.
    ExpectEachFieldCounts<GeneralSettings>({
        [](auto& s) { s.CameraNoise = 1; },
        [](auto& s) { s.Language = 3; },
        [](auto& s) { s.JoystickHUD = 1; },
        [](auto& s) { s.PostProcessing = 1; },
        [](auto& s) { s.LineAssistance = 0; },
        [](auto& s) { s.DroneMotors = NextFloat(s.DroneMotors); },
    });
    ExpectEachFieldCounts<DroneSettings>({
        [](auto& s) { s.FlightMode = 2; },
        [](auto& s) { s.CameraFieldOfView = NextFloat(s.CameraFieldOfView); },
        [](auto& s) { s.CameraAngle = 0; },
        [](auto& s) { s.CameraFisheyeAmount = NextFloat(s.CameraFisheyeAmount); },
    });
    ExpectEachFieldCounts<VideoSettings>({
        [](auto& s) { s.ResolutionScaler = NextFloat(s.ResolutionScaler); },
        [](auto& s) { s.TextureQuality = 0; },
        [](auto& s) { s.AntiAliasing = 2; },
        [](auto& s) { s.AnisotropicFiltering = 1; },
        [](auto& s) { s.VerticalSync = 1; },
        [](auto& s) { s.FrameLimiter = 30; },
        [](auto& s) { s.Shadows = 2; },
        [](auto& s) { s.ShadowsQuality = 3; },
        [](auto& s) { s.MaxLevelOfDetailValue = 0; },
        [](auto& s) { s.MotionBlur = 1; },
    });
    // Setting Music to 0 counts as a change only as long as its factory value is something else.
    ExpectEachFieldCounts<AudioSettings>({
        [](auto& s) { s.Music = 0; },
        [](auto& s) { s.UIUX = NextFloat(s.UIUX); },
    });

    // The rate record: its profile and each of the twelve numbers by one float step.
    const RateSettings original = Factory<RateSettings>();
    RateSettings profile = original;
    profile.RateProfile = 3;
    EXPECT_FALSE(profile.CompareTo(original));
    for (auto axis : {&RateSettings::PitchRate, &RateSettings::RollRate, &RateSettings::YawRate,
                      &RateSettings::ThrottleRate}) {
        // Pointers to members choose the triple first and the number inside it second, which gives
        // 4 times 3 runs, each from a fresh copy of the original.
        for (auto number : {&DroneRates::RCRate, &DroneRates::SuperRate, &DroneRates::RCExpo}) {
            RateSettings changed = original;
            float& value = (changed.*axis).*number;
            value = NextFloat(value);
            EXPECT_FALSE(changed.CompareTo(original));
            RateSettings copy;
            copy.DeepCopyFrom(changed);
            EXPECT_TRUE(copy.CompareTo(changed));
        }
    }
}

TEST(SettingsRecords, ADeepCopyOwnsItsRateTriples) {
    RateSettings source = Factory<RateSettings>();
    RateSettings copy;
    copy.DeepCopyFrom(source);
    // The writes go to the copy and the checks read the source, so triples shared by both would
    // show up as 0.9 and 2.0.
    copy.ThrottleRate.SuperRate = 0.9f;
    copy.PitchRate.RCRate = 2.0f;
    EXPECT_EQ(source.ThrottleRate.SuperRate, 0.4f);
    EXPECT_EQ(source.PitchRate.RCRate, 1.0f);
}

TEST(SettingsRecords, ReadingMatchesByNameAndKeepsConstructionValues) {
    LogCapture log;
    GeneralSettings general;
    // An option table's name is no stored field, neither read nor written.
    ASSERT_TRUE(FromJson(R"({"Language":2,"LangaugeOptions":["x"],"Unknown":true})", general));
    EXPECT_EQ(general.Language, 2);
    EXPECT_EQ(general.LineAssistance, 0);  // missing: as constructed, until the store's upgrade step
    // Searching for the bare word catches every table with Options in its name, not just the one
    // in the text read above.
    EXPECT_EQ(ToJson(general).find("Options"), std::string::npos);

    RateSettings rates;
    ASSERT_TRUE(FromJson(R"({"RateProfile":2,"PitchRate":{"RCRate":1.5}})", rates));
    EXPECT_EQ(rates.PitchRate.RCRate, 1.5f);
    EXPECT_EQ(rates.PitchRate.SuperRate, 0.7f);  // a new triple starts at 1.0, 0.7, 0
    // The whole ThrottleRate object is missing from the text, so it keeps the constructed 0.7 and
    // not the 0.4 of the editor values.
    EXPECT_EQ(rates.ThrottleRate.SuperRate, 0.7f);

    JoystickSettings joystick;
    ASSERT_TRUE(FromJson(R"({"JoystickName":"6 Axis Pad"})", joystick));
    EXPECT_TRUE(joystick.Axis.empty());
    // Also the constructed value; the editor values would give -1.
    EXPECT_EQ(joystick.IndexArm, 0);
}

TEST(SettingsRecords, InvertValuesAndTheirOptionIndices) {
    // Only -1 maps to index 1. Other values, including the out-of-range 5, fall back to index 0.
    struct Case {
        int value;
        int index;
    } toIndex[] = {{-1, 1}, {1, 0}, {0, 0}, {5, 0}};
    for (auto c : toIndex) EXPECT_EQ(JoystickSettings::GetIndexBasedOnOption(c.value), c.index) << c.value;
    // The reverse direction falls back in the same way: index 1 gives -1, and 2 or -1 give the
    // plain value 1.
    struct Back {
        int index;
        int value;
    } toValue[] = {{1, -1}, {0, 1}, {2, 1}, {-1, 1}};
    for (auto c : toValue) EXPECT_EQ(JoystickSettings::GetValueBasedOnIndex(c.index), c.value) << c.index;
}

TEST(SettingsRecords, OptionTablesAndOutOfRangeLookups) {
    EXPECT_EQ(GeneralSettings::LangaugeOptions.size(), 5u);
    EXPECT_EQ(GeneralSettings::LangaugeOptions[1], "Setting Option/German");
    EXPECT_EQ(VideoSettings::AnisotorpicFiltertingOptions[1], "Setting Option/Per Texture");
    EXPECT_EQ(VideoSettings::ShadowsOptions[2], "Setting Option/Enabled All");
    EXPECT_EQ(RateSettings::RateProfileOptions[3], "Setting Option/Custom");
    // Must hold before the next line reads entry 20, the last of 21.
    ASSERT_EQ(JoystickSettings::AxisOptions.size(), 21u);
    EXPECT_EQ(JoystickSettings::AxisOptions[20], "Axis 20");
    EXPECT_EQ(OptionTerm(DroneSettings::FlightModeOptions, 2), "Setting Option/Horizon");
    // An index past the end or below zero is no error: the lookup returns the number itself as
    // text.
    EXPECT_EQ(OptionTerm(DroneSettings::FlightModeOptions, 7), "7");
    EXPECT_EQ(OptionTerm(DroneSettings::FlightModeOptions, -1), "-1");
}
