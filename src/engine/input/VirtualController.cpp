/*
 * Creates a virtual SDL joystick, opens it and feeds it axis values. The constructor attaches and
 * opens the device; if any step fails, _joystick stays null and SetAxis and Unplug do nothing. The
 * destructor unplugs first and gives back the joystick subsystem last, because the handle belongs
 * to that subsystem.
 */
#include "engine/input/VirtualController.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace nimbrel {

VirtualController::VirtualController(const Description& d) {
    // Our own hold on the joystick subsystem keeps the device (and our handle) valid whichever side shuts
    // down first.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        Log::Error(Str("VirtualController :: SDL joystick support unavailable: ", SDL_GetError()));
        return;
    }
    _subsystemHeld = true;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type =
        static_cast<Uint16>(d.Gamepad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_FLIGHT_STICK);
    desc.naxes = static_cast<Uint16>(std::clamp(d.AxisCount, 0, 64));
    desc.nbuttons = static_cast<Uint16>(std::clamp(d.ButtonCount, 0, 64));
    desc.vendor_id = d.VendorId;
    desc.product_id = d.ProductId;
    desc.name = d.Name.c_str();
    const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex < 0) {
        Log::Error(Str("VirtualController :: attach failed: ", SDL_GetError()));
        return;
    }
    _joystick = SDL_JoystickOpen(deviceIndex);
    if (!_joystick) {
        Log::Error(Str("VirtualController :: open failed: ", SDL_GetError()));
        // Unplug returns early on a null handle, so the attached device has to be removed here or
        // it would stay listed.
        SDL_JoystickDetachVirtual(deviceIndex);
        return;
    }
    _instanceId = SDL_JoystickInstanceID(_joystick);
}

VirtualController::~VirtualController() {
    Unplug();
    if (_subsystemHeld) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualController::SetAxis(int axis, float value) {
    if (!_joystick) return;
    const float v = std::clamp(value, -1.0f, 1.0f);
    // Sint16 reaches one step further below zero than above, so each side has its own factor: -1
    // gives -32768, 1 gives 32767, and 0.5 gives 16383.5, rounded to 16384.
    const float scaled = v < 0 ? v * 32768.0f : v * 32767.0f;
    SDL_JoystickSetVirtualAxis(_joystick, axis, static_cast<Sint16>(std::lround(scaled)));
}

void VirtualController::Unplug() {
    if (!_joystick) return;
    // Device indices shift as others come and go; find ours by its instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == _instanceId) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    SDL_JoystickClose(_joystick);
    // The null handle makes a second call harmless, such as the destructor's after an explicit
    // Unplug.
    _joystick = nullptr;
}

}  // namespace nimbrel
