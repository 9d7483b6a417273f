#include "content/GateTemplates.h"

namespace nimbrel {

void GateTemplates::Register() {}

}  // namespace nimbrel
