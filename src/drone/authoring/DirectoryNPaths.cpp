/*
 * Builds the authoring paths from Root, and passes names read from files through CheckName before
 * they are joined to a folder.
 */
#include "drone/authoring/DirectoryNPaths.h"

#include <filesystem>

#include "core/NimbrelPaths.h"
#include "engine/core/Log.h"
#include "engine/io/AppPaths.h"
#include "engine/io/FileSystem.h"

namespace nimbrel {

std::string DirectoryNPaths::Root() {
    std::filesystem::path application(ApplicationDataPath());
    // "a/b/" names the folder b.
    if (!application.has_filename()) application = application.parent_path();
    // For example, "/opt/app/Data" and "/opt/app/Data/" both give "/opt/app/SimData"; without the
    // step above, the second would give "/opt/app/Data/SimData".
    return (application.parent_path() / "SimData").string();
}

std::string DirectoryNPaths::DefaultQuadAssembledPath() {
    return Str(Root(), Slash, QUAD_ASSEMBLER_FILE_NAME);
}

std::string DirectoryNPaths::DefaultQuadAssembled() {
    std::string text;
    if (!FileSystem::ReadAllText(DefaultQuadAssembledPath(), text)) return {};
    return text;
}

std::string DirectoryNPaths::DefaultAssemblyTextFile() {
    // An assembly named "Quad" gives <root>/Parts/Assembler/Quad.json. An unreadable name file
    // yields an empty name, which InRoot refuses.
    return InRoot("DirectoryNPaths :: DefaultAssemblyTextFile", Str(PartsFolder, AssemblerFolder),
                  DefaultQuadAssembled(), JsonExtension);
}

std::string DirectoryNPaths::QuadAssembledIcons() {
    return Str(Root(), PartsFolder, AssemblerFolder, Slash, ICONS_FOLDER_NAME);
}

bool DirectoryNPaths::CheckName(std::string_view who, std::string_view name) {
    bool safe = !name.empty() && NimbrelPaths::IsSafeName(name);
    // The loop runs to the end without returning, so a bad name is logged once however many bad
    // characters it holds.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) safe = false;
    if (!safe) Log::Error(Str(who, " :: '", name, "' is not a valid file name; nothing is read or written"));
    return safe;
}

std::string DirectoryNPaths::InRoot(std::string_view who, std::string_view folder, std::string_view name,
                                    std::string_view extension) {
    if (!CheckName(who, name)) return {};
    return Str(Root(), folder, Slash, name, extension);
}

}  // namespace nimbrel
