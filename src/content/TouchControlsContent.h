#pragma once
// The touch controls over the flight view, laid out over the 2400 x 1080 canvas: the left stick (throttle and
// yaw) and the right stick (pitch and roll) in the lower corners, where the thumbs rest, and a row of round
// buttons in the top corners (arm and flight mode on the left, with the controller status under them; reset
// and pause on the right), leaving the top edge between them to the flight display. The whole set hangs under
// one holder that the stick pipeline shows only while flying without a controller.
#include <string>

#include "engine/math/Vector.h"

namespace nimbrel {

class BackButtonMobile;
class GameObject;
class JoystickConnectedStatus;
class LeftJoystick;
class RectTransform;
class RightJoystick;
class Transform;

struct TouchControlsContent {
    static constexpr Vector2 STICK_AREA_SIZE{420, 420};
    static constexpr Vector2 STICK_AREA_INSET{90, 70};
    static constexpr float KNOB_SIZE = 150;
    static constexpr float BUTTON_SIZE = 130;
    static constexpr float BUTTON_TOP_INSET = 95;  // from the top edge to the buttons' centres
    static constexpr float BUTTON_STEP = 165;
    // How far the two buttons of each top corner reach in from the side edge, and the sticks from theirs.
    static constexpr float TOP_BUTTONS_REACH = STICK_AREA_INSET.x + BUTTON_STEP + BUTTON_SIZE;
    static constexpr float STICKS_REACH = STICK_AREA_INSET.x + STICK_AREA_SIZE.x;
    // The controller status sits under the left buttons, clear of the top edge the flight display uses.
    static constexpr Vector2 STATUS_ROW_SIZE{520, BUTTON_SIZE};
    static constexpr float STATUS_ROW_GAP = 10;
    static constexpr float STATUS_ROW_BOTTOM =
        BUTTON_TOP_INSET + BUTTON_SIZE * 0.5f + STATUS_ROW_GAP + BUTTON_SIZE;

    struct FlightControls {
        GameObject* Holder = nullptr;
        LeftJoystick* Left = nullptr;
        RightJoystick* Right = nullptr;
        JoystickConnectedStatus* Status = nullptr;
    };
    // Builds the holder, inactive, under the flight screen; the caller hands it to the stick pipeline.
    static FlightControls BuildFlightControls(RectTransform* screen);
    // The text back button of the touch menus, centred at `position` in its parent.
    static BackButtonMobile* CreateBackButton(Transform* parent, Vector2 position);
    // The pulsing controller icon with its caption, centred at `position` in its parent.
    static JoystickConnectedStatus* CreateConnectionStatus(Transform* parent, Vector2 position);
};

}  // namespace nimbrel
