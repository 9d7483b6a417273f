/*
 * Turns events from the settings, scene loading and sound objects into changes to the motor mixer,
 * the listener and the pool. Initialize must fill the pool before PlayUIAudio can get an object
 * from it. A sound object then makes a round trip: it is taken from the pool, plays its clip, and
 * is released when its AudioComponent raises OnAudioClipFinished. That return depends on the
 * subscriptions made in OnEnable.
 */
#include "core/AudioManager.h"

#include "core/AudioComponent.h"
#include "core/SceneLoadManager.h"
#include "core/SettingsManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EventWiring.h"
#include "engine/core/Log.h"

namespace nimbrel {

void AudioManager::Initialize() {
    Singleton::Initialize();
    _audioListener = GetComponent<AudioListener>();
    // The template name and pool size are consumed here, so setting either one later does not
    // change the pool.
    _objectPool.Init(_soundSourceTemplate, GetTransform(), _amountOfPools);
}

void AudioManager::OnEnable() {
    Subscribe(true);
}

void AudioManager::OnDisable() {
    Subscribe(false);
}

void AudioManager::Subscribe(bool subscribe) {
    // One table serves both hooking and unhooking, so an entry added here is also removed on
    // disable.
    static constexpr EventWiring<AudioManager> WIRING[] = {
        Wire<&SettingsManager::OnFileVerificationCompleted, &AudioManager::ApplyAppliedVolume>,
        Wire<&SettingsManager::OnGeneralSettingsChanged, &AudioManager::OnGeneralSettingsChanged>,
        Wire<&SettingsManager::OnSettingsApplied, &AudioManager::ApplyAppliedVolume>,
        Wire<&SettingsManager::OnSettingsReverted, &AudioManager::ApplyAppliedVolume>,
        Wire<&AudioComponent::OnAudioClipFinished, &AudioManager::OnAudioClipFinished>,
        Wire<&SceneLoadManager::OnSceneLoaded, &AudioManager::OnSceneLoaded>,
        Wire<&SceneLoadManager::OnSceneUnloaded, &AudioManager::OnSceneUnloaded>,
    };
    WireAll(WIRING, this, subscribe);
}

void AudioManager::PlayUIAudio(const std::shared_ptr<AudioClip>& audioClip) {
    if (!audioClip) return;
    GameObject* soundObject = _objectPool.GetObject();
    if (!soundObject) return;
    AudioComponent* player = soundObject->GetComponent<AudioComponent>();
    if (!player) {
        Log::Error("AudioManager :: PlayUIAudio :: The sound object has no AudioComponent!");
        // Without an AudioComponent nothing would report this object as finished, so it has to go
        // back here or it would stay taken.
        _objectPool.ReleaseObject(soundObject);
        return;
    }
    player->Play(audioClip, _audioGroupUI);
}

void AudioManager::UpdateMixersProperties(const GeneralSettings& generalSettings) {
    if (!_audioGroupDroneMotors) return;
    // The mixer clamps the value to its range, so a hand-edited file cannot blow the motors up.
    _audioGroupDroneMotors->Mixer()->SetFloat(MIXER_MASTER_VOLUME, generalSettings.DroneMotors);
}

void AudioManager::ApplyAppliedVolume() {
    if (SettingsManager* settings = SettingsManager::Instance())
        UpdateMixersProperties(settings->GeneralSettings());
}

// Previews the edit copy before it is applied; a later revert goes through ApplyAppliedVolume,
// which puts the stored volume back.
void AudioManager::OnGeneralSettingsChanged(bool containsChanges) {
    if (!containsChanges) return;
    if (SettingsManager* settings = SettingsManager::Instance())
        UpdateMixersProperties(settings->UnapliedGeneralSettings());
}

void AudioManager::OnAudioClipFinished(GameObject* soundObject) {
    // The event is static and arrives for any AudioComponent; the pool ignores objects it did not
    // hand out.
    _objectPool.ReleaseObject(soundObject);
}

// Only game scenes switch the listener off, so loading any other scene leaves it as it was.
void AudioManager::OnSceneLoaded(const std::string&, bool isGameScene) {
    if (isGameScene)
        if (AudioListener* listener = _audioListener.Get()) listener->SetEnabled(false);
}

void AudioManager::OnSceneUnloaded(const std::string&, bool isGameScene) {
    if (isGameScene)
        if (AudioListener* listener = _audioListener.Get()) listener->SetEnabled(true);
}

}  // namespace nimbrel
