// Virtual-key codes: the key numbers that key records carry. Letters and digits are their
// upper-case ASCII codes ('A' = 0x41, '0' = 0x30).
#pragma once

#include <cstdint>

namespace Orvane {

inline constexpr uint32_t VK_BACK = 0x08;
inline constexpr uint32_t VK_TAB = 0x09;
inline constexpr uint32_t VK_RETURN = 0x0D;
inline constexpr uint32_t VK_SHIFT = 0x10;
inline constexpr uint32_t VK_CONTROL = 0x11;
inline constexpr uint32_t VK_MENU = 0x12;        // Alt
inline constexpr uint32_t VK_PAUSE = 0x13;
inline constexpr uint32_t VK_CAPITAL = 0x14;
inline constexpr uint32_t VK_ESCAPE = 0x1B;
inline constexpr uint32_t VK_SPACE = 0x20;
inline constexpr uint32_t VK_PRIOR = 0x21;       // Page Up
inline constexpr uint32_t VK_NEXT = 0x22;        // Page Down
inline constexpr uint32_t VK_END = 0x23;
inline constexpr uint32_t VK_HOME = 0x24;
inline constexpr uint32_t VK_LEFT = 0x25;
inline constexpr uint32_t VK_UP = 0x26;
inline constexpr uint32_t VK_RIGHT = 0x27;
inline constexpr uint32_t VK_DOWN = 0x28;
inline constexpr uint32_t VK_SNAPSHOT = 0x2C;    // Print Screen
inline constexpr uint32_t VK_INSERT = 0x2D;
inline constexpr uint32_t VK_DELETE = 0x2E;
inline constexpr uint32_t VK_LWIN = 0x5B;
inline constexpr uint32_t VK_RWIN = 0x5C;
inline constexpr uint32_t VK_APPS = 0x5D;
inline constexpr uint32_t VK_NUMPAD0 = 0x60;     // ..0x69 for 9
inline constexpr uint32_t VK_MULTIPLY = 0x6A;
inline constexpr uint32_t VK_ADD = 0x6B;
inline constexpr uint32_t VK_SUBTRACT = 0x6D;
inline constexpr uint32_t VK_DECIMAL = 0x6E;
inline constexpr uint32_t VK_DIVIDE = 0x6F;
inline constexpr uint32_t VK_F1 = 0x70;          // ..0x87 for F24
inline constexpr uint32_t VK_F4 = 0x73;
inline constexpr uint32_t VK_NUMLOCK = 0x90;
inline constexpr uint32_t VK_SCROLL = 0x91;
inline constexpr uint32_t VK_OEM_1 = 0xBA;       // ;
inline constexpr uint32_t VK_OEM_PLUS = 0xBB;    // =
inline constexpr uint32_t VK_OEM_COMMA = 0xBC;
inline constexpr uint32_t VK_OEM_MINUS = 0xBD;
inline constexpr uint32_t VK_OEM_PERIOD = 0xBE;
inline constexpr uint32_t VK_OEM_2 = 0xBF;       // /
inline constexpr uint32_t VK_OEM_3 = 0xC0;       // `
inline constexpr uint32_t VK_OEM_4 = 0xDB;       // [
inline constexpr uint32_t VK_OEM_5 = 0xDC;       // backslash
inline constexpr uint32_t VK_OEM_6 = 0xDD;       // ]
inline constexpr uint32_t VK_OEM_7 = 0xDE;       // '

// The game controller's buttons, as key records of their own (the first controller only).
// The left stick's four directions press like the d-pad's, as their own codes.
inline constexpr uint32_t VK_GAMEPAD_A = 0xC3;
inline constexpr uint32_t VK_GAMEPAD_B = 0xC4;
inline constexpr uint32_t VK_GAMEPAD_X = 0xC5;
inline constexpr uint32_t VK_GAMEPAD_Y = 0xC6;
inline constexpr uint32_t VK_GAMEPAD_RIGHT_SHOULDER = 0xC7;
inline constexpr uint32_t VK_GAMEPAD_LEFT_SHOULDER = 0xC8;
inline constexpr uint32_t VK_GAMEPAD_DPAD_UP = 0xCB;
inline constexpr uint32_t VK_GAMEPAD_DPAD_DOWN = 0xCC;
inline constexpr uint32_t VK_GAMEPAD_DPAD_LEFT = 0xCD;
inline constexpr uint32_t VK_GAMEPAD_DPAD_RIGHT = 0xCE;
inline constexpr uint32_t VK_GAMEPAD_MENU = 0xCF;    // Start
inline constexpr uint32_t VK_GAMEPAD_VIEW = 0xD0;    // Back / Select
inline constexpr uint32_t VK_GAMEPAD_LEFT_THUMBSTICK_UP = 0xD3;
inline constexpr uint32_t VK_GAMEPAD_LEFT_THUMBSTICK_DOWN = 0xD4;
inline constexpr uint32_t VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT = 0xD5;
inline constexpr uint32_t VK_GAMEPAD_LEFT_THUMBSTICK_LEFT = 0xD6;

}  // namespace Orvane
