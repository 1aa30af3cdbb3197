/*
 * Builds one list of resting places from the panel slots and the field cells, and moves the hand
 * among them with FocusOrder. Targets is rebuilt on every Move and Follow, so each enabled flag
 * reflects the panel and field as they are now. SnapTo copies the chosen rectangle's centre into
 * the hand's position. Presses gather as a bit mask until TakeButtons reads and clears them.
 */
#include "game/HandCursor.h"

namespace {

// The reach of the hand: right of where taking begins, above the bottom bar.
constexpr float kPanelLeftEdge = 0.2f;
constexpr float kPanelRightEdge = 1.0f;
constexpr float kFieldTop = 0.0f;
constexpr float kBottomBarTop = 0.85f;

}  // namespace

std::vector<FocusRect> HandCursor::Targets(const ShapePanel& panel, const PlayField& field) {
    // Sized for every slot and every cell, so indexes never shift as the counts change: slot i is
    // item i and cell j is item kFirstCell + j. Entries past the counts are still filled, but
    // disabled.
    std::vector<FocusRect> targets(static_cast<size_t>(kFirstCell + Field::kMaxCells));
    for (int i = 0; i < Panel::kSlots; ++i) {
        const ShapeSlot& s = panel.slots[static_cast<size_t>(i)];
        // The x test is strict at both ends, so a shape sliding in from the left is not offered
        // until its centre passes 0.2.
        const bool usable = i < panel.count && s.x > kPanelLeftEdge && s.x < kPanelRightEdge;
        targets[static_cast<size_t>(i)] = {s.x, s.y, s.w, s.h, usable};
    }
    for (int i = 0; i < Field::kMaxCells; ++i) {
        const ShapeSlot& c = field.cells[static_cast<size_t>(i)];
        const bool usable = i < field.cellCount && c.active && !c.placed && c.y >= kFieldTop && c.y < kBottomBarTop;
        targets[static_cast<size_t>(kFirstCell + i)] = {c.x, c.y, c.w, c.h, usable};
    }
    return targets;
}

void HandCursor::SnapTo(int target, const std::vector<FocusRect>& targets) {
    target_ = target;
    // A target of -1 (Nearest found nothing enabled) leaves x_ and y_ where they were.
    if (target < 0) return;
    x_ = targets[static_cast<size_t>(target)].xc;
    y_ = targets[static_cast<size_t>(target)].yc;
}

void HandCursor::Move(FocusMove move, const ShapePanel& panel, const PlayField& field, float x, float y) {
    const std::vector<FocusRect> targets = Targets(panel, field);
    if (!active_) {
        active_ = true;
        x_ = x;
        y_ = y;
        SnapTo(FocusOrder::Nearest(targets, x, y), targets);
        return;
    }
    // A target that turned disabled since the last move is not stepped from; the hand jumps to the
    // nearest enabled item from where it stands.
    const bool onTarget = target_ >= 0 && targets[static_cast<size_t>(target_)].enabled;
    if (!onTarget) {
        SnapTo(FocusOrder::Nearest(targets, x_, y_), targets);
        return;
    }
    SnapTo(FocusOrder::Move(targets, target_, move), targets);
}

void HandCursor::Follow(const ShapePanel& panel, const PlayField& field) {
    if (!active_) return;
    const std::vector<FocusRect> targets = Targets(panel, field);
    if (target_ >= 0 && targets[static_cast<size_t>(target_)].enabled) {
        SnapTo(target_, targets);
        return;
    }
    SnapTo(FocusOrder::Nearest(targets, x_, y_), targets);
}

void HandCursor::Press(uint32_t button) {
    if (active_) pending_ |= button;
}

uint32_t HandCursor::TakeButtons() {
    const uint32_t buttons = pending_;
    pending_ = 0;
    return buttons;
}

void HandCursor::Release() {
    active_ = false;
    pending_ = 0;
}

bool HandCursor::TargetRect(const ShapePanel& panel, const PlayField& field, FocusRect& rect) const {
    if (!active_ || target_ < 0) return false;
    const ShapeSlot& s = target_ < kFirstCell ? panel.slots[static_cast<size_t>(target_)]
                                              : field.cells[static_cast<size_t>(target_ - kFirstCell)];
    rect = {s.x, s.y, s.w, s.h, true};
    return true;
}
