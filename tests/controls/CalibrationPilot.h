#pragma once
// A pilot who follows the guided calibration on an SDL virtual controller: picks the type, centres, pushes
// each stick when asked, circles them in the sweep, lets go for the rest and flips the switches it has.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "controls/JoystickManager.h"
#include "engine/input/VirtualController.h"

namespace nimbrel::testing {

// What the pilot does with one channel: the slot it sits on, the way it is pushed when asked to move it, and
// (for sticks) the limits reached in the sweep and where it rests when let go.
struct Stick {
    int Slot;
    float Push;
    float Minimum;
    float Maximum;
    float Rest;
};
struct Switch {
    int Slot = -1;  // -1: the controller has none, the pilot flips nothing
    float Flip = 1;
};
struct Script {
    std::string Name;
    VirtualController::Description Controller;
    int Type;
    Stick Throttle, Yaw, Pitch, Roll;
    Switch Reset, Arm, FlightMode;
};

class CalibrationPilot {
public:
    using Step = JoystickManager::CalibrationStep;

    // Sets the controller's axes for this frame, following the procedure's current step.
    void Drive(VirtualController& pad, JoystickManager& joystick, const Script& s) {
        const Stick* sticks[] = {&s.Throttle, &s.Yaw, &s.Pitch, &s.Roll};
        const Step step = joystick.CurrentCalibrationStep();
        if (step != _lastStep) {
            _lastStep = step;
            _stepFrames = 0;
        }
        ++_stepFrames;
        // Centred unless told otherwise; the switches rest at 0.
        std::map<int, float> axes;
        for (const Stick* stick : sticks) axes[stick->Slot] = 0;
        for (const Switch* sw : {&s.Reset, &s.Arm, &s.FlightMode})
            if (sw->Slot >= 0) axes[sw->Slot] = 0;
        auto push = [&](const Stick& stick) {
            axes[stick.Slot] = std::clamp(stick.Push * 0.125f * static_cast<float>(_stepFrames), -1.0f, 1.0f);
        };
        switch (step) {
            case Step::TYPE_PICK:
                joystick.SetRadioInputType(s.Type);
                break;
            case Step::THROTTLE:
                push(s.Throttle);
                break;
            case Step::YAW:
                push(s.Yaw);
                break;
            case Step::PITCH:
                push(s.Pitch);
                break;
            case Step::ROLL:
                push(s.Roll);
                break;
            case Step::SWEEP:
                for (const Stick* stick : sticks)
                    axes[stick->Slot] = _stepFrames % 4 == 1   ? stick->Maximum
                                        : _stepFrames % 4 == 3 ? stick->Minimum
                                                               : 0;
                break;
            case Step::REST:
                for (const Stick* stick : sticks) axes[stick->Slot] = stick->Rest;
                break;
            case Step::RESET:
            case Step::ARM:
            case Step::FLIGHT_MODE: {
                for (const Stick* stick : sticks) axes[stick->Slot] = stick->Rest;
                const Switch& sw = step == Step::RESET ? s.Reset : step == Step::ARM ? s.Arm : s.FlightMode;
                if (sw.Slot >= 0) axes[sw.Slot] = sw.Flip;
                break;
            }
            default:
                break;
        }
        for (auto [slot, value] : axes) pad.SetAxis(slot, value);
    }

    static const std::vector<Script>& Scripts() {
        static const std::vector<Script> scripts = {
            // A radio in joystick mode: uneven ranges, pitch pushed down (inverted), no reset switch.
            {"radio",
             {.Name = "FrSky Taranis Joystick", .VendorId = 0x0483, .ProductId = 0x5710, .AxisCount = 8},
             JoystickManager::RADIO_TYPE_RADIO_TRANSMITTER,
             {2, 1, -0.9f, 0.95f, 0.0f},
             {3, 1, -0.85f, 0.9f, 0.02f},
             {1, -1, -0.8f, 0.75f, -0.03f},
             {0, 1, -0.7f, 0.8f, 0.01f},
             {},
             {4, 1},
             {5, -1}},
            // A gamepad: up on its sticks reads negative, so throttle and pitch come out inverted; no
            // switches.
            {"gamepad",
             {.Name = "Wireless Controller",
              .VendorId = 0x054C,
              .ProductId = 0x09CC,
              .AxisCount = 6,
              .ButtonCount = 14,
              .Gamepad = true},
             JoystickManager::RADIO_TYPE_GAMEPAD,
             {1, -1, -1.0f, 1.0f, 0.0f},
             {0, 1, -1.0f, 1.0f, 0.0f},
             {3, -1, -1.0f, 1.0f, 0.0f},
             {2, 1, -1.0f, 1.0f, 0.0f},
             {},
             {},
             {}},
        };
        return scripts;
    }

private:
    Step _lastStep = Step::IDLE;
    int _stepFrames = 0;
};

}  // namespace nimbrel::testing
