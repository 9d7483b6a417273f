/*
 * Checks that interface clicks play through pooled objects, that the motor mixer follows the
 * general settings, and that the manager's listener is switched off while a map is loaded. The
 * fixture builds two mixers, with the motor one feeding into the main one, and wires the manager
 * to them before it wakes. Settings and scene changes reach the manager through static events,
 * some of which the tests raise directly.
 */
#include <gtest/gtest.h>

#include "core/AudioComponent.h"
#include "core/AudioManager.h"
#include "core/DataRootFixture.h"
#include "core/SceneLoadManager.h"
#include "core/SettingsManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

class AudioManagerTest : public DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        Templates::Register("TestUISound", [](GameObject& root) {
            root.AddComponent<AudioSource>()->SetPlayOnAwake(false);
            root.AddComponent<AudioComponent>();
        });
        Main = AudioMixer::Create("Main");
        UI = Main->CreateGroup("UI");
        Motors = AudioMixer::Create("Motors");
        // The manager sets the motor volume by this parameter name, and MotorVolume reads it back
        // the same way.
        Motors->ExposeParameter(AudioManager::MIXER_MASTER_VOLUME, Motors->Master().get(),
                                AudioMixer::Parameter::VOLUME);
        Motors->SetOutputGroup(Main->Master());
        // As a scene would: configured before the manager wakes.
        ConstructionScope scope;
        GameObject* go = GameObject::Create("AudioManager");
        go->AddComponent<AudioListener>();
        Manager = go->AddComponent<AudioManager>();
        Manager->SetSoundSourceTemplate("TestUISound");
        Manager->SetAudioGroups(UI, Main->CreateGroup("Music"), Motors->Master());
        Manager->SetAmountOfPools(2);
    }
    // A tenth of a second of silence.
    static std::shared_ptr<AudioClip> Clip() {
        return std::make_shared<AudioClip>("click", std::vector<int16_t>(2205, 0), 1, 22050);
    }
    // Inactive children are searched too, because free pooled objects are inactive; with
    // activeOnly the result is just the sounds in use.
    static std::vector<AudioSource*> Sources(GameObject* root, bool activeOnly) {
        std::vector<AudioSource*> all = root->GetComponentsInChildren<AudioSource>(true), out;
        for (AudioSource* s : all)
            if (!activeOnly || s->GetGameObject()->ActiveInHierarchy()) out.push_back(s);
        return out;
    }
    float MotorVolume() const {
        float db = 0;
        Motors->GetFloat(AudioManager::MIXER_MASTER_VOLUME, db);
        return db;
    }

    std::shared_ptr<AudioMixer> Main, Motors;
    std::shared_ptr<AudioMixerGroup> UI;
    AudioManager* Manager = nullptr;
};

TEST_F(AudioManagerTest, OverlappingClicksUsePooledObjectsThatComeBack) {
    GameObject* root = Manager->GetGameObject();
    EXPECT_EQ(Manager->Pool().FreeCount(), 2);
    auto clip = Clip();
    // The clicks start 0.02 s apart and last 0.1 s, so the first two are still playing when the
    // third comes and the pool of two has to grow.
    for (int i = 0; i < 3; ++i) {
        Manager->PlayUIAudio(clip);
        Frames(1, 0.02f);
    }
    std::vector<AudioSource*> playing = Sources(root, true);
    ASSERT_EQ(playing.size(), 3u);  // one more than made up front
    for (AudioSource* s : playing) {
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_EQ(s->OutputGroup(), UI);
    }
    // 0.2 s outlasts even the last click. The extra object stays in the pool, which leaves three
    // free.
    Frames(10, 0.02f);
    EXPECT_TRUE(Sources(root, true).empty());
    EXPECT_EQ(Manager->Pool().FreeCount(), 3);
    EXPECT_EQ(Manager->Pool().TakenCount(), 0);

    Manager->PlayUIAudio(clip);
    EXPECT_EQ(Sources(root, false).size(), 3u);  // reused, not grown
    Manager->PlayUIAudio(nullptr);
    // The null clip took no object; the one taken belongs to the click before it.
    EXPECT_EQ(Manager->Pool().TakenCount(), 1);
}

TEST_F(AudioManagerTest, MotorVolumeFollowsTheAppliedOrEditedSettings) {
    auto* settings = GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
    settings->VerifyFiles();
    Frames(10);
    ASSERT_TRUE(settings->IsVerified());
    EXPECT_FLOAT_EQ(MotorVolume(), -15.0f);  // the factory value, once verification is done
    // Decibels become a linear factor: 10^(-15 / 20) = 0.17783.
    EXPECT_NEAR(Motors->Master()->EffectiveGain(), 0.17783f, 1e-4f);
    EXPECT_FLOAT_EQ(UI->EffectiveGain(), 1.0f);  // interface sounds keep their loudness

    GeneralSettings edited = settings->UnapliedGeneralSettings();
    edited.DroneMotors = -6.0f;
    settings->SetUnapliedGeneralSettings(edited);
    EXPECT_FLOAT_EQ(MotorVolume(), -6.0f);  // heard at once while the settings screen edits
    // Dropping the edit has to bring the applied value back to the mixer too, not only to the
    // settings.
    settings->RevertSettings();
    EXPECT_FLOAT_EQ(MotorVolume(), -15.0f);

    edited = settings->UnapliedGeneralSettings();
    edited.DroneMotors = -3.0f;
    settings->SetUnapliedGeneralSettings(edited);
    settings->ApplySettings();
    EXPECT_FLOAT_EQ(MotorVolume(), -3.0f);
    SettingsManager::OnGeneralSettingsChanged.Invoke(false);  // no changes: nothing to follow
    EXPECT_FLOAT_EQ(MotorVolume(), -3.0f);

    // A hand-edited file cannot push the motors past the mixer's range.
    GeneralSettings loud;
    loud.DroneMotors = 80.0f;
    Manager->UpdateMixersProperties(loud);
    EXPECT_FLOAT_EQ(MotorVolume(), AudioMixerGroup::MAX_DB);
}

TEST_F(AudioManagerTest, ListenerGoesToTheDroneWhileAMapIsLoaded) {
    AudioListener* listener = Manager->Listener();
    ASSERT_NE(listener, nullptr);
    SceneLoadManager::OnSceneLoaded.Invoke("Menu", false);
    EXPECT_TRUE(listener->Enabled());
    SceneLoadManager::OnSceneLoaded.Invoke("Stadium", true);
    EXPECT_FALSE(listener->Enabled());
    // Unloading a scene that is not a map must not switch the listener back on while the stadium
    // is still loaded.
    SceneLoadManager::OnSceneUnloaded.Invoke("Background", false);
    EXPECT_FALSE(listener->Enabled());
    SceneLoadManager::OnSceneUnloaded.Invoke("Stadium", true);
    EXPECT_TRUE(listener->Enabled());
}

}  // namespace
