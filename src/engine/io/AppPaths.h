#pragma once
// Where the application keeps its data. The folder's parent belongs to this application alone, so the data
// root and its staging folders can be created and swapped beside it.
#include <string>

namespace nimbrel {

// <NIMBREL_DATA_HOME>/files, else $XDG_DATA_HOME/nimbrel/files, else $HOME/.local/share/nimbrel/files.
// Created when missing.
std::string PersistentDataPath();
// The folder that holds PersistentDataPath().
std::string PersistentDataParent();
// Replaces the persistent-data folder (tests); an empty path restores the default.
void SetPersistentDataPathOverride(std::string path);

// The application's own data folder, read-only at run time: the folder named by NIMBREL_APPLICATION_DATA,
// else data/Application in the source tree. Its parent is where the authoring tools find the data package
// they author (data/SimData). Not created.
std::string ApplicationDataPath();
// Replaces the application's data folder (tests); an empty path restores the default.
void SetApplicationDataPathOverride(std::string path);

}  // namespace nimbrel
