// The hand that the keys and the controller move over the play screen: it rests on one of the
// panel's shapes or on a free cell of the field, and follows it as the panel slides and the
// field scrolls. The round reads its position and its presses in place of the pointer's, so
// taking, placing and turning keep the mouse's rules. Plain data and pure rules over the
// panel and the field; the game controller owns one.
#pragma once

#include "game/PlayField.h"
#include "game/ShapePanel.h"
#include "menu/FocusOrder.h"

#include <cstdint>
#include <vector>

class HandCursor {
public:
    // Where the hand can rest: panel slot i is item i, cell j is item Panel::kSlots + j. A slot
    // is usable while a shape is in it within the panel's reach; a cell while its line is on
    // the field, it is free and it lies above the bottom bar on the screen.
    static std::vector<FocusRect> Targets(const ShapePanel& panel, const PlayField& field);
    static constexpr int kFirstCell = Panel::kSlots;

    // Moves the hand by the layout of the targets. While the hand is not in use the first move
    // only brings it up, on the target nearest (x, y) (where the pointer or the held shape is).
    void Move(FocusMove move, const ShapePanel& panel, const PlayField& field, float x, float y);
    // Keeps the hand on its target; one that is gone or out of reach gives way to the nearest.
    void Follow(const ShapePanel& panel, const PlayField& field);
    // A press of MK_LBUTTON (take or place) or MK_RBUTTON (turn) for the next sample of the
    // buttons; the hand must be in use.
    void Press(uint32_t button);
    // The buttons of this sample: the presses since the last one, then nothing.
    uint32_t TakeButtons();
    // The pointer takes over.
    void Release();

    bool Active() const { return active_; }
    int Target() const { return target_; }
    float X() const { return x_; }
    float Y() const { return y_; }
    // The target's rectangle now (for its frame); false when there is none.
    bool TargetRect(const ShapePanel& panel, const PlayField& field, FocusRect& rect) const;

private:
    void SnapTo(int target, const std::vector<FocusRect>& targets);

    bool active_ = false;
    int target_ = -1;
    float x_ = 0.5f;
    float y_ = 0.5f;
    uint32_t pending_ = 0;
};
