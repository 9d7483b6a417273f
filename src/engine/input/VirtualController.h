#pragma once
// A software game controller plugged in through SDL's virtual joysticks, for tests, the benchmark and the
// headless host: it enumerates, hot-plugs and reads exactly like a USB radio or gamepad. Axis values set here
// reach the input system at the next frame's event pump.
#include <cstdint>
#include <string>

struct _SDL_Joystick;

namespace nimbrel {

class VirtualController {
public:
    struct Description {
        std::string Name = "Virtual Controller";
        uint16_t VendorId = 0;
        uint16_t ProductId = 0;
        int AxisCount = 8;
        int ButtonCount = 0;
        // Gamepad-type devices get SDL's game-controller mapping; radios are plain joysticks.
        bool Gamepad = false;
    };

    explicit VirtualController(const Description& description);
    ~VirtualController();
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    bool IsAttached() const { return _joystick != nullptr; }
    int InstanceId() const { return _instanceId; }
    // value in -1..1 (clamped).
    void SetAxis(int axis, float value);
    // Pulls the cable: SDL reports the removal at the next event pump.
    void Unplug();

private:
    _SDL_Joystick* _joystick = nullptr;
    int _instanceId = -1;
    bool _subsystemHeld = false;
};

}  // namespace nimbrel
