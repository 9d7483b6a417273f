#pragma once
// Owner of every settings record at run time. Verifies and loads the five settings files at start-up, one per
// frame; keeps an applied copy and an edit copy of the general, drone, video and rate records; pushes the
// applied display, quality, time and language choices into the engine; saves, reverts, restores factory
// values and keeps the rate presets. Screens edit the edit copies and write them back through the
// SetUnaplied... setters, which run the change checks; only ApplySettings makes edits take effect.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/SerialWorker.h"
#include "core/Singleton.h"
#include "core/settings/DroneSettings.h"
#include "core/settings/GeneralSettings.h"
#include "core/settings/JoystickSettings.h"
#include "core/settings/RateSettings.h"
#include "core/settings/VideoSettings.h"
#include "engine/core/Event.h"
#include "engine/core/Format.h"
#include "engine/math/Vector.h"
#include "engine/scene/Routine.h"

namespace nimbrel {

class SettingsManager : public Singleton<SettingsManager> {
public:
    static constexpr int MAX_FPS_ON_MOBILE = 144;
    static constexpr float MOBILE_PHYSICS_REFRESH_RATE = 50.0f;
    // A joystick file created at or before this moment (UTC) is from a version whose calibrations are not
    // kept.
    static constexpr DateTime JOYSTICK_FILE_CUTOFF{2022, 2, 9, 14, 0, 0, 0};

    static inline Event<> OnFileVerificationCompleted;
    static inline Event<> OnSettingsApplied;
    static inline Event<> OnSettingsReverted;
    static inline Event<> OnResetToFactory;
    // Declared for listeners; nothing raises it.
    static inline Event<> OnResolutionChanged;
    // Each carries "the edit copy differs from the applied record".
    static inline Event<bool> OnGeneralSettingsChanged;
    static inline Event<bool> OnDroneSettingsChanged;
    static inline Event<bool> OnVideoSettingsChanged;
    static inline Event<bool> OnRateSettingsChanged;
    static inline Event<bool> OnAnySettingsChanged;
    static inline Event<> OnJoystickSettingsChanged;
    // True when a preset was copied into the rate edit copy, false when the edit copy turned Custom.
    static inline Event<bool> OnUnapliedRateSettingsChanged;

    SettingsManager();

    // Applied records; valid once OnFileVerificationCompleted was raised.
    nimbrel::GeneralSettings& GeneralSettings() { return _generalSettings; }
    nimbrel::DroneSettings& DroneSettings() { return _droneSettings; }
    nimbrel::VideoSettings& VideoSettings() { return _videoSettings; }
    nimbrel::RateSettings& RateSettings() { return _rateSettings; }
    // Replaces the applied rates and nothing else (training swaps its preset in and back this way).
    void SetRateSettings(const nimbrel::RateSettings& settings) { _rateSettings = settings; }
    // While set, the files keep these in place of the applied rates and flight mode: training flies a preset
    // and forced modes that must never reach the pilot's files, whatever writes them meanwhile. Cleared, the
    // files follow the applied records again.
    void KeepRateSettingsInFile(std::optional<nimbrel::RateSettings> settings);
    void KeepFlightModeInFile(std::optional<int> flightMode);

    // Edit copies. Change a field in place, then write the record back so that the checks run.
    nimbrel::GeneralSettings& UnapliedGeneralSettings() { return _unapliedGeneralSettings; }
    void SetUnapliedGeneralSettings(const nimbrel::GeneralSettings& settings);
    nimbrel::DroneSettings& UnapliedDroneSettings() { return _unapliedDroneSettings; }
    void SetUnapliedDroneSettings(const nimbrel::DroneSettings& settings);
    nimbrel::VideoSettings& UnapliedVideoSettings() { return _unapliedVideoSettings; }
    void SetUnapliedVideoSettings(const nimbrel::VideoSettings& settings);
    nimbrel::RateSettings& UnapliedRateSettings() { return _unapliedRateSettings; }
    // Runs the rate-profile rule, then the change checks.
    void SetUnapliedRateSettings(const nimbrel::RateSettings& settings);

