/*
 * Takes user settings from disk through records in memory into the engine and back to disk. A
 * verification spread over frames loads each file into an applied record, replacing what cannot be
 * read with factory values, then copies the general, drone, video and rate records into their edit
 * copies. ApplySettings runs the other way: edit copies overwrite applied records, the engine is
 * set from those, and the files are queued on one worker. That queue is shared state, so code here
 * that touches the same files directly waits for it first. Joystick settings stand apart, with no
 * edit copy and no queued write.
 */
#include "core/SettingsManager.h"

#include <algorithm>
#include <cmath>

#include "core/ApplicationManager.h"
#include "core/NimbrelPaths.h"
#include "core/settings/SettingsFile.h"
#include "engine/core/Log.h"
#include "engine/io/AppPaths.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/Localization.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Engine.h"

namespace nimbrel {
namespace {

// The largest side a resolution request may have; anything above comes from a scaler no display can honour.
constexpr float MAX_REQUESTED_SIDE = 16384.0f;
constexpr int REQUESTED_REFRESH_RATE = 60;
constexpr int ANTI_ALIASING_SAMPLES[] = {0, 2, 4, 8};
constexpr int HIGHEST_TEXTURE_QUALITY = 3;

bool FileSystemCreationTime(const std::string& path, DateTime& createdUtc) {
    return FileSystem::GetCreationTimeUtc(path, createdUtc);
}

// The reader lives in a function-local static, built on first use, and is handed out by reference
// so that SetCreationTimeReader can replace it for every later caller.
SettingsManager::CreationTimeReader& CreationTimeSource() {
    static SettingsManager::CreationTimeReader reader = FileSystemCreationTime;
    return reader;
}

template <class T>
T Factory() {
    T record;
    record.FillWithEditorValues();
    return record;
}

// Keeps what is at `path` beside it under the ".corrupt" name and starts from factory values, so nothing the
// user had is lost and the settings can be saved again. `text` is the file's text when it could be read;
// anything else is moved aside as it is.
template <class T>
void ReplaceWithFactory(const std::string& path, std::string_view problem, const std::string* text,
                        T& applied) {
    // The extension is appended to the whole path, so the copy lies in the same folder as the file
    // it came from.
    std::string keep = Str(path, NimbrelPaths::CORRUPT_COPY_EXTENSION);
    Log::Warning(Str("SettingsManager :: VerifyFiles :: '", path, "' ", problem, "; it is kept as '", keep,
                     "' and replaced with factory values"));
    // With the text in hand a copy is enough, since the write below replaces the original. Without
    // it the entry may be a folder or something unreadable, so it is moved out of the way to free
    // the path for the new file.
    if (text) {
        FileSystem::WriteAllText(keep, *text);
    } else {
        FileSystem::MoveEntry(path, keep);
    }
    applied = Factory<T>();
    WriteSettingsFile(path, applied);
}

// Loads one settings file into `applied`, filling and repairing what it lacks; a missing, unreadable or
// corrupt file gives factory values and is written anew.
template <class T>
void VerifyFile(const std::string& path, bool existed, T& applied,
                std::size_t maxBytes = std::string().max_size()) {
    // Serves three ends: the values for a missing file, the starting point for parsing, and the
    // reference that CheckForNewSettings compares the loaded record with.
    const T stock = Factory<T>();
    if (!existed) {
        applied = stock;
        WriteSettingsFile(path, applied);
        return;
    }
    // A folder, a FIFO or a link that leads nowhere would otherwise stand in the way of every save.
    if (!FileSystem::FileExists(path)) {
        // No text is passed, so the entry is moved aside whole rather than copied.
        ReplaceWithFactory(path, "is not a regular file", nullptr, applied);
        return;
    }
    std::string text;
    bool tooLarge = false;
    // Two failures share this branch and tooLarge tells them apart for the log. In both, the text
    // is not used and the file is moved as it stands.
    if (!FileSystem::ReadAllTextBounded(path, text, maxBytes, tooLarge)) {
        ReplaceWithFactory(path, tooLarge ? Str("holds more than ", maxBytes, " bytes") : "cannot be read",
                           nullptr, applied);
        return;
    }
    // Parsing fills a copy of the factory record, so a member the reader leaves untouched keeps
    // its factory value. The caller's record is not changed until the outcome is known.
    T loaded = stock;
    SettingsReadResult read = ReadSettingsText(text, loaded, path);
    if (!read.Parsed) {
        ReplaceWithFactory(path, "is not a settings file", &text, applied);
        return;
    }
    // A file that needed no filling or repair is not written again. The record in use is the
    // repaired one either way.
    if (CheckForNewSettings(loaded, stock, read, path)) WriteSettingsFile(path, loaded);
    applied = loaded;
}

}  // namespace

// Only the edit copies are filled here. The applied records get their file or factory values in
// VerifyFilesRoutine, which is why they must not be relied on before it completes.
SettingsManager::SettingsManager() {
    // The edit copies exist from creation; verification replaces them with the loaded values.
    _unapliedGeneralSettings.FillWithEditorValues();
    _unapliedDroneSettings.FillWithEditorValues();
    _unapliedVideoSettings.FillWithEditorValues();
    _unapliedRateSettings.FillWithEditorValues();
}

// The reader is shared by the whole process and is consulted when verification reaches the
// joystick file, so a replacement has to be set before then.
void SettingsManager::SetCreationTimeReader(CreationTimeReader reader) {
    CreationTimeSource() = reader ? std::move(reader) : CreationTimeReader(FileSystemCreationTime);
}

// Loads the presets only; the settings files are not read until VerifyFiles is called.
void SettingsManager::Start() {
    LoadRateProfiles();
}

void SettingsManager::LoadRateProfiles() {
    // Both lists are emptied first, so a repeated load does not add the presets twice, and a
    // missing folder leaves no presets at all.
    _rateProfilesFiles.clear();
    _rateProfiles.clear();
    std::string folder = NimbrelPaths::GetRateProfilesDirectoryPath();
    if (!FileSystem::DirectoryExists(folder)) {
        Log::Error(
            Str("SettingsManager :: LoadRateProfiles :: no rate presets: '", folder, "' does not exist"));
        return;
    }
    const nimbrel::RateSettings stock = Factory<nimbrel::RateSettings>();
    for (const std::string& file : FileSystem::ListFiles(folder)) {
        std::string text;
        // One unreadable preset is passed over and the others still load.
        if (!FileSystem::ReadAllText(file, text)) continue;
        nimbrel::RateSettings preset = stock;
        SettingsReadResult read = ReadSettingsText(text, preset, file);
        if (!read.Parsed) {
            Log::Warning(
                Str("SettingsManager :: LoadRateProfiles :: '", file, "' is not a rate preset; skipped"));
            continue;
        }
        // The result is ignored on purpose of use: a preset is completed in memory, and its file
        // is not rewritten.
        CheckForNewSettings(preset, stock, read, file);
        _rateProfilesFiles.push_back(file);
        _rateProfiles.push_back(preset);
    }
    // Other methods use a profile number as an index into this list, so the presets have to number
    // 0, 1, 2 and so on without gaps or repeats. ListFiles order therefore does not matter for
    // distinct profiles; equal ones would keep the order in which they were read.
    std::stable_sort(_rateProfiles.begin(), _rateProfiles.end(),
                     [](const auto& a, const auto& b) { return a.RateProfile < b.RateProfile; });
}

void SettingsManager::VerifyFiles() {
    if (_verification.IsRunning()) {
        Log::Warning("SettingsManager :: VerifyFiles :: verification is already running");
        return;
    }
    // The handle is kept so that IsVerifying and the check above can tell whether the routine is
    // still going.
    _verification = StartRoutine(VerifyFilesRoutine());
}

// Works across several frames, with each co_await giving the frame back between files. Anything
// written to the edit copies meanwhile is lost, because the end of the routine overwrites them
// with the loaded records.
Routine SettingsManager::VerifyFilesRoutine() {
    // Verification runs once at every start, before anything is saved: the moment to clear away what
    // interrupted saves of earlier runs left in the folders we write.
    // Saves of an earlier apply land first: verification reads and may rewrite the same files.
    _files.Wait();
    FileSystem::RemoveStaleTemporaryFiles(PersistentDataParent());
    co_await NextFrame();

    const std::string generalPath = NimbrelPaths::GetGeneralSettingsFilePath();
    const std::string dronePath = NimbrelPaths::GetDroneSettingsFilePath();
    const std::string videoPath = NimbrelPaths::GetVideoSettingsFilePath();
    const std::string ratePath = NimbrelPaths::GetRateSettingsFilePath();
    // Anything at a settings path counts; verification repairs what is not a regular file.
    const bool generalExists = FileSystem::EntryExists(generalPath);
    const bool droneExists = FileSystem::EntryExists(dronePath);
    const bool videoExists = FileSystem::EntryExists(videoPath);
    const bool rateExists = FileSystem::EntryExists(ratePath);
    const bool joystickExists = FileSystem::EntryExists(NimbrelPaths::GetJoystickSettingsFilePath());
    co_await NextFrame();

    VerifyFile(generalPath, generalExists, _generalSettings);
    co_await NextFrame();
    VerifyFile(dronePath, droneExists, _droneSettings);
    co_await NextFrame();
    VerifyFile(videoPath, videoExists, _videoSettings);
    co_await NextFrame();
    co_await NextFrame();

    VerifyFile(ratePath, rateExists, _rateSettings);
    // The stored profile has to be remembered, or writing the loaded record back through
    // SetUnapliedRateSettings would look like a new choice and copy a preset over the pilot's own
    // numbers. For a file that did not exist, the initial Intermediate value stays.
    if (rateExists) _lastRateProfile = _rateSettings.RateProfile;
    co_await NextFrame();

    VerifyJoystickFile(joystickExists);
    co_await NextFrame();

    // This must come before ApplySettings, which copies in the opposite direction: without it the
    // factory values from the constructor would replace everything just loaded, in memory and then
    // on disk.
    _unapliedGeneralSettings = _generalSettings;
    _unapliedDroneSettings = _droneSettings;
    _unapliedVideoSettings = _videoSettings;
    _unapliedRateSettings = _rateSettings;
    // Set before the event, so a listener that asks IsVerified gets true. Listeners run before the
    // loaded values are pushed into the engine.
    _verified = true;
    OnFileVerificationCompleted.Invoke();
    ApplySettings();
}

void SettingsManager::VerifyJoystickFile(bool existed) {
    const std::string path = NimbrelPaths::GetJoystickSettingsFilePath();
    // A folder or other odd entry skips the age check; existed stays true, and VerifyFile then
    // moves it aside.
    if (existed && FileSystem::FileExists(path)) {
        DateTime created;
        // Without a known creation time the file is kept: deleting it would wipe the calibration on every
        // start.
        if (!CreationTimeSource()(path, created)) {
            Log::Info(Str("SettingsManager :: VerifyFiles :: the creation time of '", path,
                          "' is unknown; the file is kept"));
        } else if (!(created > JOYSTICK_FILE_CUTOFF)) {
            // The test is "not later than", so a file created exactly at 14:00:00 on the cutoff
            // day is replaced, while one created a second later is kept.
            Log::Info(Str("SettingsManager :: VerifyFiles :: '", path, "' is from ", ToIso8601(created),
                          ", older than this version's calibrations; it is replaced with factory values"));
            FileSystem::DeleteFile(path);
            // Makes VerifyFile take its missing-file path, which writes factory values without
            // leaving a corrupt copy.
            existed = false;
        }
    }
    // The joystick file is the one given a size limit of its own; the others use the default, the
    // largest size a string can have.
    VerifyFile(path, existed, _joystickSettings, nimbrel::JoystickSettings::MAX_FILE_BYTES);
    // Ranges nobody can fly are refused as a refused member is: the record reads as uncalibrated and the file
    // is rewritten once, so the pilot calibrates again instead of flying sticks of 5e32.
    const std::string problem = _joystickSettings.RangeProblem();
    if (problem.empty()) return;
    const bool tooMany = _joystickSettings.Axis.size() > nimbrel::JoystickSettings::MAX_AXIS_ENTRIES;
    // An uncalibrated record with bad ranges is left alone, since nothing flies by it. This is
    // also what keeps the rewrite to a single time: the next start finds IsCalibrated false and
    // returns here. An axis list over the limit is dealt with even when uncalibrated.
    if (!_joystickSettings.IsCalibrated && !tooMany) return;
    Log::Warning(Str("SettingsManager :: VerifyFiles :: '", path, "' holds no usable calibration (", problem,
                     "); the controller reads as uncalibrated"));
    // Emptied before the write below, or the overlong list would go back into the file and be met
    // again at the next start.
    if (tooMany) _joystickSettings.Axis.clear();
    _joystickSettings.IsCalibrated = false;
    _joystickCalibrationRefused = true;
    WriteSettingsFile(path, _joystickSettings);
}

// The edit copies are the source, so a value placed only in an applied record, for example through
// SetRateSettings, is overwritten here. The copies come first because the engine steps and the
// file queue read the applied records.
void SettingsManager::ApplySettings() {
    _generalSettings = _unapliedGeneralSettings;
    _droneSettings = _unapliedDroneSettings;
    _videoSettings = _unapliedVideoSettings;
    _rateSettings = _unapliedRateSettings;

    ApplyLanguage();
    ApplyResolution();
    Time::SetTargetFrameRate(MAX_FPS_ON_MOBILE);
    // 50 steps a second give a fixed step of 0.02 seconds.
    Time::SetFixedDeltaTime(1.0f / MOBILE_PHYSICS_REFRESH_RATE);
    ApplyQuality();

    // The files are only queued at this point, so a listener of OnSettingsApplied that needs them
    // on disk has to call WaitForFileWrites.
    QueueAppliedFiles();
    OnSettingsApplied.Invoke();
}

void SettingsManager::ApplyLanguage() {
    const auto& options = nimbrel::GeneralSettings::LangaugeOptions;
    int language = _generalSettings.Language;
    // The stored number becomes a subscript below, so an unknown one must be turned away first.
    if (!HasOption(options, language)) {
        Log::Warning(Str("SettingsManager :: ApplySettings :: language index ", language,
                         " is unknown; the language is left unchanged"));
        return;
    }
    Localization::SetLanguageFromTerm(options[static_cast<size_t>(language)]);
}

void SettingsManager::ApplyResolution() {
    Resolution widest{0, 0, 0};
    for (const Resolution& mode : Screen::Resolutions()) {
        // Among modes of equal width the first listed wins. With no modes at all the size stays 0
        // x 0, and the check further down refuses it.
        if (mode.Width > widest.Width) widest = mode;
    }
    if (ApplicationManager* application = ApplicationManager::Instance()) {
        const Vector2 original = application->OriginalScreenResolution();
        // The original size is recorded while either side is still zero, so later applies do not
        // replace a size already known.
        if (original.x == 0 || original.y == 0)
            application->SetOriginalScreenResolution(
                Vector2(static_cast<float>(widest.Width), static_cast<float>(widest.Height)));
    }
    // Phones list portrait modes: the kept height becomes the requested width and the kept width the height.
    // Single precision on purpose: 0.6 x 720 lies just above 432 and asks for 433.
    const float scaler = _videoSettings.ResolutionScaler;
    // For a widest mode of 1080 x 2400 and a scaler of 0.5, the width is 0.5 x 2400 = 1200 and the
    // height 0.5 x 1080 = 540.
    const float width = std::ceil(scaler * static_cast<float>(widest.Height));
    const float height = std::ceil(scaler * static_cast<float>(widest.Width));
    // Written as a negated "all in range" because comparisons with NaN are false: a NaN scaler
    // fails here too and never reaches the conversion to int, which is undefined for values an int
    // cannot hold.
    if (!(width >= 1.0f && height >= 1.0f && width <= MAX_REQUESTED_SIDE && height <= MAX_REQUESTED_SIDE)) {
        Log::Warning(Str("SettingsManager :: ApplySettings :: resolution scale ", scaler, " of ",
                         widest.Width, " x ", widest.Height,
                         " gives no usable size; the resolution is left unchanged"));
        return;
    }
    Screen::SetResolution(static_cast<int>(width), static_cast<int>(height), true, REQUESTED_REFRESH_RATE);
}

void SettingsManager::ApplyQuality() {
    const nimbrel::VideoSettings& video = _videoSettings;
    // A value out of range leaves that one engine setting as it was, and the remaining ones are
    // still applied.
    auto skipped = [](const char* name, int value) {
        Log::Warning(
            Str("SettingsManager :: ApplySettings :: ", name, " ", value, " is out of range; unchanged"));
    };

    if (video.TextureQuality >= 0 && video.TextureQuality <= HIGHEST_TEXTURE_QUALITY) {
        // The scale is turned round: quality 3 gives limit 0, full size, and quality 0 gives limit
        // 3.
        QualitySettings::SetMasterTextureLimit(HIGHEST_TEXTURE_QUALITY - video.TextureQuality);
    } else {
        skipped("TextureQuality", video.TextureQuality);
    }
    // The bound has to match the length of ANTI_ALIASING_SAMPLES. The option is an index, not a
    // sample count: option 3 asks for 8 samples.
    if (video.AntiAliasing >= 0 && video.AntiAliasing < 4) {
        QualitySettings::SetAntiAliasing(ANTI_ALIASING_SAMPLES[video.AntiAliasing]);
    } else {
        skipped("AntiAliasing", video.AntiAliasing);
    }
    if (video.AnisotropicFiltering >= 0 && video.AnisotropicFiltering <= 2) {
        QualitySettings::SetAnisotropicFiltering(
            static_cast<AnisotropicFiltering>(video.AnisotropicFiltering));
    } else {
        skipped("AnisotropicFiltering", video.AnisotropicFiltering);
    }
    QualitySettings::SetVSyncCount(video.VerticalSync);
    // Zero or a negative limit becomes -1. This call runs after the one in ApplySettings, so its
    // value is the one that stays.
    Time::SetTargetFrameRate(video.FrameLimiter > 0 ? video.FrameLimiter : -1);
    if (video.Shadows >= 0 && video.Shadows <= 2) {
        QualitySettings::SetShadows(static_cast<ShadowQuality>(video.Shadows));
    } else {
        skipped("Shadows", video.Shadows);
    }
    if (video.ShadowsQuality >= 0 && video.ShadowsQuality <= 3) {
        QualitySettings::SetShadowResolution(static_cast<ShadowResolution>(video.ShadowsQuality));
    } else {
        skipped("ShadowsQuality", video.ShadowsQuality);
    }
    QualitySettings::SetMaximumLodLevel(video.MaxLevelOfDetailValue);
}

void SettingsManager::RevertSettings() {
    _unapliedGeneralSettings = _generalSettings;
    _unapliedDroneSettings = _droneSettings;
    _unapliedVideoSettings = _videoSettings;
    _unapliedRateSettings = _rateSettings;
    // Runs once the four records are copied back, so listeners are told about the restored state
    // and not a half-reverted one.
    CheckForChanges();
    _lastRateProfile = _unapliedRateSettings.RateProfile;
    OnSettingsReverted.Invoke();
}

void SettingsManager::RevertRateSettings() {
    _unapliedRateSettings = _rateSettings;
    // Without this the restored profile could differ from the remembered one, and the next
    // write-back would copy a preset over the reverted numbers.
    _lastRateProfile = _rateSettings.RateProfile;
    CheckForChanges();
}

// Factory values go into the edit copies because ApplySettings takes its input from there; the
// applied records and files follow from that call. The joystick calibration is not touched.
void SettingsManager::ResetToFactory() {
    _unapliedGeneralSettings = Factory<nimbrel::GeneralSettings>();
    _unapliedDroneSettings = Factory<nimbrel::DroneSettings>();
    _unapliedVideoSettings = Factory<nimbrel::VideoSettings>();
    _unapliedRateSettings = Factory<nimbrel::RateSettings>();
    _lastRateProfile = nimbrel::RateSettings::INTERMEDIATE_PROFILE;
    ApplySettings();
    OnResetToFactory.Invoke();
}

// Looks at the applied records, so edits not yet applied do not count, and neither does the
// joystick.
bool SettingsManager::IsFactoryResetPossible() const {
    return !_generalSettings.CompareTo(Factory<nimbrel::GeneralSettings>()) ||
           !_droneSettings.CompareTo(Factory<nimbrel::DroneSettings>()) ||
           !_videoSettings.CompareTo(Factory<nimbrel::VideoSettings>()) ||
           !_rateSettings.CompareTo(Factory<nimbrel::RateSettings>());
}

// The events are raised on every call, with false as well as true, so a listener can also clear
// its mark when an edit is undone by hand.
void SettingsManager::CheckForChanges() {
    const bool general = !_generalSettings.CompareTo(_unapliedGeneralSettings);
    OnGeneralSettingsChanged.Invoke(general);
    const bool drone = !_droneSettings.CompareTo(_unapliedDroneSettings);
    OnDroneSettingsChanged.Invoke(drone);
    const bool video = !_videoSettings.CompareTo(_unapliedVideoSettings);
    OnVideoSettingsChanged.Invoke(video);
    const bool rate = !_rateSettings.CompareTo(_unapliedRateSettings);
    OnRateSettingsChanged.Invoke(rate);
    OnAnySettingsChanged.Invoke(general || drone || video || rate);
}

void SettingsManager::SetUnapliedGeneralSettings(const nimbrel::GeneralSettings& settings) {
    _unapliedGeneralSettings = settings;
    CheckForChanges();
}

void SettingsManager::SetUnapliedDroneSettings(const nimbrel::DroneSettings& settings) {
    _unapliedDroneSettings = settings;
    CheckForChanges();
}

void SettingsManager::SetUnapliedVideoSettings(const nimbrel::VideoSettings& settings) {
    _unapliedVideoSettings = settings;
    CheckForChanges();
}

bool SettingsManager::PresetMatches(int profile, const nimbrel::RateSettings& settings) const {
    // The sign is checked before the cast, since a negative number would become a huge index. With
    // no presets loaded, no profile matches.
    if (profile < 0 || profile >= static_cast<int>(_rateProfiles.size())) return false;
    return _rateProfiles[static_cast<size_t>(profile)].CompareTo(settings);
}

// Tells three cases apart by comparing the incoming profile with the remembered one. Going from
// Intermediate to Advanced copies the Advanced preset and raises true. Writing that record back
// unchanged does nothing more. Changing one of its numbers then turns the profile to Custom and
// raises false, unless the result equals the applied rates.
void SettingsManager::SetUnapliedRateSettings(const nimbrel::RateSettings& settings) {
    using Rates = nimbrel::RateSettings;
    _unapliedRateSettings = settings;
    // Taken as a value before the record can change: the argument may be the edit copy itself,
    // obtained from UnapliedRateSettings, and the steps below overwrite it.
    const int profile = settings.RateProfile;
    if (profile != Rates::CUSTOM_PROFILE && profile != _lastRateProfile) {
        _lastRateProfile = profile;
        // When that preset was not loaded, the incoming numbers are kept and only the remembered
        // profile moves on.
        if (profile >= Rates::BEGINNER_PROFILE && profile <= Rates::ADVANCED_PROFILE &&
            profile < static_cast<int>(_rateProfiles.size())) {
            _unapliedRateSettings = _rateProfiles[static_cast<size_t>(profile)];
            OnUnapliedRateSettingsChanged.Invoke(true);
        }
    } else if (profile == Rates::CUSTOM_PROFILE) {
        // Remember the switch to Custom, so that picking the earlier preset again copies it.
        _lastRateProfile = Rates::CUSTOM_PROFILE;
    } else if (!_unapliedRateSettings.CompareTo(_rateSettings) &&
               !PresetMatches(profile, _unapliedRateSettings)) {
        // A number edited while a preset is shown; writing back the untouched preset is no edit.
        _unapliedRateSettings.RateProfile = Rates::CUSTOM_PROFILE;
        _lastRateProfile = Rates::CUSTOM_PROFILE;
        OnUnapliedRateSettingsChanged.Invoke(false);
    }
    CheckForChanges();
}

// Takes effect at once but only in memory; UpdateJoystickSettingsJSONFile puts it on disk.
void SettingsManager::SetJoystickSettings(const nimbrel::JoystickSettings& settings) {
    _joystickSettings = settings;
    OnJoystickSettingsChanged.Invoke();
}

void SettingsManager::QueueAppliedFiles() {
    // Four flushed replaces would stall the frame of an apply; the queue writes them in this order.
    QueueSettingsFile(_files, NimbrelPaths::GetGeneralSettingsFilePath(), _generalSettings);
    QueueSettingsFile(_files, NimbrelPaths::GetDroneSettingsFilePath(), DroneSettingsForFile());
    QueueSettingsFile(_files, NimbrelPaths::GetVideoSettingsFilePath(), _videoSettings);
    QueueSettingsFile(_files, NimbrelPaths::GetRateSettingsFilePath(),
                      _rateSettingsKeptInFile ? *_rateSettingsKeptInFile : _rateSettings);
}

// Works on a copy, so the forced flight mode stays in the applied record while the file gets the
// kept one.
nimbrel::DroneSettings SettingsManager::DroneSettingsForFile() const {
    nimbrel::DroneSettings kept = _droneSettings;
    if (_flightModeKeptInFile) kept.FlightMode = *_flightModeKeptInFile;
    return kept;
}

void SettingsManager::UpdateGeneralSettingsJSONFile() {
    // A queued write holding older values could otherwise finish after this one and replace it.
    // The caller is blocked until the queue is empty.
    _files.Wait();
    WriteSettingsFile(NimbrelPaths::GetGeneralSettingsFilePath(), _generalSettings);
}
void SettingsManager::UpdateDroneSettingsJSONFile() {
    _files.Wait();
    WriteSettingsFile(NimbrelPaths::GetDroneSettingsFilePath(), DroneSettingsForFile());
}
void SettingsManager::UpdateVideoSettingsJSONFile() {
    _files.Wait();
    WriteSettingsFile(NimbrelPaths::GetVideoSettingsFilePath(), _videoSettings);
}
void SettingsManager::UpdateRateSettingsJSONFile() {
    _files.Wait();
    WriteSettingsFile(NimbrelPaths::GetRateSettingsFilePath(),
                      _rateSettingsKeptInFile ? *_rateSettingsKeptInFile : _rateSettings);
}

// Writes nothing itself; the next write of the rate file picks the value up, and an empty optional
// returns that file to the applied rates.
void SettingsManager::KeepRateSettingsInFile(std::optional<nimbrel::RateSettings> settings) {
    _rateSettingsKeptInFile = std::move(settings);
}

void SettingsManager::KeepFlightModeInFile(std::optional<int> flightMode) {
    _flightModeKeptInFile = flightMode;
}
// Needs no wait for the queue, because the joystick file is never put on it.
bool SettingsManager::UpdateJoystickSettingsJSONFile() {
    return WriteSettingsFile(NimbrelPaths::GetJoystickSettingsFilePath(), _joystickSettings);
}

}  // namespace nimbrel
