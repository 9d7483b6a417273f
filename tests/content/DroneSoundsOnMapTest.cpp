// A flight on a map is heard through the drone: its camera carries the ears, its motors play into the
// motors' group of the drone's mixer (which the motor volume dims), and the map's band drivers fill the
// three band groups.
#include <gtest/gtest.h>

#include "content/AudioAssets.h"
#include "content/ContentNames.h"
#include "controls/JoystickManager.h"
#include "core/AudioManager.h"
#include "core/SceneLoadManager.h"
#include "drone/SpawnDroneManager.h"
#include "drone/electronics/Motor.h"
#include "drone/sound/MotorSoundManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "support/DataPackageCopy.h"
#include "support/EngineFixture.h"
#include "support/FlightManagers.h"

namespace nimbrel::testing {
namespace {

class DroneSoundsOnMapTest : public EngineTest {
protected:
    // The mixers live as long as the program, and a menu scene run before leaves the stored motor volume on
    // this one: the dimming below is measured from full volume.
    void SetUp() override {
        EngineTest::SetUp();
        AudioAssets::MotorMixer()->SetFloat(AudioManager::MIXER_MASTER_VOLUME, 0);
    }
    void TearDown() override {
        AudioAssets::MotorMixer()->SetFloat(AudioManager::MIXER_MASTER_VOLUME, 0);
        EngineTest::TearDown();
        RenderSettings::Reset();
    }
    DataPackageCopy Data;
};

TEST_F(DroneSoundsOnMapTest, TheFlightIsHeardThroughTheDroneAndItsMixer) {
    FlightManagers managers = FlightManagers::Create();
    // The stick pipeline, without a controller: the throttle rests at idle.
    GameObject::Create("JoystickManager")->AddComponent<JoystickManager>();
    managers.Loader->LoadScene(SceneNames::STADIUM, LoadSceneMode::ADDITIVE);
    Frames(120, 0.02f);
    GameObject* drone = managers.Spawner->DroneInstance();
    ASSERT_NE(drone, nullptr);

    AudioListener* ears = AudioListener::Active();
    ASSERT_NE(ears, nullptr);
    EXPECT_EQ(ears->GetGameObject(), Camera::Main()->GetGameObject()) << "the pilot hears from the camera";
    EXPECT_EQ(ears->GetGameObject()->GetComponentInParent<SpawnDroneManager>(), managers.Spawner);

    const std::vector<RDMotor*> motors = drone->GetComponentsInChildren<RDMotor>(true);
    ASSERT_EQ(motors.size(), 4u);
    for (RDMotor* motor : motors) {
        ASSERT_NE(motor->audioSourceMotor, nullptr);
        EXPECT_EQ(motor->audioSourceMotor->OutputGroup(), AudioAssets::MotorLoopsGroup());
        EXPECT_TRUE(motor->audioSourceMotor->IsPlaying());
    }
    // The motor volume setting dims the motors' own loops with everything else of the drone.
    AudioSource* loop = motors.front()->audioSourceMotor;
    const float before = loop->EffectiveGain();
    AudioAssets::MotorMixer()->SetFloat(AudioManager::MIXER_MASTER_VOLUME, -20);
    EXPECT_NEAR(loop->EffectiveGain(), before * 0.1f, 1e-4f);

    auto* bands = FindObjectOfType<MotorSoundManager>();
    ASSERT_NE(bands, nullptr) << "the map carries the band drivers";
    const std::shared_ptr<AudioMixerGroup> groups[] = {
        AudioAssets::LowBandGroup(), AudioAssets::MidBandGroup(), AudioAssets::HighBandGroup()};
    for (const auto& group : groups) {
        bool fed = false;
        for (AudioSource* source : bands->GetGameObject()->GetComponentsInChildren<AudioSource>())
            fed = fed || (source->OutputGroup() == group && source->IsPlaying());
        EXPECT_TRUE(fed) << group->Name();
    }
    // At idle the low band has risen well above silence after a couple of seconds; the high band stays low.
    EXPECT_GT(AudioAssets::LowBandGroup()->VolumeDb(), -40.0f);
    EXPECT_LT(AudioAssets::HighBandGroup()->VolumeDb(), AudioAssets::LowBandGroup()->VolumeDb());
    EXPECT_GT(AudioAssets::LowBandGroup()->Pitch(), 0.5f);
}

}  // namespace
}  // namespace nimbrel::testing
