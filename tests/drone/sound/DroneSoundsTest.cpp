// The drone's sound drivers: the three throttle bands with their rise and fall rates, the angular whine of a
// real manoeuvre, and the manoeuvre noise on the drone itself.
#include "controls/JoystickManager.h"
#include "drone/FlightHarness.h"
#include "drone/electronics/Sensors.h"
#include "drone/sound/AngularSoundManager.h"
#include "drone/sound/MotorSoundManager.h"
#include "drone/sound/RealDroneSoundEffects.h"
#include "drone/sound/SoundSmoothing.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"

namespace nimbrel::testing {
namespace {

constexpr float HZ60 = 1.0f / 60.0f;

TEST(SoundSmoothing, ClosesAShareOfTheGapPerFrameAndNeverOvershoots) {
    EXPECT_FLOAT_EQ(SmoothSound(0, 60, HZ60, 1), 1.0f) << "1 per second closes 1/60 of the gap";
    EXPECT_FLOAT_EQ(SmoothSound(60, 0, HZ60, 5), 55.0f) << "5 per second closes 5/60";
    EXPECT_FLOAT_EQ(SmoothSound(-80, -10, 10.0f, 1), -10.0f) << "a long frame lands on the target";
}

// A stick the test holds where it likes.
class HeldStick : public MobileJoystick {
public:
    void Hold(float vertical) { _held = vertical; }
    float Horizontal() const override { return 0; }
    float Vertical() const override { return _held; }

private:
    float _held = -1;
};

class MotorSoundTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Mixer = AudioMixer::Create("Drone");
        const char* names[] = {"Low", "Mid", "High"};
        const char* volumes[] = {MotorSoundManager::LOW_VOLUME, MotorSoundManager::MID_VOLUME,
                                 MotorSoundManager::HIGH_VOLUME};
        const char* pitches[] = {MotorSoundManager::LOW_PITCH, MotorSoundManager::MID_PITCH,
                                 MotorSoundManager::HIGH_PITCH};
        for (int i = 0; i < 3; ++i) {
            Groups[i] = Mixer->CreateGroup(names[i]);
            Mixer->ExposeParameter(volumes[i], Groups[i].get(), AudioMixer::Parameter::VOLUME);
            Mixer->ExposeParameter(pitches[i], Groups[i].get(), AudioMixer::Parameter::PITCH);
        }
        GameObject* sticks = GameObject::Create("JoystickManager");
        Stick = sticks->AddComponent<HeldStick>();
        sticks->AddComponent<JoystickManager>()->SetOnScreenSticks(sticks, Stick, nullptr);
        ConstructionScope scope;
        Sound = GameObject::Create("Drone Sounds")->AddComponent<MotorSoundManager>();
        // Linear curves, each band its own: volume from -60 + 10 i dB at idle to -20 + 10 i at full, pitch
        // from 0.5 to 1.5 + i.
        auto band = [this](int i) {
            const float f = static_cast<float>(i);
            return MotorSoundManager::Band{
                Groups[i], AnimationCurve({{0, -60 + 10 * f, 40, 40}, {1, -20 + 10 * f, 40, 40}}),
                AnimationCurve({{0, 0.5f, 1 + f, 1 + f}, {1, 1.5f + f, 1 + f, 1 + f}})};
        };
        Sound->SetBands(band(0), band(1), band(2));
    }
    void Throttle(float throttle) { Stick->Hold((throttle - 1000) / 500 - 1); }
    float Read(const char* name) const {
        float value = 0;
        EXPECT_TRUE(Mixer->GetFloat(name, value)) << name;
        return value;
    }
    struct Values {
        float volume, pitch;
    };
    Values Band(int i) const {
        const Values all[] = {{Sound->CurrentLowVolume(), Sound->CurrentLowPitch()},
                              {Sound->CurrentMidVolume(), Sound->CurrentMidPitch()},
                              {Sound->CurrentHighVolume(), Sound->CurrentHighPitch()}};
        return all[i];
    }

