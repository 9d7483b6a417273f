#pragma once
// The pilot's FPV camera as a drone part. Each frame it turns the camera by the pilot's tilt and sets the
// field of view; whenever the settings change it switches the image effects (post-processing with motion
// blur, fish-eye with side bars, the analogue-video look) to the applied settings, or to the edit copies
// while the settings screen previews a change. A switch is applied over ten frames in a row.
#include <memory>
#include <string>

#include "drone/assembly/Module.h"
#include "drone/profiles/CameraProfile.h"
#include "engine/scene/Object.h"

namespace nimbrel {

class ApplicationManager;
class Camera;
class CameraVHSFilter;
class FisheyeEffect;
class MotionBlur;
class PostProcessLayer;
class PostProcessProfile;
class PostProcessVolume;
class SettingsManager;
class SideBarsEffect;
struct DroneSettings;
struct GeneralSettings;
struct VideoSettings;

class CameraModule : public Module {
public:
    // A fish-eye amount above this turns the fish-eye and the side bars on.
    static constexpr float FISHEYE_ON_ABOVE = 0.51f;
    // Frames in a row that one settings switch is applied for.
    static constexpr int SETTINGS_PASSES = 10;

    std::string CameraProfileName;
    nimbrel::CameraProfile CameraProfile;

    Ref<PostProcessLayer> PostProc;
    Ref<PostProcessVolume> Volume;
    nimbrel::MotionBlur* MotionBlur = nullptr;

    float TiltAmount = 0;
    float FOVAmount = 0;

    Ref<nimbrel::Camera> CameraComponent;
    Ref<FisheyeEffect> FisheyeComponent;
    Ref<SideBarsEffect> BarsComponents;
    Ref<CameraVHSFilter> VhsComponent;

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    void UpdateByAppliedSettings();
    void UpdateByUnappliedSettings();

    // Whether a settings routine is switching the effects now.
    bool IsApplyingSettings() const {
        return _appliedSettingsRoutine.IsRunning() || _unappliedSettingsRoutine.IsRunning();
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool subscribe);
    // The managers live for the whole run: found once, so a frame never searches the scenes.
    void FindManagers();
    void ApplyEffects(const GeneralSettings& general, const VideoSettings& video, const DroneSettings& drone);
    void StartAppliedSettingsRoutine();
    void StartUnappliedSettingsRoutine();
    void StopSettingsRoutines();
    Routine SettingsRoutine(bool applied);
    void OnSettingsApplied();
    void OnSettingsReverted();
    void OnAnySettingsChanged(bool containsChange);

    // Keeps the volume's profile, and so its motion blur, alive while the camera refers to it.
    std::shared_ptr<PostProcessProfile> _profile;
    Ref<SettingsManager> _settings;
    Ref<ApplicationManager> _application;
    RoutineHandle _appliedSettingsRoutine;
    RoutineHandle _unappliedSettingsRoutine;
};

}  // namespace nimbrel
