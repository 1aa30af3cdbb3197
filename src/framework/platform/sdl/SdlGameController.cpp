/*
 * Turns SDL game-controller events into keyboard-style window records for one open controller at a
 * time. Translate is the entry point. A device-added event opens a controller only if none is
 * open, and removing the open one closes it and opens the next controller still present. Button
 * and left-stick events from the open controller become key-down and key-up records through Press.
 * Press also remembers the last direction pressed, so Repeat, called with the current tick count,
 * can send repeat key-downs after a delay and then at a fixed interval. Init runs before events
 * are translated, and Shutdown closes the controller and releases the subsystem.
 */
#include "framework/platform/sdl/SdlGameController.h"

#include "framework/core/Diagnostics.h"
#include "framework/platform/VirtualKeys.h"

#include <SDL.h>


namespace Orvane {

namespace {

// Milliseconds before a held direction first repeats, and between each later repeat.
constexpr uint32_t kRepeatDelayMs = 400;
constexpr uint32_t kRepeatEveryMs = 120;

struct ButtonKey {
    int button;
    uint32_t key;
};

// A button missing from this table maps to key 0 and produces no record.
constexpr ButtonKey kButtonKeys[] = {
    {SDL_CONTROLLER_BUTTON_A, VK_GAMEPAD_A},
    {SDL_CONTROLLER_BUTTON_B, VK_GAMEPAD_B},
    {SDL_CONTROLLER_BUTTON_X, VK_GAMEPAD_X},
    {SDL_CONTROLLER_BUTTON_Y, VK_GAMEPAD_Y},
    {SDL_CONTROLLER_BUTTON_BACK, VK_GAMEPAD_VIEW},
    {SDL_CONTROLLER_BUTTON_START, VK_GAMEPAD_MENU},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, VK_GAMEPAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, VK_GAMEPAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_GAMEPAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_GAMEPAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_GAMEPAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_GAMEPAD_DPAD_RIGHT},
};

// Only directions repeat. The test relies on the d-pad codes and the thumbstick codes each forming
// a contiguous range.
bool IsDirection(uint32_t key) {
    return (key >= VK_GAMEPAD_DPAD_UP && key <= VK_GAMEPAD_DPAD_RIGHT) ||
           (key >= VK_GAMEPAD_LEFT_THUMBSTICK_UP && key <= VK_GAMEPAD_LEFT_THUMBSTICK_LEFT);
}

}  // namespace

// Example with press 16000 and release 8000: from rest, 20000 gives 1. A later 10000 keeps 1
// because previous is positive and 10000 is above 8000, and 5000 then gives 0. From rest, 10000
// gives 0.
int StickDirection(int previous, int value) {
    if (value > kStickPress) return 1;
    if (value < -kStickPress) return -1;
    if (previous > 0 && value > kStickRelease) return 1;
    if (previous < 0 && value < -kStickRelease) return -1;
    return 0;
}

uint32_t ControllerButtonKey(int button) {
    for (const ButtonKey& entry : kButtonKeys) {
        if (entry.button == button) return entry.key;
    }
    return 0;
}

SdlGameController::~SdlGameController() { Shutdown(); }

bool SdlGameController::Init() {
    // A second call does nothing, so the subsystem is initialised once.
    if (up_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Diagnose(std::string("Game controllers: not available (") + SDL_GetError() + ")");
        return false;
    }
    up_ = true;
    int present = 0;
    // The count only goes to the log; opening waits for the device-added events.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) ++present;
    }
    // The controllers present now arrive as device events, and the first one is opened then.
    Diagnose("Game controllers present: " + std::to_string(present));
    return true;
}

