/*
 * Builds path strings for the simulator's data tree and refuses caller-supplied names that could
 * lead out of their folder. A public getter passes its folder constants to one of a few private
 * helpers, which check the name where there is one, start from Root(), and let Join put the
 * slashes in. A refused name gives an empty string, so a caller can test for empty before opening
 * anything. No state is kept between calls, and none has to come before another. Two functions
 * work the other way, taking a file name or track path apart again.
 */
#include "core/NimbrelPaths.h"

#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/io/AppPaths.h"
#include "engine/io/FileSystem.h"

namespace nimbrel {
namespace {

using Paths = NimbrelPaths;

// Puts one slash between neighbouring pieces and none at the ends, so an empty last piece is how a
// caller asks for a trailing slash: "a", "b", "" gives "a/b/". The views may point into
// temporaries such as the result of Root(), since these live until the call's full expression ends
// and the result is a string of its own.
std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string path;
    bool first = true;
    for (std::string_view piece : pieces) {
        // A flag is used rather than a test for an empty path, so that an empty first piece still
        // gets its slash: "" and "SimData" give "/SimData".
        if (!first) path += Paths::SLASH;
        path += piece;
        first = false;
    }
    return path;
}

// Logs and gives false for a name that would leave its folder.
bool CheckName(std::string_view method, std::string_view name) {
    // The calling method's name is passed along only for the log line, as several getters share
    // this check.
    if (Paths::IsSafeName(name)) return true;
    Log::Error(
        Str("NimbrelPaths :: ", method, " :: '", name, "' is not a valid name inside the data folder"));
    return false;
}

std::string Json(std::string_view stem) {
    return Str(stem, Paths::JSON_EXTENSION);
}

// For names read from data files, which may come with or without an extension: "Racer",
// "Racer.json" and "Racer.txt" all end as "Racer.json". Folders are added in list order, so
// {Parts, Frame} gives "SimData/Parts/Frame/Racer.json" under the persistent-data parent.
std::string InFolder(std::string_view method, std::initializer_list<std::string_view> folders,
                     std::string_view name) {
    // The name is checked as it came, before its extension is cut and before any path is built
    // from it.
    if (!CheckName(method, name)) return {};
    std::string stem = Paths::RemoveExtension(name);
    std::string path = Paths::Root();
    for (std::string_view folder : folders) path = Join({path, folder});
    return Join({path, Json(stem)});
}

// There is no name check here because the callers pass fixed constants; a name from outside would
// need CheckName first.
std::string SettingsFile(std::string_view name) {
    return Join({Paths::Root(), Paths::SETTINGS_FOLDER_NAME, Json(name)});
}

// `kind` picks the branch under TrackData (Tracks, Highscores or Ghosts), so one map name leads to
// three parallel folders.
std::string MapFolder(std::string_view method, std::string_view kind, std::string_view mapName) {
    if (!CheckName(method, mapName)) return {};
    // The empty last piece makes the path end in a slash, as in "TrackData/Ghosts/Stadium/", so a
    // file name can be appended directly.
    return Join({Paths::Root(), Paths::TRACK_DATA_FOLDER_NAME, kind, mapName, ""});
}

std::string MapFile(std::string_view method, std::string_view kind, std::string_view mapName,
                    std::string_view trackName) {
    // The map name is checked first and a refusal stops there, so one call logs at most one error.
    if (!CheckName(method, mapName) || !CheckName(method, trackName)) return {};
    // The extension is added without cutting an old one, unlike in InFolder: "Lap1" gives
    // "Lap1.json", but "Lap1.json" would give "Lap1.json.json".
    return Join({Paths::Root(), Paths::TRACK_DATA_FOLDER_NAME, kind, mapName, Json(trackName)});
}

}  // namespace

std::string NimbrelPaths::Root() {
    // The getters for the data tree start from this path, so a change here moves the settings,
    // parts and tracks together.
    return Join({PersistentDataParent(), SIM_DATA_FOLDER_NAME});
}

std::string NimbrelPaths::GetSimDataVersionFilePath() {
    return FileSystem::Combine(PersistentDataParent(), Str(SIM_DATA_VERSION_FILE_NAME, TXT_EXTENSION));
}

std::string NimbrelPaths::GetSimDataZipFilePath() {
    return FileSystem::Combine(PersistentDataParent(), Str(SIM_DATA_FOLDER_NAME, ZIP_EXTENSION));
}

