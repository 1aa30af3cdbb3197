// The hand of the keys: where it may rest, how it follows the sliding panel and the scrolling
// field, and what it gives the round as buttons.
#include "game/HandCursor.h"

#include <gtest/gtest.h>

namespace {

struct Scene {
    ShapePanel panel;
    PlayField field;
    Scene() {
        panel.count = 2;
        panel.slots[0] = ShapeSlot{0, 0, 0, 0.40f, Panel::kY, 0.1f, 0.1f};
        panel.slots[1] = ShapeSlot{0, 0, 0, 0.15f, Panel::kY, 0.1f, 0.1f};   // left of the reach
        field.cellCount = 4;
        const float ys[] = {0.5f, 0.3f, -0.05f, 0.9f};   // the last two out of reach
        for (int i = 0; i < 4; ++i) {
            ShapeSlot& c = field.cells[static_cast<size_t>(i)];
            c.x = 0.4f;
            c.y = ys[i];
            c.w = c.h = 0.1f;
            c.active = 1;
        }
    }
};

TEST(HandCursor, RestsOnShapesInReachAndFreeCellsOnTheScreen) {
    Scene s;
    s.field.cells[1].placed = 1;
    const std::vector<FocusRect> t = HandCursor::Targets(s.panel, s.field);
    EXPECT_TRUE(t[0].enabled);
    EXPECT_FALSE(t[1].enabled);    // the panel's reach begins at 0.2
    EXPECT_FALSE(t[2].enabled);    // no shape there
    const int c = HandCursor::kFirstCell;
    EXPECT_TRUE(t[c].enabled);
    EXPECT_FALSE(t[c + 1].enabled);   // placed
    EXPECT_FALSE(t[c + 2].enabled);   // above the screen
    EXPECT_FALSE(t[c + 3].enabled);   // over the bottom bar
    EXPECT_FALSE(t[c + 4].enabled);   // not a cell of this field
}

TEST(HandCursor, ComesUpNearTheGivenPointMovesAndFollowsItsTarget) {
    Scene s;
    HandCursor hand;
    hand.Press(1);   // not in use: nothing is pressed
    EXPECT_EQ(hand.TakeButtons(), 0u);
    hand.Move(FocusMove::Up, s.panel, s.field, 0.42f, 0.88f);
    ASSERT_TRUE(hand.Active());
    EXPECT_EQ(hand.Target(), 0);              // the first move only brings it up
    hand.Move(FocusMove::Up, s.panel, s.field, 0.0f, 0.0f);
    EXPECT_EQ(hand.Target(), HandCursor::kFirstCell + 0);
    hand.Move(FocusMove::Up, s.panel, s.field, 0.0f, 0.0f);
    EXPECT_EQ(hand.Target(), HandCursor::kFirstCell + 1);
    // The field scrolls: the hand keeps to its cell's centre.
    s.field.cells[1].y = 0.25f;
    hand.Follow(s.panel, s.field);
    EXPECT_FLOAT_EQ(hand.Y(), 0.25f);
    // Its cell filled, it goes to the nearest free one.
    s.field.cells[1].placed = 1;
    hand.Follow(s.panel, s.field);
    EXPECT_EQ(hand.Target(), HandCursor::kFirstCell + 0);
    EXPECT_FLOAT_EQ(hand.Y(), 0.5f);
    // A press is one sample's buttons; the pointer taking over forgets it.
    hand.Press(1);
    hand.Press(2);
    EXPECT_EQ(hand.TakeButtons(), 3u);
    EXPECT_EQ(hand.TakeButtons(), 0u);
    hand.Press(1);
    hand.Release();
    EXPECT_FALSE(hand.Active());
    EXPECT_EQ(hand.TakeButtons(), 0u);
}

}  // namespace
