#pragma once
// The camera part the drone template carries.
#include "drone/camera/CameraModule.h"

namespace nimbrel {

class RDCamera : public CameraModule {};

}  // namespace nimbrel
