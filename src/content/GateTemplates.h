#pragma once
// The gates a track places: the decoration gates, matched by the names track files give them, and the one
// timing-gate template. A decoration gate's origin is the middle of its opening, so a track file puts a
// decoration gate and its timing gate at the same pose; posts reach far enough down to stand on the ground
// from any height a track flies at.
#include "engine/math/Vector.h"

namespace nimbrel {

struct GateTemplates {
    // A square frame.
    static constexpr const char* SQUARE = "GateSquare";
    // Two posts under a round arch.
    static constexpr const char* ARCH = "GateArch";
    // Two flag poles to fly between.
    static constexpr const char* FLAGS = "FlagPair";
    // The timing gate: an invisible trigger box with a direction icon.
    static constexpr const char* DETECTION_GATE = "DetectionGate";

    // Width and height of the opening, which a timing gate's trigger box fills.
    static constexpr Vector2 SQUARE_OPENING{3.0f, 3.0f};
    static constexpr Vector2 ARCH_OPENING{4.0f, 4.0f};
    static constexpr Vector2 FLAGS_OPENING{4.6f, 5.0f};
    // How far the posts reach below the opening's middle.
    static constexpr float POST_DEPTH = 30.0f;

    // Registers the templates above; safe to call more than once.
    static void Register();
};

}  // namespace nimbrel