    nimbrel::JoystickSettings& JoystickSettings() { return _joystickSettings; }
    void SetJoystickSettings(const nimbrel::JoystickSettings& settings);

    // Sorted by RateProfile; index 0 is the Beginner preset.
    const std::vector<nimbrel::RateSettings>& RateProfiles() const { return _rateProfiles; }
    int LastRateProfile() const { return _lastRateProfile; }

    // Starts the one-file-per-frame verification; ignored while one runs.
    void VerifyFiles();
    bool IsVerifying() const { return _verification.IsRunning(); }
    bool IsVerified() const { return _verified; }
    // The verification found the stored calibration unusable (logged) and reads it as uncalibrated; the
    // stick manager tells the pilot.
    bool JoystickCalibrationRefused() const { return _joystickCalibrationRefused; }

    void ApplySettings();
    void RevertSettings();
    // Drops the rate edits alone: the rate edit copy and the remembered profile become the applied ones.
    void RevertRateSettings();
    void ResetToFactory();
    bool IsFactoryResetPossible() const;
    void CheckForChanges();

    // Written before they return, after any writes an apply queued: callers rely on the file being on disk.
    void UpdateGeneralSettingsJSONFile();
    void UpdateDroneSettingsJSONFile();
    void UpdateVideoSettingsJSONFile();
    void UpdateRateSettingsJSONFile();
    // Waits until every queued settings write has reached the disk.
    void WaitForFileWrites() { _files.Wait(); }
    // True while a settings write is queued or running.
    bool IsWritingFiles() const { return _files.IsBusy(); }
    // False (logged) when the file could not be written: the calibration on disk is then the old one.
    bool UpdateJoystickSettingsJSONFile();

    // How a file's creation time (UTC) is read; false when it is not known. Tests inject times; an empty
    // function restores the file system's.
    using CreationTimeReader = std::function<bool(const std::string& path, DateTime& createdUtc)>;
    static void SetCreationTimeReader(CreationTimeReader reader);

protected:
    void Start() override;

private:
    Routine VerifyFilesRoutine();
    void VerifyJoystickFile(bool existed);
    void LoadRateProfiles();
    void ApplyLanguage();
    void ApplyResolution();
    void ApplyQuality();
    // An apply's four files go on the user-file queue, each still written to a temporary file and renamed;
    // the queue is waited for before the manager goes and before the application quits.
    void QueueAppliedFiles();
    nimbrel::DroneSettings DroneSettingsForFile() const;
    bool PresetMatches(int profile, const nimbrel::RateSettings& settings) const;

    nimbrel::GeneralSettings _generalSettings;
    nimbrel::DroneSettings _droneSettings;
    nimbrel::VideoSettings _videoSettings;
    nimbrel::RateSettings _rateSettings;
    nimbrel::GeneralSettings _unapliedGeneralSettings;
    nimbrel::DroneSettings _unapliedDroneSettings;
    nimbrel::VideoSettings _unapliedVideoSettings;
    nimbrel::RateSettings _unapliedRateSettings;
    nimbrel::JoystickSettings _joystickSettings;
    std::optional<nimbrel::RateSettings> _rateSettingsKeptInFile;
    std::optional<int> _flightModeKeptInFile;
    int _lastRateProfile = nimbrel::RateSettings::INTERMEDIATE_PROFILE;
    std::vector<std::string> _rateProfilesFiles;
    std::vector<nimbrel::RateSettings> _rateProfiles;
    RoutineHandle _verification;
    bool _verified = false;
    bool _joystickCalibrationRefused = false;
    // Last member: its destructor waits for the queued writes while the rest is still there.
    SerialWorker _files;
};

}  // namespace nimbrel
