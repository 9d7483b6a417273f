#pragma once
// Parts that only carry weight, and the FPV camera's module (name and weight from its camera file).
#include <string>

#include "drone/assembly/Module.h"
#include "drone/profiles/CameraProfile.h"

namespace nimbrel {

class AntenaModule : public Module {};

// The extra camera renders nothing; it only weighs.
class ExtraCameraModule : public Module {};

class CameraModule : public Module {
public:
    std::string CameraProfileName;
    nimbrel::CameraProfile CameraProfile;

    void OnAwake() override;
};

class RDCamera : public CameraModule {};

}  // namespace nimbrel