    std::shared_ptr<AudioMixer> Mixer;
    std::shared_ptr<AudioMixerGroup> Groups[3];
    HeldStick* Stick = nullptr;
    MotorSoundManager* Sound = nullptr;
};

TEST_F(MotorSoundTest, BandsStartSilentWithoutTouchingTheirPitch) {
    for (const char* volume :
         {MotorSoundManager::LOW_VOLUME, MotorSoundManager::MID_VOLUME, MotorSoundManager::HIGH_VOLUME})
        EXPECT_FLOAT_EQ(Read(volume), AudioMixerGroup::SILENCE_DB) << volume;
    for (const char* pitch :
         {MotorSoundManager::LOW_PITCH, MotorSoundManager::MID_PITCH, MotorSoundManager::HIGH_PITCH})
        EXPECT_FLOAT_EQ(Read(pitch), 1.0f) << pitch << ": a pitch is never written as the volume floor";
}

TEST_F(MotorSoundTest, EachBandFollowsTheThrottleRisingSlowlyAndFallingFast) {
    const char* volumes[] = {MotorSoundManager::LOW_VOLUME, MotorSoundManager::MID_VOLUME,
                             MotorSoundManager::HIGH_VOLUME};
    const char* pitches[] = {MotorSoundManager::LOW_PITCH, MotorSoundManager::MID_PITCH,
                             MotorSoundManager::HIGH_PITCH};
    // Throttle 1500 is the middle of each curve; one frame rises by 1/60 of the gap.
    Throttle(1500);
    Frames(1, HZ60);
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        const float volumeTarget = -40 + 10 * f, pitchTarget = 1 + 0.5f * f;
        EXPECT_NEAR(Band(i).volume, -80 + (volumeTarget + 80) / 60, 1e-3f) << i;
        // The pitch starts at 1: below the target it rises at 1/s, at or above it falls at 5/s.
        const float pitchRate = pitchTarget > 1 ? 1.0f : 5.0f;
        EXPECT_NEAR(Band(i).pitch, 1 + (pitchTarget - 1) * pitchRate / 60, 1e-4f) << i;
        EXPECT_FLOAT_EQ(Read(volumes[i]), Band(i).volume);
        EXPECT_FLOAT_EQ(Read(pitches[i]), Band(i).pitch);
    }
    // Full throttle for long enough lands on the curves' ends (throttle 2000 is 1 on the curve).
    Throttle(2000);
    Frames(1, 10.0f);
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        EXPECT_FLOAT_EQ(Band(i).volume, -20 + 10 * f) << i;
        EXPECT_FLOAT_EQ(Band(i).pitch, 1.5f + f) << i;
    }
    // Back to idle (0 on the curve): falling closes 5/60 of the gap in a frame.
    Throttle(1000);
    Frames(1, HZ60);
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        EXPECT_NEAR(Band(i).volume, (-20 + 10 * f) - 40 * 5.0f / 60, 1e-3f) << i;
        EXPECT_NEAR(Band(i).pitch, (1.5f + f) - (1 + f) * 5.0f / 60, 1e-4f) << i;
    }
}

class DroneSoundTest : public FlightTest {};

