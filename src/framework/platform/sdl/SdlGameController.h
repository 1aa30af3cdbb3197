// The game controller through SDL's game-controller layer: the first controller present plays
// (another one takes over when it goes). Its buttons and the left stick's directions become key
// records with the controller's own key codes; a held direction repeats like a held key; a
// controller that comes or goes becomes a device-change record, and is logged with its name.
#pragma once

#include "framework/platform/WindowMessage.h"

#include <cstdint>
#include <string>
#include <vector>

struct _SDL_GameController;
union SDL_Event;

namespace Orvane {

// The stick's direction on one axis (-1, 0, 1) after a reading, with hysteresis: a direction
// is taken beyond kStickPress and kept until the stick comes back inside kStickRelease.
inline constexpr int kStickPress = 16000;
inline constexpr int kStickRelease = 8000;
int StickDirection(int previous, int value);

// The key code of a controller button (SDL_GameControllerButton); 0 for one the game does
// not use.
uint32_t ControllerButtonKey(int button);

class SdlGameController {
public:
    SdlGameController() = default;
    ~SdlGameController();
    SdlGameController(const SdlGameController&) = delete;
    SdlGameController& operator=(const SdlGameController&) = delete;

    // Brings up the controller layer; false when SDL cannot (the game then plays without).
    bool Init();
    void Shutdown();

    // Translates a controller event into records; false when the event is not one.
    bool Translate(const SDL_Event& event, uint32_t windowId, std::vector<WindowMessage>& out);
    // Key repeats of the direction held now, due at nowMs.
    void Repeat(uint32_t nowMs, uint32_t windowId, std::vector<WindowMessage>& out);

    bool Connected() const { return pad_ != nullptr; }
    const std::string& Name() const { return name_; }

private:
    bool OpenDevice(int deviceIndex);
    void Close();
    void Press(uint32_t key, bool down, uint32_t windowId, std::vector<WindowMessage>& out);
    void StickAxis(bool vertical, int value, uint32_t windowId, std::vector<WindowMessage>& out);

    bool up_ = false;
    _SDL_GameController* pad_ = nullptr;
    int32_t instance_ = -1;
    std::string name_;
    int stickX_ = 0;
    int stickY_ = 0;
    uint32_t heldKey_ = 0;       // the direction held (d-pad or stick), repeated
    uint32_t heldSince_ = 0;
    uint32_t nextRepeat_ = 0;
};

}  // namespace Orvane
