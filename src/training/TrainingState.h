#pragma once
// The phase of a lesson. Stored in one byte; the values are fixed.
#include <cstdint>

namespace nimbrel {

enum class TrainingState : uint8_t {
    INTRO = 0,    // parked at the start, inputs frozen, the lesson panel explains the exercise
    PILOT = 1,    // flying with what the lesson frees, success rule under test
    SUCCESS = 2,  // the rule was met
    DESTROY = 3,  // releasing what the lesson holds; the last phase
};

}  // namespace nimbrel
