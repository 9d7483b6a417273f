#pragma once
// The touch variant of a rate row's number field: the same field behaviour, typed into on the device's own
// keyboard, so nothing fills it from outside.
#include "widgets/NimbrelRateInputBase.h"

namespace nimbrel {

class NimbrelMRateInput : public NimbrelRateInputBase {};

}  // namespace nimbrel
