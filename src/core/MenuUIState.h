#pragma once
// Where the user is: the menu state machine's one value. Stored in one byte; the values are fixed.
#include <cstdint>

namespace nimbrel {

enum class MenuUIState : uint8_t {
    START_SPLASH_SCREEN = 0,
    MAIN_MENU_SCREEN = 1,
    SETTING_MENU_SCREEN = 2,
    CHOOSE_SCENE_SCREEN = 3,
    CHOOSE_TRACK_SCREEN = 4,
    JOYSTICK_CALIBRATION_SCREEN = 5,
    LOADING_SCENE_SCREEN = 6,
    IN_GAME_MENU_SCREEN = 7,
    IN_GAME_SCREEN = 8,
    UNLOADING_SCENE_SCREEN = 9,
    RESTART_SCENE_SCREEN = 10,
    TRAINING_IN_GAME_MENU_SCREEN = 11,
};

// The enumerator's name, for log lines and object names.
const char* MenuUIStateName(MenuUIState state);

}  // namespace nimbrel
