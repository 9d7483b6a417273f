#pragma once
// The touch rate row marks where its fields sit; the fields themselves do the work.
#include "engine/scene/Component.h"

namespace nimbrel {

class NimbrelMRateElement : public Component {};

}  // namespace nimbrel
