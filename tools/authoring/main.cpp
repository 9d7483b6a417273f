// The authoring tools from the command line: each command runs one operation of the authoring components on
// the authored package, "SimData" beside the application's data folder (data/SimData in the source tree, or
// the parent of $NIMBREL_APPLICATION_DATA). Records an author would type into the editor come from JSON
// files. Nothing already in the package is replaced unless --replace is given.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/DroneIconStudio.h"
#include "drone/authoring/DirectoryNPaths.h"
#include "drone/authoring/ImageSnapperForAssembly.h"
#include "drone/authoring/MotorData.h"
#include "drone/authoring/ProfileToJson.h"
#include "drone/authoring/PropDrag.h"
#include "drone/profiles/PIDSettings.h"
#include "drone/profiles/ProfileFiles.h"
#include "engine/io/AppPaths.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

using namespace nimbrel;

namespace {

// Goes to stdout for an explicit "help", and to stderr for a missing command, an unknown one or a
// wrong argument count. The text is not tied to the dispatch chain in main, so a new or changed
// command has to be edited in both places.
constexpr const char* USAGE = R"(usage: nimbrel_authoring [--replace] COMMAND [ARGUMENTS]

  paths                          the authoring paths
  motor-load NAME                read Parts/Motor/NAME.json and log it
  motor-create NAME RECORD       write the motor record in RECORD as Parts/Motor/NAME.json
  propdrag-load NAME             read PropData/NAME.json and log it
  propdrag-create NAME RECORD    write the prop-drag record in RECORD as PropData/NAME.json
  pid-export RECORD              write the PID profile in RECORD under PIDs/, named by the time
  log-battery RECORD             log a battery record as compact JSON (also log-motor, log-joystick,
                                 log-camera)
  motor-generate FILE            read FILE as a motor file and log the motor record
  icon                           render the default assembly's icon into Parts/Assembler/icons/
)";

// T is deduced from the record passed in, so this one wrapper serves every record type the
// commands read. Callers take false as failure and stop before the record is used.
template <class T>
bool ReadRecord(const std::string& path, T& record) {
    return LoadRecordFile("nimbrel_authoring", "Record", path, record);
}

int Done(bool ok) {
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}

int Paths() {
    std::printf("Root                     %s\n", DirectoryNPaths::Root().c_str());
    std::printf("DefaultQuadAssembledPath %s\n", DirectoryNPaths::DefaultQuadAssembledPath().c_str());
    std::printf("DefaultQuadAssembled     %s\n", DirectoryNPaths::DefaultQuadAssembled().c_str());
    std::printf("DefaultAssemblyTextFile  %s\n", DirectoryNPaths::DefaultAssemblyTextFile().c_str());
    std::printf("QuadAssembledIcons       %s\n", DirectoryNPaths::QuadAssembledIcons().c_str());
    return EXIT_SUCCESS;
}

// The tools are components, so each needs a GameObject to sit on. Callers use the returned pointer
// without deleting it.
template <class Tool>
Tool* MakeTool() {
    return GameObject::Create("Authoring")->AddComponent<Tool>();
}

// args[0] is the command itself, args[1] the name and args[2] the record path. args[2] exists only
// for a create, and main has checked the count before calling, so there is no bounds check here.
int Motor(const std::vector<std::string>& args, bool create, bool replace) {
    auto* tool = MakeTool<MotorData>();
    tool->MotorName = args[1];
    tool->ReplaceExisting = replace;
    if (!create) {
        if (!tool->LoadProfile()) return EXIT_FAILURE;
        Log::Info(ToJson(tool->Profile()));
        return EXIT_SUCCESS;
    }
    // The record is read straight into the tool's own profile, which CreateProfile then writes.
    // The && keeps a record that failed to read from being written.
    return Done(ReadRecord(args[2], tool->Profile()) && tool->CreateProfile());
}

// Follows the same steps and argument layout as Motor, on the prop-drag tool.
int Drag(const std::vector<std::string>& args, bool create, bool replace) {
    auto* tool = MakeTool<PropDrag>();
    tool->PropDragProfileName = args[1];
    tool->ReplaceExisting = replace;
    if (!create) {
        if (!tool->LoadProfile()) return EXIT_FAILURE;
        Log::Info(ToJson(tool->Profile()));
        return EXIT_SUCCESS;
    }
    return Done(ReadRecord(args[2], tool->Profile()) && tool->CreateProfile());
}

int PidExport(const std::string& recordPath) {
    PIDSettingsJSON record;
    if (!ReadRecord(recordPath, record)) return EXIT_FAILURE;
    PIDSettingsProfile profile;
    profile.CopyFromOriginal(record);
    // The export reports failure as an empty result, which is turned into the exit code here.
    return Done(!profile.ExportToJson(DirectoryNPaths::Root()).empty());
}

