// The keys and the controller's buttons as data: what each asks of a menu screen and of the
// field, and each screen's way back (the button that Escape or the controller's B presses).
// The dispatcher walks these tables; a pointer that moves hands the screen back to the mouse.
#pragma once

#include "menu/CMenu.h"

#include <cstdint>

// What a key or button asks for while a level is played.
enum class FieldKey { Left, Right, Up, Down, Take, Turn, Discard, Pause };

// The menu's meaning of a key (Shift turns Tab around); false for a key menus do not use.
bool MenuKeyOf(uint32_t key, bool shift, MenuKey& menuKey);
// Escape, the controller's B and Start.
bool IsBackKey(uint32_t key);
// The action of the button that goes back on a state's screen; nullptr where there is none.
const char* BackActionOf(int state);
// The action of the button the focus starts on when the state's screen opens (the safe answer
// of a question that cannot be undone, such as clearing the high scores); nullptr: where it was.
const char* FirstFocusActionOf(int state);
// The field's meaning of a key; false for a key the field does not use.
bool FieldKeyOf(uint32_t key, FieldKey& fieldKey);
// Whether the key is one of the controller's.
bool IsControllerKey(uint32_t key);

// Whether the keys or the pointer lead. The keys lead from the first key or button until the
// pointer moves away from where it was then by more than kSlack pixels (a screen change nudges
// it by one, which is not the player's move) or a mouse button is pressed.
class InputLead {
public:
    static constexpr int kSlack = 3;

    // A key was used with the pointer at (x, y).
    void KeysUsed(int x, int y);
    // The screen changed with the pointer at (x, y): where the keys lead, this is their place.
    void Settled(int x, int y);
    // The pointer is at (x, y); true when that hands the lead to it.
    bool PointerAt(int x, int y);
    // A mouse button was pressed; true when that hands the lead to the pointer.
    bool PointerPressed();
    bool KeysLead() const { return keys_; }

private:
    bool keys_ = false;
    int x_ = 0;
    int y_ = 0;
};
