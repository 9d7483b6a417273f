#pragma once
// A stored set of the analogue-video amounts. Kept with the camera's assets; the running system reads the
// amounts from the filter itself.
namespace nimbrel {

struct CameraVHSFilterData {
    float _tracking = 0.2f;
    float _jitter = 1;
    float _glitch = 1;
    float _noise = 1;
};

}  // namespace nimbrel
