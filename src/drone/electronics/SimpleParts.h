#pragma once
// Parts that only carry weight.
#include "drone/assembly/Module.h"

namespace nimbrel {

class AntenaModule : public Module {};

// The extra camera renders nothing; it only weighs.
class ExtraCameraModule : public Module {};

}  // namespace nimbrel
