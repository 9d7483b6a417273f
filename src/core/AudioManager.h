#pragma once
// Plays the short interface sounds through a pool of one-shot sound objects, keeps the motor volume on the
// motors' mixer in step with the general settings (the edit copy while the settings screen previews a
// change), and hands the listener over to the drone while a map is loaded.
#include <memory>
#include <string>

#include "core/ObjectPool.h"
#include "core/Singleton.h"

namespace nimbrel {

class AudioClip;
class AudioListener;
class AudioMixerGroup;
struct GeneralSettings;

class AudioManager : public Singleton<AudioManager> {
public:
    // The exposed parameter of the motors' mixer that carries the motor volume in decibels.
    static constexpr const char* MIXER_MASTER_VOLUME = "MasterVolume";

    // No clip: nothing, and no sound object is taken.
    void PlayUIAudio(const std::shared_ptr<AudioClip>& audioClip);
    void UpdateMixersProperties(const GeneralSettings& generalSettings);

    // Scene configuration, read when the manager is set up.
    void SetSoundSourceTemplate(std::string templateName) { _soundSourceTemplate = std::move(templateName); }
    void SetAudioGroups(std::shared_ptr<AudioMixerGroup> ui, std::shared_ptr<AudioMixerGroup> music,
                        std::shared_ptr<AudioMixerGroup> droneMotors) {
        _audioGroupUI = std::move(ui);
        _audioGroupMusic = std::move(music);
        _audioGroupDroneMotors = std::move(droneMotors);
    }
    void SetAmountOfPools(int amount) { _amountOfPools = amount; }

    const ObjectPool& Pool() const { return _objectPool; }
    AudioListener* Listener() const { return _audioListener.Get(); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Initialize() override;

private:
    void Subscribe(bool subscribe);
    void ApplyAppliedVolume();
    void OnGeneralSettingsChanged(bool containsChanges);
    void OnAudioClipFinished(GameObject* soundObject);
    void OnSceneLoaded(const std::string& sceneName, bool isGameScene);
    void OnSceneUnloaded(const std::string& sceneName, bool isGameScene);

    std::string _soundSourceTemplate;
    std::shared_ptr<AudioMixerGroup> _audioGroupUI;
    std::shared_ptr<AudioMixerGroup> _audioGroupMusic;  // not used by the system
    std::shared_ptr<AudioMixerGroup> _audioGroupDroneMotors;
    int _amountOfPools = 0;
    Ref<AudioListener> _audioListener;
    ObjectPool _objectPool;
};

}  // namespace nimbrel
