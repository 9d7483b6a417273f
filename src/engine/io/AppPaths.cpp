/*
 * Works out the persistent-data folder and the application's own data folder. For both, an
 * override set at run time wins, then the environment, then a built-in default. Nothing is cached,
 * so a changed override or variable takes effect at the next call. One mutex guards both
 * overrides, and only PersistentDataPath creates its folder.
 */
#include "engine/io/AppPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace nimbrel {
namespace fs = std::filesystem;
namespace {

// Function-local statics are built on first use, so the mutex and both paths are ready even when
// called during static initialisation.
std::mutex& OverrideMutex() {
    static std::mutex mutex;
    return mutex;
}
std::string& OverridePath() {
    static std::string path;
    return path;
}
std::string& ApplicationDataOverride() {
    static std::string path;
    return path;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // A user without an entry gives 0 with found left null, so both are tested. pw_dir points into
    // the local buffer; returning it as a std::string copies it in time.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return "";
}

// The folder named after the application, which holds "files".
fs::path ApplicationFolder() {
    std::string own = Environment("NIMBREL_DATA_HOME");
    if (!own.empty()) return own;
    // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
    std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return fs::path(xdg) / "nimbrel";
    std::string home = HomeFolder();
    if (!home.empty()) return fs::path(home) / ".local" / "share" / "nimbrel";
    Log::Error("AppPaths :: PersistentDataPath :: no home folder is known; using the working folder");
    return fs::path("nimbrel");
}

std::string ResolvedDataPath() {
    {
        std::lock_guard lock(OverrideMutex());
        // The result is copied while the lock is held. An override is used as it stands, without
        // "files" appended.
        if (!OverridePath().empty()) return OverridePath();
    }
    return (ApplicationFolder() / "files").string();
}

}  // namespace

std::string PersistentDataPath() {
    std::string path = ResolvedDataPath();
    if (!FileSystem::DirectoryExists(path)) FileSystem::CreateDirectories(path);
    return path;
}

std::string PersistentDataParent() {
    fs::path path(ResolvedDataPath());
    // "a/b/" names the folder b; its parent is a.
    if (!path.has_filename()) path = path.parent_path();
    // For "/home/u/.local/share/nimbrel/files" this gives "/home/u/.local/share/nimbrel". Neither
    // folder is created here.
    return path.parent_path().string();
}

void SetPersistentDataPathOverride(std::string path) {
    std::lock_guard lock(OverrideMutex());
    OverridePath() = std::move(path);
}

std::string ApplicationDataPath() {
    {
        std::lock_guard lock(OverrideMutex());
        if (!ApplicationDataOverride().empty()) return ApplicationDataOverride();
    }
    std::string own = Environment("NIMBREL_APPLICATION_DATA");
    if (!own.empty()) return own;
    return (fs::path(NIMBREL_SOURCE_DIR) / "data" / "Application").string();
}

void SetApplicationDataPathOverride(std::string path) {
    std::lock_guard lock(OverrideMutex());
    ApplicationDataOverride() = std::move(path);
}

}  // namespace nimbrel