std::string NimbrelPaths::GetDefaultQuadAssemblerNamePath() {
    return Join({Root(), Str(DEFAULT_QUAD_ASSEMBLER_TEXT_FILE_NAME, TXT_EXTENSION)});
}

std::string NimbrelPaths::GetTrackDataTracksDirectoryPath() {
    // This and the next two directory getters end without a slash, unlike the per-map folders, so
    // a caller must add one before appending a name.
    return Join({Root(), TRACK_DATA_FOLDER_NAME, TRACK_DATA_TRACKS_FOLDER_NAME});
}

std::string NimbrelPaths::GetTrackDataHighscoreDirectoryPath() {
    return Join({Root(), TRACK_DATA_FOLDER_NAME, TRACK_DATA_HIGHSCORES_FOLDER_NAME});
}

std::string NimbrelPaths::GetTrackGhostDataDirectoryPath() {
    return Join({Root(), TRACK_DATA_FOLDER_NAME, TRACK_DATA_GHOSTS_FOLDER_NAME});
}

std::string NimbrelPaths::GetDroneAssemblerFilePath(std::string_view assemblerName) {
    return InFolder("GetDroneAssemblerFilePath", {PARTS_FOLDER_NAME, ASSEMBLER_FOLDER_NAME}, assemblerName);
}

std::string NimbrelPaths::GetFrameDataFilePath(std::string_view frameName) {
    return InFolder("GetFrameDataFilePath", {PARTS_FOLDER_NAME, FRAMES_FOLDER_NAME}, frameName);
}

std::string NimbrelPaths::GetCameraProfileFilePath(std::string_view cameraProfileName) {
    return InFolder("GetCameraProfileFilePath", {PARTS_FOLDER_NAME, CAMERA_DATA_FOLDER_NAME},
                    cameraProfileName);
}

std::string NimbrelPaths::GetBatteryProfileFilePath(std::string_view batteryProfileName) {
    return InFolder("GetBatteryProfileFilePath", {PARTS_FOLDER_NAME, BATTERY_DATA_FOLDER_NAME},
                    batteryProfileName);
}

std::string NimbrelPaths::GetMotorProfileFilePath(std::string_view motorProfileName) {
    return InFolder("GetMotorProfileFilePath", {PARTS_FOLDER_NAME, MOTOR_DATA_FOLDER_NAME}, motorProfileName);
}

std::string NimbrelPaths::GetPhysicsProfileDataFilePath(std::string_view physicsProfileName) {
    return InFolder("GetPhysicsProfileDataFilePath", {PHYSICS_PROFILES_FOLDER_NAME}, physicsProfileName);
}

std::string NimbrelPaths::GetPIDProfileDataFilePath(std::string_view pidProfileName) {
    return InFolder("GetPIDProfileDataFilePath", {PID_PROFILES_FOLDER_NAME_MOBILE}, pidProfileName);
}

std::string NimbrelPaths::GetPropDataFilePath(std::string_view propDataName) {
    return InFolder("GetPropDataFilePath", {PROP_DATA_FOLDER_NAME}, propDataName);
}

std::string NimbrelPaths::GetRaceGatesFolderForMap(std::string_view mapName) {
    return MapFolder("GetRaceGatesFolderForMap", TRACK_DATA_TRACKS_FOLDER_NAME, mapName);
}

std::string NimbrelPaths::GetTrackDataPerMapAndTrack(std::string_view mapName, std::string_view trackName) {
    return MapFile("GetTrackDataPerMapAndTrack", TRACK_DATA_TRACKS_FOLDER_NAME, mapName, trackName);
}

std::string NimbrelPaths::GetTrainingTrackData(std::string_view trackName) {
    // Only the track name comes from the caller and needs the check; the map and the training
    // folder are constants.
    if (!CheckName("GetTrainingTrackData", trackName)) return {};
    // Training tracks lie one folder deeper than a map's ordinary tracks:
    // "Tracks/Stadium/Training/Lap1.json" against "Tracks/Stadium/Lap1.json".
    return Join({Root(), TRACK_DATA_FOLDER_NAME, TRACK_DATA_TRACKS_FOLDER_NAME, TRAINING_MAP,
                 TRAINING_FOLDER_NAME, Json(trackName)});
}

std::string NimbrelPaths::GetHighscoreDirectoryForMap(std::string_view mapName) {
    return MapFolder("GetHighscoreDirectoryForMap", TRACK_DATA_HIGHSCORES_FOLDER_NAME, mapName);
}

