#pragma once
// Whom the running application reaches out to: the data server the start-up updates from and the list the
// main menu's banner shows. Both are the build's settings unless the caller of RegisterContent names others
// (the tests serve their own on free ports).
#include "core/SimDataServer.h"
#include "screens/PromoSource.h"

namespace nimbrel {

struct ContentServers {
    SimDataServer Data = SimDataServer::OfThisBuild();
    PromoSource Promo = PromoSource::OfThisBuild();
};

}  // namespace nimbrel
