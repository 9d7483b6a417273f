#pragma once
// The authoring tools' own path helper. Its root is the data package being authored: "SimData" beside the
// application's data folder (data/SimData in the source tree), not the data root the simulator flies from.
// Every value is built anew on each use.
//
// The assembly name comes from a file, so it is checked before it names anything: a name that is empty,
// holds a separator or a control character, or is "." or "..", gives an empty path and an error line.
#include <string>
#include <string_view>

namespace nimbrel {

class DirectoryNPaths {
public:
    static constexpr std::string_view PartsFolder = "/Parts";
    static constexpr std::string_view AssemblerFolder = "/Assembler";
    static constexpr std::string_view Slash = "/";
    static constexpr std::string_view JsonExtension = ".json";
    static constexpr std::string_view IconExtension = "_icon.png";
    static constexpr std::string_view TavuExtension = ".tavu";
    static constexpr std::string_view AudioFolder = "/Audio";
    static constexpr std::string_view GameSettings = "/GameSettings";
    static constexpr std::string_view JoystickProfileFolder = "/JoystickProfiles";
    static constexpr std::string_view PhysicsProfileFolder = "/PhysicProfiles";
    static constexpr std::string_view PropData = "/PropData";
    static constexpr std::string_view BatteriesFolder = "/Battery";
    static constexpr std::string_view CamerasFolder = "/Camera";
    static constexpr std::string_view MotorsFolder = "/Motor";
    static constexpr std::string_view FramesFolder = "/Frame";
    static constexpr std::string_view RaceTimerFolder = "/RaceTimer";
    static constexpr std::string_view RaceGatesFolder = "/RaceGates";
    static constexpr std::string_view PIDFolder = "/PIDs";
    static constexpr std::string_view DefaultVideoSettings = "VideoSettings.json";
    static constexpr std::string_view DefaultAudioSettings = "AudioSettings.json";
    static constexpr std::string_view DefaultPhysicProfileName = "DefaultPhysicProfile.json";
    static constexpr std::string_view ICONS_FOLDER_NAME = "icons";
    static constexpr std::string_view QUAD_ASSEMBLER_FILE_NAME = "QuadAssembler.txt";

    static std::string Root();
    static std::string DefaultQuadAssembledPath();
    // The whole text of DefaultQuadAssembledPath (the assembly name); empty when the file cannot be read.
    static std::string DefaultQuadAssembled();
    static std::string DefaultAssemblyTextFile();
    static std::string QuadAssembledIcons();

    // Whether `name` can stand as one piece of a path inside its folder; `who` names the caller in the log
    // line of a refusal.
    static bool CheckName(std::string_view who, std::string_view name);
    // Root + folder + "/" + name + extension, or empty (logged) for a refused name.
    static std::string InRoot(std::string_view who, std::string_view folder, std::string_view name,
                              std::string_view extension);
};

}  // namespace nimbrel