std::string NimbrelPaths::GetHighscoreFileForMapAndTrack(std::string_view mapName,
                                                         std::string_view trackName) {
    return MapFile("GetHighscoreFileForMapAndTrack", TRACK_DATA_HIGHSCORES_FOLDER_NAME, mapName, trackName);
}

std::string NimbrelPaths::GetGhostDirectoryForMap(std::string_view mapName) {
    return MapFolder("GetGhostDirectoryForMap", TRACK_DATA_GHOSTS_FOLDER_NAME, mapName);
}

std::string NimbrelPaths::GetGhostFileForMapAndTrack(std::string_view mapName, std::string_view trackName) {
    return MapFile("GetGhostFileForMapAndTrack", TRACK_DATA_GHOSTS_FOLDER_NAME, mapName, trackName);
}

std::string NimbrelPaths::GetGeneralSettingsFilePath() {
    return SettingsFile(GENERAL_SETTINGS_FILE_NAME);
}
std::string NimbrelPaths::GetVideoSettingsFilePath() {
    return SettingsFile(VIDEO_SETTINGS_FILE_NAME);
}
std::string NimbrelPaths::GetAudioSettingsFilePath() {
    return SettingsFile(AUDIO_SETTINGS_FILE_NAME);
}
std::string NimbrelPaths::GetRateSettingsFilePath() {
    return SettingsFile(RATE_SETTINGS_FILE_NAME);
}
std::string NimbrelPaths::GetDroneSettingsFilePath() {
    return SettingsFile(DRONE_SETTINGS_FILE_NAME);
}
std::string NimbrelPaths::GetJoystickSettingsFilePath() {
    return SettingsFile(JOYSTICK_SETTINGS_FILE_NAME);
}

std::string NimbrelPaths::GetCalibrationsDirectoryPath() {
    return Join({Root(), SETTINGS_FOLDER_NAME, CALIBRATIONS_FOLDER_NAME});
}

std::string NimbrelPaths::GetRateProfilesDirectoryPath() {
    return Join({Root(), SETTINGS_FOLDER_NAME, RATE_PROFILES_FOLDER_NAME});
}

std::string NimbrelPaths::RemoveExtension(std::string_view fileName) {
    // A contained ".json" guarantees at least 5 characters, a ".txt" at least 4.
    if (fileName.find(JSON_EXTENSION) != std::string_view::npos) {
        // The cut is made by length from the end: "Racer.json" has 10 characters and keeps the
        // first 5, "Racer". Because ".json" is tested first and the function returns, "a.txt.json"
        // loses one extension and becomes "a.txt".
        return std::string(fileName.substr(0, fileName.size() - JSON_EXTENSION.size()));
    }
    if (fileName.find(TXT_EXTENSION) != std::string_view::npos) {
        return std::string(fileName.substr(0, fileName.size() - TXT_EXTENSION.size()));
    }
    return std::string(fileName);
}

// Works backwards from the end of the path, so the depth of the tree above does not matter:
// "x/Tracks/Stadium/Lap1.json" gives the scene "Stadium" and the track "Lap1". The scene is simply
// the folder that holds the file. A path without a slash gives an empty scene.
void NimbrelPaths::GetSceneAndTrackFromFilePath(std::string_view filePath, std::string& sceneName,
                                                std::string& trackName) {
    size_t last = filePath.rfind(SPLIT_CHARACTER);
    std::string_view track = last == std::string_view::npos ? filePath : filePath.substr(last + 1);
    std::string_view scene;
    if (last != std::string_view::npos) {
        // Leaving out the last slash lets the second search find the one before it; if there is
        // none, the whole remainder is the folder name.
        std::string_view before = filePath.substr(0, last);
        size_t previous = before.rfind(SPLIT_CHARACTER);
        scene = previous == std::string_view::npos ? before : before.substr(previous + 1);
    }
    // A file in a track folder may have any name; one shorter than ".json" keeps its whole name.
    if (track.size() >= JSON_EXTENSION.size()) track.remove_suffix(JSON_EXTENSION.size());
    sceneName = std::string(scene);
    trackName = std::string(track);
}

// Dots are refused only when they are the whole name, so "a..b" passes. An empty name passes too,
// as there is no character to refuse.
bool NimbrelPaths::IsSafeName(std::string_view name) {
    if (name == "." || name == "..") return false;
    for (char c : name) {
        // Both slashes are refused because Windows accepts either as a separator, and a zero
        // character because it would end the path early in a C-style file call.
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

}  // namespace nimbrel
