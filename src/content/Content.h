#pragma once
// Registers everything supplied with the application: the splash, background and menu scenes, one scene per
// map, and the templates the system instantiates by name. Safe to call more than once; the last call's
// servers are the ones the scenes built from then on reach.
#include "content/ContentServers.h"

namespace nimbrel {

struct Maps;

void RegisterContent(const ContentServers& servers = {});

// The map catalogue: every map scene in the order the map screen shows them, with its tile picture.
Maps CreateMapCatalogue();

}  // namespace nimbrel