// Battery, motor and camera records are read into a JSON struct and copied into the tool's
// profile; the joystick record is read into the tool directly. The last branch takes any other
// kind as camera, so main must pass only the four log commands.
int LogRecord(const std::string& kind, const std::string& recordPath) {
    auto* tool = MakeTool<ProfileToJson>();
    if (kind == "log-battery") {
        BatteryProfileJSON record;
        if (!ReadRecord(recordPath, record)) return EXIT_FAILURE;
        tool->BatteryProfile.CopyFromOriginal(record);
        tool->DebugBatteryProfile();
    } else if (kind == "log-motor") {
        MotorProfileJSON record;
        if (!ReadRecord(recordPath, record)) return EXIT_FAILURE;
        tool->MotorProfile.CopyFromOriginal(record);
        tool->DebugMotorProfile();
    } else if (kind == "log-joystick") {
        if (!ReadRecord(recordPath, tool->JoystickProfile)) return EXIT_FAILURE;
        tool->DebugJoystickProfile();
    } else {
        CameraProfileJSON record;
        if (!ReadRecord(recordPath, record)) return EXIT_FAILURE;
        tool->CameraProfile.CopyFromOriginal(record);
        tool->DebugCameraProfile();
    }
    return EXIT_SUCCESS;
}

int MotorGenerate(const std::string& path) {
    auto* tool = MakeTool<ProfileToJson>();
    // The file is loaded as raw text, not through ReadRecord, because GenerateMotorProfile works
    // from the tool's MotorJSON string. It must be filled first.
    if (!FileSystem::ReadAllText(path, tool->MotorJSON)) return EXIT_FAILURE;
    return Done(tool->GenerateMotorProfile());
}

int Icon(Engine& engine, bool replace) {
    // The drone is assembled from the simulator's data root: point it at the package being authored.
    SetPersistentDataPathOverride(ApplicationDataPath());
    // A batch tool: a hidden window on the offscreen driver, and no sound.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The final 0 tells setenv to keep a value that is already set, so a driver chosen in the
    // caller's environment wins over these defaults. They have to be in place before the window is
    // opened.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    WindowOptions options;
    options.Hidden = true;
    // Held until the function returns, so the context outlasts the shot and the cleanup frame
    // below.
    std::unique_ptr<Window> window = Window::Open(options);
    if (!window) {
        Log::Error("nimbrel_authoring :: icon :: no GL ES 3 context could be opened");
        return EXIT_FAILURE;
    }
    engine.GetSystem<RenderSystem>();
    DroneIconStudio studio = DroneIconStudio::Build();
    if (!studio.Drone) return EXIT_FAILURE;
    constexpr float FRAME = 1.0f / 60.0f;
    engine.RunFrames(3, FRAME);  // the drone's staged start and the camera's first placement
    studio.Snapper->ReplaceExisting = replace;
    // The outcome is kept before the drone is destroyed, so the cleanup runs whether or not the
    // shot succeeded. An empty result means no icon was produced.
    const bool ok = !studio.Snapper->TakeHiResShot().empty();
    Destroy(studio.Drone);
    engine.RunFrames(1, FRAME);
    return Done(ok);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool replace = false;
    // The flag counts only in first place. "--replace icon" leaves one argument, "icon", and runs;
    // "icon --replace" leaves two and ends in the usage text.
    if (!args.empty() && args.front() == "--replace") {
        replace = true;
        args.erase(args.begin());
    }
    // The count includes the command, so "motor-create NAME RECORD" needs 3. Extra arguments are
    // refused as well as missing ones.
    auto needs = [&args](size_t count) {
        if (args.size() == count) return true;
        std::fputs(USAGE, stderr);
        return false;
    };
    // Handled before the engine is constructed, so asking for help starts nothing. The empty test
    // must come first, since front() on an empty vector is undefined.
    if (args.empty() || args.front() == "help") {
        std::fputs(USAGE, args.empty() ? stderr : stdout);
        return args.empty() ? EXIT_FAILURE : EXIT_SUCCESS;
    }
    Engine engine;
    // A reference into args, valid because args is not changed from here on.
    const std::string& command = args.front();
    if (command == "paths") return needs(1) ? Paths() : EXIT_FAILURE;
    if (command == "motor-load") return needs(2) ? Motor(args, false, replace) : EXIT_FAILURE;
    if (command == "motor-create") return needs(3) ? Motor(args, true, replace) : EXIT_FAILURE;
    if (command == "propdrag-load") return needs(2) ? Drag(args, false, replace) : EXIT_FAILURE;
    if (command == "propdrag-create") return needs(3) ? Drag(args, true, replace) : EXIT_FAILURE;
    if (command == "pid-export") return needs(2) ? PidExport(args[1]) : EXIT_FAILURE;
    // The command name is passed on as the kind, which LogRecord compares with the same strings.
    if (command == "log-battery" || command == "log-motor" || command == "log-joystick" ||
        command == "log-camera")
        return needs(2) ? LogRecord(command, args[1]) : EXIT_FAILURE;
    if (command == "motor-generate") return needs(2) ? MotorGenerate(args[1]) : EXIT_FAILURE;
    if (command == "icon") return needs(1) ? Icon(engine, replace) : EXIT_FAILURE;
    std::fputs(USAGE, stderr);
    return EXIT_FAILURE;
}
