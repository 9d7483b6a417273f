#pragma once
// What the ghost workers share with the main thread, each piece held by shared pointer so a worker that is
// still finishing never reaches into a destroyed component.
#include <memory>
#include <mutex>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "race/GhostData.h"

namespace nimbrel {

// The drone body's pose after the last physics step: seven numbers copied under a short lock.
struct GhostPoseSnapshot {
    std::mutex Lock;
    Vector3 Position;
    Quaternion Rotation = Quaternion::Identity();
};

// One pose a playback worker hands to the frame loop, published as one unit.
struct GhostPublishedPose {
    std::mutex Lock;
    Vector3 Position;
    Quaternion Rotation = Quaternion::Identity();
};

}  // namespace nimbrel
