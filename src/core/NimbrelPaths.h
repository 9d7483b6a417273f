#pragma once
// The one place that knows the layout of the data tree. Every path is built anew from the persistent-data
// folder on each call, joined with "/", and nothing here touches a file.
//
// Names that come from data files (assembler, part and profile names, map and track names) must stay inside
// their folder: a name holding a separator or naming "." or ".." gives an empty path and an error line, so
// the read or write that follows fails instead of reaching outside the tree.
#include <string>
#include <string_view>

namespace nimbrel {

class NimbrelPaths {
public:
    static constexpr std::string_view JSON_EXTENSION = ".json";
    static constexpr std::string_view TXT_EXTENSION = ".txt";
    static constexpr std::string_view ZIP_EXTENSION = ".zip";
    static constexpr std::string_view DEFAULT_QUAD_ASSEMBLER_TEXT_FILE_NAME = "QuadAssembler";
    static constexpr std::string_view SIM_DATA_VERSION_FILE_NAME = "SimDataVersion";
    static constexpr std::string_view SIM_DATA_FOLDER_NAME = "SimData";
    static constexpr std::string_view SLASH = "/";
    static constexpr std::string_view TRACK_DATA_FOLDER_NAME = "TrackData";
    static constexpr std::string_view TRACK_DATA_TRACKS_FOLDER_NAME = "Tracks";
    static constexpr std::string_view TRACK_DATA_HIGHSCORES_FOLDER_NAME = "Highscores";
    static constexpr std::string_view TRACK_DATA_GHOSTS_FOLDER_NAME = "Ghosts";
    static constexpr std::string_view SETTINGS_FOLDER_NAME = "Settings";
    static constexpr std::string_view GENERAL_SETTINGS_FILE_NAME = "GeneralSettings";
    static constexpr std::string_view VIDEO_SETTINGS_FILE_NAME = "VideoSettings";
    static constexpr std::string_view AUDIO_SETTINGS_FILE_NAME = "AudioSettings";
    static constexpr std::string_view RATE_SETTINGS_FILE_NAME = "RateSettings";
    static constexpr std::string_view DRONE_SETTINGS_FILE_NAME = "DroneSettings";
    static constexpr std::string_view JOYSTICK_SETTINGS_FILE_NAME = "JoystickSettings";
    static constexpr std::string_view CALIBRATIONS_FOLDER_NAME = "Calibrations";
    // Added to a settings file's name for the copies kept beside it: what verification could not read, and a
    // calibration discarded for another controller.
    static constexpr std::string_view CORRUPT_COPY_EXTENSION = ".corrupt";
    static constexpr std::string_view BACKUP_EXTENSION = ".backup";
    static constexpr std::string_view RATE_PROFILES_FOLDER_NAME = "Rates";
    static constexpr std::string_view PARTS_FOLDER_NAME = "Parts";
    static constexpr std::string_view ASSEMBLER_FOLDER_NAME = "Assembler";
    static constexpr std::string_view FRAMES_FOLDER_NAME = "Frame";
    static constexpr std::string_view CAMERA_DATA_FOLDER_NAME = "Camera";
    static constexpr std::string_view BATTERY_DATA_FOLDER_NAME = "Battery";
    static constexpr std::string_view MOTOR_DATA_FOLDER_NAME = "Motor";
    static constexpr std::string_view PHYSICS_PROFILES_FOLDER_NAME = "PhysicProfiles";
    static constexpr std::string_view PID_PROFILES_FOLDER_NAME_MOBILE = "PIDs (Mobile)";
    static constexpr std::string_view PROP_DATA_FOLDER_NAME = "PropData";
    static constexpr std::string_view TRAINING_MAP = "Stadium";
    static constexpr std::string_view TRAINING_FOLDER_NAME = "Training";
    static constexpr char SPLIT_CHARACTER = '/';
    // The server address is a build setting (NIMBREL_DATA_SERVER_URL); the paths are fixed.
    static constexpr std::string_view URL_VERSION =
        NIMBREL_DATA_SERVER_URL "/Nimbrel/Mobile/SimDataVersion.txt";
    static constexpr std::string_view URL_SIM_DATA = NIMBREL_DATA_SERVER_URL "/Nimbrel/Mobile/SimData.zip";

    // "SimData" beside the persistent-data folder, without a trailing slash.
    static std::string Root();

    // Beside the data root, so that replacing the root never removes them.
    static std::string GetSimDataVersionFilePath();
    static std::string GetSimDataZipFilePath();

    static std::string GetDefaultQuadAssemblerNamePath();
    static std::string GetTrackDataTracksDirectoryPath();
    static std::string GetTrackDataHighscoreDirectoryPath();
    static std::string GetTrackGhostDataDirectoryPath();

    // The name loses its extension first (RemoveExtension).
    static std::string GetDroneAssemblerFilePath(std::string_view assemblerName);
    static std::string GetFrameDataFilePath(std::string_view frameName);
    static std::string GetCameraProfileFilePath(std::string_view cameraProfileName);
    static std::string GetBatteryProfileFilePath(std::string_view batteryProfileName);
    static std::string GetMotorProfileFilePath(std::string_view motorProfileName);
    static std::string GetPhysicsProfileDataFilePath(std::string_view physicsProfileName);
    static std::string GetPIDProfileDataFilePath(std::string_view pidProfileName);
    static std::string GetPropDataFilePath(std::string_view propDataName);

    // Per-map folders end in "/"; track names come bare, without ".json".
    static std::string GetRaceGatesFolderForMap(std::string_view mapName);
    static std::string GetTrackDataPerMapAndTrack(std::string_view mapName, std::string_view trackName);
    static std::string GetTrainingTrackData(std::string_view trackName);
    static std::string GetHighscoreDirectoryForMap(std::string_view mapName);
    static std::string GetHighscoreFileForMapAndTrack(std::string_view mapName, std::string_view trackName);
    static std::string GetGhostDirectoryForMap(std::string_view mapName);
    static std::string GetGhostFileForMapAndTrack(std::string_view mapName, std::string_view trackName);

    static std::string GetGeneralSettingsFilePath();
    static std::string GetVideoSettingsFilePath();
    static std::string GetAudioSettingsFilePath();
    static std::string GetRateSettingsFilePath();
    static std::string GetDroneSettingsFilePath();
    static std::string GetJoystickSettingsFilePath();
    static std::string GetCalibrationsDirectoryPath();
    static std::string GetRateProfilesDirectoryPath();

    // Drops the last 5 characters when the name contains ".json" anywhere, else the last 4 when it contains
    // ".txt" anywhere; otherwise the name is returned as it is.
    static std::string RemoveExtension(std::string_view fileName);
    // The map folder and the track name (the last piece without ".json") of a track file's path.
    static void GetSceneAndTrackFromFilePath(std::string_view filePath, std::string& sceneName,
                                             std::string& trackName);

    // True when the name can stand as one piece of a path inside its folder.
    static bool IsSafeName(std::string_view name);
};

}  // namespace nimbrel
