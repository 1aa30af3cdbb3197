// The menu screen's focus for keys and controller: which item it is on, moving it by the
// screen's layout, activating the item as a click would, stepping sliders, and its frame.
#include "menu/CMenu.h"

namespace {

constexpr const char* kFocusPicture = "Graphics\\focus_ring.png";
// The frame picture is drawn with this flag alone, so it is sized to the item's rectangle plus the
// margins given below.
constexpr int kSpriteStretched = 1;

// Every key except Activate counts as a move, and MoveOf turns it into a direction.
bool IsMove(MenuKey key) { return key != MenuKey::Activate; }

// Next is also what any unlisted key maps to, Activate included. Callers first check IsMove, so
// Activate never reaches this fallback.
FocusMove MoveOf(MenuKey key) {
    switch (key) {
        case MenuKey::Previous: return FocusMove::Previous;
        case MenuKey::Left: return FocusMove::Left;
        case MenuKey::Right: return FocusMove::Right;
        case MenuKey::Up: return FocusMove::Up;
        case MenuKey::Down: return FocusMove::Down;
        default: return FocusMove::Next;
    }
}

}  // namespace

// Buttons come first and sliders after them. Item i below buttonCount_ is button i, and item
// buttonCount_ + j is slider j; focus_ holds this index. A slider's rectangle is its track size,
// which DrawSlider fills in, so it is zero until the slider has been drawn with a track picture.
std::vector<FocusRect> CMenu::FocusItems() const {
    std::vector<FocusRect> items;
    for (int i = 0; i < buttonCount_; ++i) {
        const MenuButton& b = buttons_[static_cast<size_t>(i)];
        items.push_back({b.xc, b.yc, b.width, b.height, b.enabled});
    }
    for (int i = 0; i < sliderCount_; ++i) {
        const MenuSlider& s = sliders_[static_cast<size_t>(i)];
        items.push_back({s.xc, s.yc, s.trackWidth, s.trackHeight, true});
    }
    return items;
}

// Indexes out of range are never usable, -1 included. Sliders always are usable. With 3 buttons
// and 2 sliders, item 4 is slider 1 and usable, while item 5 is not.
bool CMenu::FocusUsable(int item) const {
    if (item < 0 || item >= buttonCount_ + sliderCount_) return false;
    return item >= buttonCount_ || buttons_[static_cast<size_t>(item)].enabled;
}

// Returns the action of a click or slider step, else "". The first key after the focus was hidden
// only reveals it and does nothing else.
std::string CMenu::FocusInput(MenuKey key) {
    const std::vector<FocusRect> items = FocusItems();
    if (!focusShown_) {
        // The first key shows where the focus is: on what the pointer is over, else where it
        // was left, else on the first item.
        focusShown_ = true;
        // If several enabled buttons are hovered, the last one wins.
        for (int i = 0; i < buttonCount_; ++i) {
            if (buttons_[static_cast<size_t>(i)].hover && buttons_[static_cast<size_t>(i)].enabled) focus_ = i;
        }
        if (!FocusUsable(focus_)) focus_ = FocusOrder::Move(items, -1, FocusMove::Next);
        return "";
    }
    // A button disabled since the last key hands the focus on, and this key is used up doing that.
    if (!FocusUsable(focus_)) {
        focus_ = FocusOrder::Move(items, -1, FocusMove::Next);
        return "";
    }
    const bool onSlider = focus_ >= buttonCount_;
    const bool sideways = key == MenuKey::Left || key == MenuKey::Right;
    // On a slider, Left and Right step its value instead of moving the focus, so sideways keys
    // never leave a slider.
    if (onSlider && sideways) {
        return StepSlider(focus_ - buttonCount_, key == MenuKey::Left ? -kSliderStep : kSliderStep);
    }
    // Sideways on a check box toggles it as a click would. Sideways on any other button falls
    // through to a move.
    if (!onSlider && sideways && buttons_[static_cast<size_t>(focus_)].IsCheckBox()) return ClickButton(focus_);
    if (key == MenuKey::Activate) return onSlider ? "" : ClickButton(focus_);
    if (IsMove(key)) {
        // Moves from a key use the row layout. The other calls here take FocusOrder's default.
        const int next = FocusOrder::Move(items, focus_, MoveOf(key), FocusLayout::Rows);
        // A negative or unchanged result leaves the focus where it is and plays no sound.
        if (next != focus_ && next >= 0) {
            focus_ = next;
            PlayScreenSound(screen_.overSound);
        }
    }
    return "";
}

// Hiding keeps focus_, so showing again returns to the same item.
void CMenu::ShowFocus(bool shown) {
    focusShown_ = shown;
    if (shown && !FocusUsable(focus_)) focus_ = FocusOrder::Move(FocusItems(), -1, FocusMove::Next);
}

// Puts the focus on the first enabled button with this action without clicking it. An empty action
// never matches, and no match leaves focus_ unchanged.
bool CMenu::FocusAction(const std::string& action) {
    for (int i = 0; i < buttonCount_ && !action.empty(); ++i) {
        if (buttons_[static_cast<size_t>(i)].enabled && buttons_[static_cast<size_t>(i)].action == action) {
            focus_ = i;
            return true;
        }
    }
    return false;
}

// False while the focus is hidden or sits on a slider.
bool CMenu::IsFocused(const std::string& name) const {
    return focusShown_ && focus_ >= 0 && focus_ < buttonCount_ &&
           buttons_[static_cast<size_t>(focus_)].name == name;
}

// Goes through ClickButton, so the sound, check box toggle and radio selection happen as for a
// real click.
std::string CMenu::ActivateAction(const std::string& action) {
    if (action.empty()) return "";
    for (int i = 0; i < buttonCount_; ++i) {
        const MenuButton& b = buttons_[static_cast<size_t>(i)];
        if (b.enabled && b.action == action) return ClickButton(i);
    }
    return "";
}

void CMenu::DrawFocus(uint32_t colour) {
    if (!focusShown_) return;
    // An item disabled under the focus (a stage closed on the map) hands it on.
    if (!FocusUsable(focus_)) focus_ = FocusOrder::Move(FocusItems(), -1, FocusMove::Next);
    if (!FocusUsable(focus_)) return;
    const FocusRect r = FocusItems()[static_cast<size_t>(focus_)];
    // A zero-sized item draws no frame, for example a slider whose track picture is missing.
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    Env().DrawPicture(kFocusPicture, r.xc, r.yc, r.width + 2.0f * kFocusMarginX, r.height + 2.0f * kFocusMarginY,
                      colour, kSpriteStretched);
}