void SdlGameController::Shutdown() {
    Close();
    if (up_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    up_ = false;
}

bool SdlGameController::OpenDevice(int deviceIndex) {
    // While a controller is open, another one that is added is ignored: no arrival record is sent.
    if (pad_ || !SDL_IsGameController(deviceIndex)) return false;
    pad_ = SDL_GameControllerOpen(deviceIndex);
    if (!pad_) {
        Diagnose(std::string("Opening game controller ... FAILED (") + SDL_GetError() + ")");
        return false;
    }
    // Later events name the controller by its joystick instance id rather than its device index,
    // so the id is kept to filter them.
    instance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    const char* name = SDL_GameControllerName(pad_);
    name_ = name ? name : "unnamed";
    Diagnose("Game controller connected: '" + name_ + "'");
    return true;
}

void SdlGameController::Close() {
    if (!pad_) return;
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    instance_ = -1;
    // Resetting the stick and the held key stops Repeat, and a newly opened controller starts from
    // rest.
    stickX_ = stickY_ = 0;
    heldKey_ = 0;
}

void SdlGameController::Press(uint32_t key, bool down, uint32_t windowId, std::vector<WindowMessage>& out) {
    WindowMessage m;
    m.window = windowId;
    m.message = down ? WM_KEYDOWN : WM_KEYUP;
    m.wParam = key;
    // Follows the Windows key-message layout: repeat count 1, and for a key-up the previous-state
    // and transition bits are also set.
    m.lParam = down ? 1u : 0xC0000001u;
    out.push_back(m);
    // A new direction replaces the held one. Releasing a key other than the held one leaves the
    // repeat running.
    if (!IsDirection(key)) return;
    if (down) {
        heldKey_ = key;
        heldSince_ = SDL_GetTicks();
        nextRepeat_ = heldSince_ + kRepeatDelayMs;
    } else if (heldKey_ == key) {
        heldKey_ = 0;
    }
}

void SdlGameController::StickAxis(bool vertical, int value, uint32_t windowId, std::vector<WindowMessage>& out) {
    int& held = vertical ? stickY_ : stickX_;
    const int now = StickDirection(held, value);
    // An unchanged direction sends nothing, so small stick movements make no records.
    if (now == held) return;
    const uint32_t negative = vertical ? VK_GAMEPAD_LEFT_THUMBSTICK_UP : VK_GAMEPAD_LEFT_THUMBSTICK_LEFT;
    const uint32_t positive = vertical ? VK_GAMEPAD_LEFT_THUMBSTICK_DOWN : VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT;
    // Swinging straight across releases the old direction before pressing the new one. Example:
    // held -1 and a reading of 20000 send key-up for up or left, then key-down for down or right.
    if (held != 0) Press(held < 0 ? negative : positive, false, windowId, out);
    held = now;
    if (held != 0) Press(held < 0 ? negative : positive, true, windowId, out);
}

bool SdlGameController::Translate(const SDL_Event& event, uint32_t windowId, std::vector<WindowMessage>& out) {
    WindowMessage change;
    change.window = windowId;
    change.message = WM_DEVICECHANGE;
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        if (OpenDevice(event.cdevice.which)) {
            change.wParam = DBT_DEVICEARRIVAL;
            out.push_back(change);
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // On removal, `which` is the instance id; on arrival it was a device index.
        if (pad_ && event.cdevice.which == instance_) {
            Diagnose("Game controller removed: '" + name_ + "'");
            Close();
            change.wParam = DBT_DEVICEREMOVECOMPLETE;
            out.push_back(change);
            // Another controller still plugged in takes over.
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                // OpenDevice skips joysticks that are not game controllers, and the first one that
                // opens takes over.
                if (OpenDevice(i)) {
                    change.wParam = DBT_DEVICEARRIVAL;
                    out.push_back(change);
                    break;
                }
            }
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        // Events from controllers other than the open one are consumed but produce nothing.
        if (event.cbutton.which != instance_) return true;
        const uint32_t key = ControllerButtonKey(event.cbutton.button);
        if (key != 0) Press(key, event.type == SDL_CONTROLLERBUTTONDOWN, windowId, out);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.which != instance_) return true;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) StickAxis(false, event.caxis.value, windowId, out);
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) StickAxis(true, event.caxis.value, windowId, out);
        return true;
    // Consumed without a record.
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true;
    default:
        return false;
    }
}

void SdlGameController::Repeat(uint32_t nowMs, uint32_t windowId, std::vector<WindowMessage>& out) {
    // The signed difference keeps the test right across wrap of the 32-bit tick counter. Example:
    // due at 4294967290 and now 10 gives a difference of 16, so the repeat is due.
    if (heldKey_ == 0 || static_cast<int32_t>(nowMs - nextRepeat_) < 0) return;
    // The next repeat is timed from now, not from the missed due time, so a late call makes one
    // repeat rather than a burst.
    nextRepeat_ = nowMs + kRepeatEveryMs;
    WindowMessage m;
    m.window = windowId;
    m.message = WM_KEYDOWN;
    m.wParam = heldKey_;
    // Bit 30 marks the key as already down.
    m.lParam = 1u | (1u << 30);   // a repeat
    out.push_back(m);
}

}  // namespace Orvane
