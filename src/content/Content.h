#pragma once
// Registers everything supplied with the application: the splash, background and menu scenes, one scene per
// map, and the templates the system instantiates by name. Safe to call more than once.
namespace nimbrel {

struct Maps;

void RegisterContent();

// The map catalogue: every map scene in the order the map screen shows them, with its tile picture.
Maps CreateMapCatalogue();

}  // namespace nimbrel
