/*
 * Settings reach the camera along two paths. Tilt and field of view are read afresh in every
 * OnUpdate, while the image effects change only through a settings routine, started once on awake
 * and again by each settings event. The routines end in ApplyEffects, which takes either the
 * applied records or the edit copies. Effects, managers and volume are held by Ref and checked at
 * each use, so a missing one is skipped and the rest still work.
 */
#include "drone/camera/CameraModule.h"

#include "core/ApplicationManager.h"
#include "core/NimbrelPaths.h"
#include "core/SettingsManager.h"
#include "drone/camera/CameraVHSFilter.h"
#include "drone/profiles/ProfileFiles.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace nimbrel {

void CameraModule::FindManagers() {
    // Does nothing for a manager already held, so it can be called before each routine start to
    // pick up one that OnAwake did not find.
    if (!_settings) _settings = SettingsManager::Instance();
    if (!_application) _application = ApplicationManager::Instance();
}

void CameraModule::OnAwake() {
    Module::OnAwake();
    FindManagers();
    GameObject* self = GetGameObject();
    CameraComponent = self->GetComponent<nimbrel::Camera>();
    FisheyeComponent = self->GetComponent<FisheyeEffect>();
    BarsComponents = self->GetComponent<SideBarsEffect>();
    VhsComponent = self->GetComponent<CameraVHSFilter>();
    PostProc = self->GetComponent<PostProcessLayer>();
    PostProcessVolume* volume = PostProcessVolume::Find();
    Volume = volume;
    // MotionBlur is a plain pointer into this profile, so the shared pointer has to be held for as
    // long as MotionBlur is used.
    _profile = volume ? volume->Profile() : nullptr;
    MotionBlur = _profile ? _profile->TryGetSettings<nimbrel::MotionBlur>() : nullptr;
    if (!volume)
        Log::Warning(
            "CameraModule :: OnAwake :: no post-processing volume in the loaded scenes, motion blur "
            "stays off");

    CameraProfileJSON record;
    if (!LoadRecordFile("CameraModule :: OnAwake", "Camera",
                        NimbrelPaths::GetCameraProfileFilePath(CameraProfileName), record)) {
        // The return leaves Name, Weight and CameraProfile as they were and starts no settings
        // routine.
        MarkFailed();
        return;
    }
    CameraProfile.CopyFromOriginal(record);
    StartAppliedSettingsRoutine();
    Name = CameraProfile.Name;
    Weight = CameraProfile.Weight;
}

void CameraModule::OnUpdate(float /*deltaTime*/) {
    SettingsManager* settings = _settings.Get();
    if (!settings) return;
    // While paused the settings screen may be open over the flight: the view previews the edit copy.
    auto paused = [this] {
        // Without an application manager the flight counts as not paused, so the applied settings
        // are used.
        ApplicationManager* application = _application.Get();
        return application && application->IsPaused();
    };
    // The sign is turned for the rotation about x: a CameraAngle of 30 gives a TiltAmount of -30.
    TiltAmount = -(paused() ? settings->UnapliedDroneSettings() : settings->DroneSettings()).CameraAngle;
    FOVAmount = (paused() ? settings->UnapliedDroneSettings() : settings->DroneSettings()).CameraFieldOfView;
    GetTransform()->SetLocalRotation(Quaternion::Euler(TiltAmount, 0, 0));
    if (nimbrel::Camera* camera = CameraComponent.Get()) camera->SetFieldOfView(FOVAmount);
}

void CameraModule::ApplyEffects(const GeneralSettings& general, const VideoSettings& video,
                                const DroneSettings& drone) {
    // The switches are stored as numbers, and only 1 means on; any other value turns the effect
    // off.
    if (PostProcessLayer* layer = PostProc.Get()) layer->SetEnabled(general.PostProcessing == 1);
    // The blur belongs to the volume's profile; a volume gone with its scene leaves nothing to switch.
    if (MotionBlur && Volume.Get()) MotionBlur->SetActive(video.MotionBlur == 1);
    // The comparison is strict, so an amount of exactly 0.51 leaves both the fish-eye and the side
    // bars off.
    const bool fisheye = drone.CameraFisheyeAmount > FISHEYE_ON_ABOVE;
    if (FisheyeEffect* effect = FisheyeComponent.Get()) {
        effect->SetAmount(drone.CameraFisheyeAmount);
        effect->SetEnabled(fisheye);
    }
    if (SideBarsEffect* bars = BarsComponents.Get()) bars->SetEnabled(fisheye);
    if (CameraVHSFilter* vhs = VhsComponent.Get()) vhs->SetEnabled(general.CameraNoise == 1);
}

void CameraModule::UpdateByAppliedSettings() {
    if (SettingsManager* s = _settings.Get())
        ApplyEffects(s->GeneralSettings(), s->VideoSettings(), s->DroneSettings());
}

void CameraModule::UpdateByUnappliedSettings() {
    if (SettingsManager* s = _settings.Get())
        ApplyEffects(s->UnapliedGeneralSettings(), s->UnapliedVideoSettings(), s->UnapliedDroneSettings());
}

Routine CameraModule::SettingsRoutine(bool applied) {
    for (int pass = 0; pass < SETTINGS_PASSES; ++pass) {
        // The first pass has no wait before it, so ten passes take nine waits. Each pass reads the
        // settings again and so picks up an edit made in between.
        if (pass > 0) co_await NextFrame();
        if (applied)
            UpdateByAppliedSettings();
        else
            UpdateByUnappliedSettings();
    }
}

void CameraModule::StopSettingsRoutines() {
    // Both are stopped before either starts; otherwise an applied run and a preview run would
    // overwrite each other's effects frame by frame.
    StopRoutine(_appliedSettingsRoutine);
    StopRoutine(_unappliedSettingsRoutine);
}

void CameraModule::StartAppliedSettingsRoutine() {
    FindManagers();
    StopSettingsRoutines();
    _appliedSettingsRoutine = StartRoutine(SettingsRoutine(true));
}

void CameraModule::StartUnappliedSettingsRoutine() {
    FindManagers();
    StopSettingsRoutines();
    _unappliedSettingsRoutine = StartRoutine(SettingsRoutine(false));
}

void CameraModule::OnSettingsApplied() {
    StartAppliedSettingsRoutine();
}

void CameraModule::OnSettingsReverted() {
    StartAppliedSettingsRoutine();
}

void CameraModule::OnAnySettingsChanged(bool containsChange) {
    // With no change left in the edit copies the preview ends, and the applied settings are put
    // back.
    if (containsChange)
        StartUnappliedSettingsRoutine();
    else
        StartAppliedSettingsRoutine();
}

void CameraModule::OnEnable() {
    Subscribe(true);
}

void CameraModule::OnDisable() {
    Subscribe(false);
}

void CameraModule::Subscribe(bool subscribe) {
    SettingsManager::OnSettingsApplied.Hook(this, &CameraModule::OnSettingsApplied, subscribe);
    SettingsManager::OnSettingsReverted.Hook(this, &CameraModule::OnSettingsReverted, subscribe);
    SettingsManager::OnAnySettingsChanged.Hook(this, &CameraModule::OnAnySettingsChanged, subscribe);
}

}  // namespace nimbrel
