/*
 * Key and controller codes are mapped to menu and field meanings through small constant tables,
 * each searched front to back so the first row with the code wins. A per-state table gives each
 * screen's way back and marks the one screen whose focus starts on that button. InputLead keeps
 * whether the keys lead, and where the pointer was when they took the lead; PointerAt measures
 * later moves from that place.
 */
#include "app/AppKeys.h"

#include "framework/platform/VirtualKeys.h"
#include "game/AppStates.h"

#include <cstdlib>

namespace {

using namespace Orvane;

struct MenuKeyRow {
    uint32_t key;
    MenuKey menuKey;
};

// Several codes share one meaning. Tab's row gives Next, which MenuKeyOf turns into Previous with
// Shift held; Escape has no row because IsBackKey handles it.
constexpr MenuKeyRow kMenuKeys[] = {
    {VK_LEFT, MenuKey::Left},
    {VK_RIGHT, MenuKey::Right},
    {VK_UP, MenuKey::Up},
    {VK_DOWN, MenuKey::Down},
    {VK_TAB, MenuKey::Next},
    {VK_RETURN, MenuKey::Activate},
    {VK_SPACE, MenuKey::Activate},
    {VK_GAMEPAD_A, MenuKey::Activate},
    {VK_GAMEPAD_DPAD_LEFT, MenuKey::Left},
    {VK_GAMEPAD_DPAD_RIGHT, MenuKey::Right},
    {VK_GAMEPAD_DPAD_UP, MenuKey::Up},
    {VK_GAMEPAD_DPAD_DOWN, MenuKey::Down},
    {VK_GAMEPAD_LEFT_THUMBSTICK_LEFT, MenuKey::Left},
    {VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT, MenuKey::Right},
    {VK_GAMEPAD_LEFT_THUMBSTICK_UP, MenuKey::Up},
    {VK_GAMEPAD_LEFT_THUMBSTICK_DOWN, MenuKey::Down},
    {VK_GAMEPAD_LEFT_SHOULDER, MenuKey::Previous},
    {VK_GAMEPAD_RIGHT_SHOULDER, MenuKey::Next},
};

struct FieldKeyRow {
    uint32_t key;
    FieldKey fieldKey;
};

// Return takes and Space discards here, while on menu screens both activate. 'T' is compared as
// the key's character code.
constexpr FieldKeyRow kFieldKeys[] = {
    {VK_LEFT, FieldKey::Left},
    {VK_RIGHT, FieldKey::Right},
    {VK_UP, FieldKey::Up},
    {VK_DOWN, FieldKey::Down},
    {VK_RETURN, FieldKey::Take},
    {'T', FieldKey::Turn},
    {VK_SPACE, FieldKey::Discard},
    {VK_ESCAPE, FieldKey::Pause},
    {VK_GAMEPAD_DPAD_LEFT, FieldKey::Left},
    {VK_GAMEPAD_DPAD_RIGHT, FieldKey::Right},
    {VK_GAMEPAD_DPAD_UP, FieldKey::Up},
    {VK_GAMEPAD_DPAD_DOWN, FieldKey::Down},
    {VK_GAMEPAD_LEFT_THUMBSTICK_LEFT, FieldKey::Left},
    {VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT, FieldKey::Right},
    {VK_GAMEPAD_LEFT_THUMBSTICK_UP, FieldKey::Up},
    {VK_GAMEPAD_LEFT_THUMBSTICK_DOWN, FieldKey::Down},
    {VK_GAMEPAD_A, FieldKey::Take},
    {VK_GAMEPAD_X, FieldKey::Turn},
    {VK_GAMEPAD_B, FieldKey::Discard},
    {VK_GAMEPAD_MENU, FieldKey::Pause},
};

struct BackRow {
    int state;
    const char* action;
    bool focusedFirst;   // a question whose other answer cannot be undone: the focus starts here
};

// Only the clear-confirmation row sets focusedFirst, so FirstFocusActionOf gives procNo there and
// nullptr for every other state. A state without a row has no way back.
constexpr BackRow kBackActions[] = {
    {APPSTATE_INSTRUCTIONS_1, "procClose", false},
    {APPSTATE_INSTRUCTIONS_2, "procClose", false},
    {APPSTATE_INSTRUCTIONS_3, "procClose", false},
    {APPSTATE_PAUSED, "procResume", false},
    {APPSTATE_HIGH_SCORES, "procClose", false},
    {APPSTATE_OPTIONS, "procClose", false},
    {APPSTATE_CLEAR_CONFIRMATION, "procNo", true},
    {APPSTATE_CONTINUE_CONFIRMATION, "procCancel", false},
    {APPSTATE_CREDITS, "procOk", false},
};

const BackRow* BackRowOf(int state) {
    for (const BackRow& row : kBackActions) {
        if (row.state == state) return &row;
    }
    return nullptr;
}

}  // namespace

bool MenuKeyOf(uint32_t key, bool shift, MenuKey& menuKey) {
    for (const MenuKeyRow& row : kMenuKeys) {
        if (row.key != key) continue;
        // Only Tab is turned by Shift; any other key held with Shift keeps its row's meaning.
        menuKey = key == VK_TAB && shift ? MenuKey::Previous : row.menuKey;
        return true;
    }
    return false;
}

bool IsBackKey(uint32_t key) { return key == VK_ESCAPE || key == VK_GAMEPAD_B || key == VK_GAMEPAD_MENU; }

const char* BackActionOf(int state) {
    const BackRow* row = BackRowOf(state);
    return row ? row->action : nullptr;
}

const char* FirstFocusActionOf(int state) {
    const BackRow* row = BackRowOf(state);
    return row && row->focusedFirst ? row->action : nullptr;
}

bool FieldKeyOf(uint32_t key, FieldKey& fieldKey) {
    for (const FieldKeyRow& row : kFieldKeys) {
        if (row.key == key) {
            fieldKey = row.fieldKey;
            return true;
        }
    }
    return false;
}

bool IsControllerKey(uint32_t key) {
    // A range test, so it holds only for controller codes that lie between these two values.
    return key >= VK_GAMEPAD_A && key <= VK_GAMEPAD_LEFT_THUMBSTICK_LEFT;
}

void InputLead::KeysUsed(int x, int y) {
    keys_ = true;
    x_ = x;
    y_ = y;
}

void InputLead::Settled(int x, int y) {
    // The reference point moves only while the keys lead; while the pointer leads it is left
    // alone.
    if (!keys_) return;
    x_ = x;
    y_ = y;
}

bool InputLead::PointerAt(int x, int y) {
    // A move within kSlack on both axes keeps the keys leading: from (100,100), a move to (103,99)
    // stays, and one to (104,100) hands the lead to the pointer.
    if (!keys_ || (std::abs(x - x_) <= kSlack && std::abs(y - y_) <= kSlack)) return false;
    keys_ = false;
    return true;
}

bool InputLead::PointerPressed() {
    // True only for the press that ends the keys' lead; later presses return false.
    if (!keys_) return false;
    keys_ = false;
    return true;
}
