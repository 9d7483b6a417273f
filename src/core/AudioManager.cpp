/*
 * Routes events from the settings, scene and sound classes to the mixer, the audio listener and
 * the pool. A sound object leaves the pool in PlayUIAudio and comes back through AudioComponent's
 * finished event, so that subscription is what refills the pool. Volume arrives by two paths that
 * meet in UpdateMixersProperties: one reads the applied settings, the other the unapplied copy.
 * The handlers keep no volume of their own; they fetch it from SettingsManager when the event
 * arrives.
 */
#include "core/AudioManager.h"

#include "core/AudioComponent.h"
#include "core/SceneLoadManager.h"
#include "core/SettingsManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace nimbrel {

void AudioManager::Initialize() {
    Singleton::Initialize();
    _audioListener = GetComponent<AudioListener>();
    // The template name and the pool size are used here, so both setters have to run before
    // set-up; the mixer groups are read at each use instead.
    _objectPool.Init(_soundSourceTemplate, GetTransform(), _amountOfPools);
}

void AudioManager::OnEnable() {
    SettingsManager::OnFileVerificationCompleted.Add(this, &AudioManager::ApplyAppliedVolume);
    SettingsManager::OnGeneralSettingsChanged.Add(this, &AudioManager::OnGeneralSettingsChanged);
    // Applying and reverting share one handler because the applied settings count in both cases;
    // after a revert this replaces the volume set while previewing.
    SettingsManager::OnSettingsApplied.Add(this, &AudioManager::ApplyAppliedVolume);
    SettingsManager::OnSettingsReverted.Add(this, &AudioManager::ApplyAppliedVolume);
    AudioComponent::OnAudioClipFinished.Add(this, &AudioManager::OnAudioClipFinished);
    SceneLoadManager::OnSceneLoaded.Add(this, &AudioManager::OnSceneLoaded);
    SceneLoadManager::OnSceneUnloaded.Add(this, &AudioManager::OnSceneUnloaded);
}

void AudioManager::OnDisable() {
    SettingsManager::OnFileVerificationCompleted.Remove(this, &AudioManager::ApplyAppliedVolume);
    SettingsManager::OnGeneralSettingsChanged.Remove(this, &AudioManager::OnGeneralSettingsChanged);
    SettingsManager::OnSettingsApplied.Remove(this, &AudioManager::ApplyAppliedVolume);
    SettingsManager::OnSettingsReverted.Remove(this, &AudioManager::ApplyAppliedVolume);
    AudioComponent::OnAudioClipFinished.Remove(this, &AudioManager::OnAudioClipFinished);
    SceneLoadManager::OnSceneLoaded.Remove(this, &AudioManager::OnSceneLoaded);
    SceneLoadManager::OnSceneUnloaded.Remove(this, &AudioManager::OnSceneUnloaded);
}

void AudioManager::PlayUIAudio(const std::shared_ptr<AudioClip>& audioClip) {
    if (!audioClip) return;
    GameObject* soundObject = _objectPool.GetObject();
    if (!soundObject) return;
    AudioComponent* player = soundObject->GetComponent<AudioComponent>();
    if (!player) {
        Log::Error("AudioManager :: PlayUIAudio :: The sound object has no AudioComponent!");
        // The finished event is raised by the very component that is missing, so without this
        // release the object would stay out of the pool.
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

void AudioManager::OnGeneralSettingsChanged(bool containsChanges) {
    if (!containsChanges) return;
    if (SettingsManager* settings = SettingsManager::Instance())
        UpdateMixersProperties(settings->UnapliedGeneralSettings());
}

void AudioManager::OnAudioClipFinished(GameObject* soundObject) {
    _objectPool.ReleaseObject(soundObject);
}

void AudioManager::OnSceneLoaded(const std::string&, bool isGameScene) {
    // Other scenes leave the listener alone. The unload handler makes the same test, so switching
    // off and on again stay paired.
    if (isGameScene)
        if (AudioListener* listener = _audioListener.Get()) listener->SetEnabled(false);
}

void AudioManager::OnSceneUnloaded(const std::string&, bool isGameScene) {
    if (isGameScene)
        if (AudioListener* listener = _audioListener.Get()) listener->SetEnabled(true);
}

}  // namespace nimbrel