// A roll flick gives a real angular acceleration: the whine's level rises to its cap and the mixer
// parameters follow its curves; before the first drone nothing is written, after the drone nothing changes.
TEST_F(DroneSoundTest, TheAngularWhineFollowsARoll) {
    auto mixer = AudioMixer::Create("Whine");
    auto low = mixer->CreateGroup("Low");
    mixer->ExposeParameter("Low_Volume_Angular", low.get(), AudioMixer::Parameter::VOLUME);
    mixer->ExposeParameter("Low_Pitch_Angular", low.get(), AudioMixer::Parameter::PITCH);
    mixer->SetFloat("Low_Volume_Angular", 7);  // a marker: not written before the first drone
    AngularSoundManager* whine = nullptr;
    {
        ConstructionScope scope;
        whine = GameObject::Create("Whine")->AddComponent<AngularSoundManager>();
        whine->_low = low;
        whine->_volum = AnimationCurve({{0, -80, 5000, 5000}, {0.01f, -30, 5000, 5000}});
        whine->_pitch = AnimationCurve({{0, 1, 50, 50}, {0.01f, 1.5f, 50, 50}});
    }
    Frames(3, HZ60);
    float volume = 0, pitch = 0;
    mixer->GetFloat("Low_Volume_Angular", volume);
    EXPECT_FLOAT_EQ(volume, 7.0f);
    EXPECT_FLOAT_EQ(whine->CurrentGyroNoise(), AngularSoundManager::INITIAL_NOISE);

    Drone d = Launch(DroneFlightMode::ACRO, 1400);
    ASSERT_EQ(whine->Drone(), d.Physic);
    // Rolling back and forth: the rate keeps changing, so the acceleration stays high. The level climbs from
    // -80 at 5 per second, so it takes about two seconds to reach the curves' range.
    int capped = 0;
    for (int i = 0; i < 150; ++i) {
        d.Sticks((i / 5) % 2 ? -400.0f : 400.0f, 0, 0, 1400);
        const float before = whine->CurrentGyroNoise();
        Frames(1, STEP);
        if (whine->GyroNoise() == whine->_minMax) ++capped;
        // Rising and falling both at 5 per second.
        ASSERT_NEAR(whine->CurrentGyroNoise(), before + (whine->GyroNoise() - before) * 5 * STEP, 1e-5f) << i;
    }
    EXPECT_GT(capped, 40) << "a hard roll is capped at the upper clamp";
    mixer->GetFloat("Low_Volume_Angular", volume);
    mixer->GetFloat("Low_Pitch_Angular", pitch);
    EXPECT_NEAR(volume, whine->_volum.Evaluate(whine->CurrentGyroNoise()), 1e-3f);
    EXPECT_NEAR(pitch, whine->_pitch.Evaluate(whine->CurrentGyroNoise()), 1e-4f);
    EXPECT_GT(volume, -80.0f);

    Remove(d);
    Frames(2, STEP);
    const float kept = whine->CurrentGyroNoise();
    Frames(5, STEP);
    EXPECT_EQ(whine->Drone(), nullptr);
    EXPECT_FLOAT_EQ(whine->CurrentGyroNoise(), kept) << "no drone, no updates";
}

// The drone's own manoeuvre noise swells with the squared angular acceleration and settles back at rest.
TEST_F(DroneSoundTest, TheManoeuvreNoiseSwellsInAFlickAndSettlesAtRest) {
    Drone d = Launch(DroneFlightMode::ACRO, 1400);
    auto* effects = d.Root->GetComponentInChildren<RealDroneSoundEffects>();
    ASSERT_NE(effects, nullptr);
    ASSERT_EQ(effects->GetTransform()->Parent(), d.Root->GetTransform()) << "a direct child of the root";
    AudioSource* source = effects->_audioSourceAngularRotatioNoise.Get();
    ASSERT_NE(source, nullptr);
    d.Sticks(0, 0, 0, 1400);
    Seconds(1.0f);
    const float calm = source->Volume();
    EXPECT_LE(calm, effects->minVolumeAngularRotation + 0.05f);
    d.Sticks(500, 0, 0, 1400);
    float loudest = 0, highest = 0;
    for (int i = 0; i < 15; ++i) {
        Steps(1);
        loudest = std::max(loudest, source->Volume());
        highest = std::max(highest, source->Pitch());
    }
    EXPECT_GT(loudest, calm + 0.1f);
    EXPECT_LE(loudest, effects->maxAngularRotationVolume);
    EXPECT_GT(highest, effects->minPitchAngularRotation);
    EXPECT_LE(highest, effects->maxAngularRotationPitch + 1e-6f);
    Remove(d);
}

}  // namespace
}  // namespace nimbrel::testing
