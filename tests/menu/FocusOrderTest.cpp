// The focus order over item rectangles, and the menu screen's focus: activation as a click,
// sliders and check boxes by Left and Right, disabled buttons skipped, the way back by action.
#include "MenuTestSupport.h"

#include "engine/config/Config.h"
#include "menu/FocusOrder.h"

#include <gtest/gtest.h>

namespace {

// A column of three on the left, a row of two at the bottom, one disabled on the right:
//   0 (0.2, 0.2)                 5 disabled (0.8, 0.21)
//   1 (0.2, 0.4)
//   2 (0.2, 0.6)
//   3 (0.3, 0.8)   4 (0.7, 0.81)
std::vector<FocusRect> Layout() {
    return {
        {0.2f, 0.2f, 0.1f, 0.05f, true}, {0.2f, 0.4f, 0.1f, 0.05f, true}, {0.2f, 0.6f, 0.1f, 0.05f, true},
        {0.3f, 0.8f, 0.1f, 0.05f, true}, {0.7f, 0.81f, 0.1f, 0.05f, true}, {0.8f, 0.21f, 0.1f, 0.05f, false},
    };
}

TEST(FocusOrder, ReadingOrderGoesByRowsThenLeftToRightAndSkipsDisabledItems) {
    EXPECT_EQ(FocusOrder::ReadingOrder(Layout()), (std::vector<int>{0, 1, 2, 3, 4}));
    // Items a little off one row's line still share it; the row reads left to right.
    const std::vector<FocusRect> row = {{0.9f, 0.5f, 0, 0, true}, {0.1f, 0.52f, 0, 0, true}, {0.5f, 0.49f, 0, 0, true}};
    EXPECT_EQ(FocusOrder::ReadingOrder(row), (std::vector<int>{1, 2, 0}));
}

TEST(FocusOrder, MovesByTabAndByDirection) {
    const std::vector<FocusRect> items = Layout();
    struct Case {
        int from;
        FocusMove move;
        int to;
    };
    const Case cases[] = {
        {0, FocusMove::Next, 1}, {4, FocusMove::Next, 0}, {0, FocusMove::Previous, 4},   // wrapping
        {0, FocusMove::Down, 1}, {2, FocusMove::Down, 3}, {1, FocusMove::Up, 0},
        {3, FocusMove::Right, 4}, {4, FocusMove::Left, 3},
        {0, FocusMove::Right, 3},   // nothing within a quarter turn: the nearest ahead
        {0, FocusMove::Up, 0}, {2, FocusMove::Left, 2},     // nothing ahead: stays
        {4, FocusMove::Up, 0},      // the disabled one straight above is skipped
        {5, FocusMove::Down, 0}, {-1, FocusMove::Left, 0}, {99, FocusMove::Next, 0},   // from none: the first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FocusOrder::Move(items, c.from, c.move), c.to) << c.from << " " << static_cast<int>(c.move);
    }

    // A menu's rows: a button on the right, two check boxes far left under it, two buttons at
    // the bottom. By direction Down leaps from the button to the bottom, past the check boxes;
    // by rows it walks every row.
    //   0 (0.68, 0.47)
    //   1 (0.23, 0.565)
    //   2 (0.23, 0.65)
    //   3 (0.35, 0.775)   4 (0.66, 0.78)
    const std::vector<FocusRect> menu = {
        {0.68f, 0.47f, 0.2f, 0.07f, true}, {0.23f, 0.565f, 0.05f, 0.05f, true}, {0.23f, 0.65f, 0.05f, 0.05f, true},
        {0.35f, 0.775f, 0.2f, 0.07f, true}, {0.66f, 0.78f, 0.2f, 0.07f, true},
    };
    EXPECT_EQ(FocusOrder::Move(menu, 0, FocusMove::Down), 4);
    const Case rows[] = {
        {0, FocusMove::Down, 1}, {1, FocusMove::Down, 2}, {2, FocusMove::Down, 3},   // nearest sideways
        {4, FocusMove::Up, 2}, {1, FocusMove::Up, 0}, {0, FocusMove::Up, 0},          // nothing above: stays
        {3, FocusMove::Down, 3}, {3, FocusMove::Right, 4},   // the bottom row; sideways as before
    };
    for (const Case& c : rows) {
        EXPECT_EQ(FocusOrder::Move(menu, c.from, c.move, FocusLayout::Rows), c.to)
            << c.from << " " << static_cast<int>(c.move);
    }

    std::vector<FocusRect> none = items;
    for (FocusRect& r : none) r.enabled = false;
    EXPECT_EQ(FocusOrder::Move(none, 0, FocusMove::Next), -1);
    EXPECT_EQ(FocusOrder::Nearest(none, 0.5f, 0.5f), -1);
    EXPECT_EQ(FocusOrder::Nearest(items, 0.75f, 0.75f), 4);
}

const char* kOptionsScreen =
    "<Screen clickSound='click.ogg' overSound='over.ogg'>"
    "<Button name='btnTop' xc='0.5' yc='0.2' width='0.2' height='0.1' action='procTop'/>"
    "<Button name='btnLocked' xc='0.5' yc='0.35' width='0.2' height='0.1' action='procLocked'/>"
    "<Button name='btnSound' xc='0.5' yc='0.5' width='0.1' height='0.1' outImgChecked='c.png' action='procTick'/>"
    "<Button name='btnClose' xc='0.5' yc='0.8' width='0.2' height='0.1' action='procClose'/>"
    "<Slider name='Volume' xc='0.5' yc='0.65' outSliderImg='track.png' action='procVolume'/>"
    "</Screen>";

class MenuFocusTest : public ::testing::Test, public MenuFixture {
protected:
    void SetUp() override {
        env_.pictures["track.png"] = {200, 20};
        ASSERT_TRUE(menu_.LoadMenu(WriteMenu("m.xml", kOptionsScreen)));
        menu_.SetButtonEnabled(1, false);
        menu_.DrawMenu();   // the slider learns its track's size
    }
    FakeMenuEnvironment env_;
    CMenu menu_{&env_};
};

TEST_F(MenuFocusTest, TheFirstKeyShowsTheFocusAndActivationIsAClick) {
    EXPECT_EQ(menu_.FocusInput(MenuKey::Activate), "");   // only shows it
    ASSERT_TRUE(menu_.FocusShown());
    EXPECT_EQ(menu_.FocusedItem(), 0);
    EXPECT_TRUE(env_.sounds.empty());
    // Down skips the disabled button and plays the hover sound.
    EXPECT_EQ(menu_.FocusInput(MenuKey::Down), "");
    EXPECT_EQ(menu_.FocusedItem(), 2);
    EXPECT_EQ(env_.sounds, (std::vector<std::string>{"over.ogg"}));
    // Enter on a check box does what a click does: sound, check state, config.ini, action.
    env_.sounds.clear();
    EXPECT_EQ(menu_.FocusInput(MenuKey::Activate), "procTick");
    EXPECT_TRUE(menu_.IsChecked("btnSound"));
    EXPECT_EQ(env_.sounds, (std::vector<std::string>{"click.ogg"}));
    int saved = -1;
    ConfigGetIntOr("OPTIONS", "btnSound", &saved, -1);
    EXPECT_EQ(saved, 1);
    // Left or Right turn it over as well.
    EXPECT_EQ(menu_.FocusInput(MenuKey::Right), "procTick");
    EXPECT_FALSE(menu_.IsChecked("btnSound"));
    // The focus is drawn framed, and not once hidden.
    env_.drawn.clear();
    menu_.DrawMenu();
    bool framed = false;
    for (const auto& d : env_.drawn) framed |= d.name == "Graphics\\focus_ring.png";
    EXPECT_TRUE(framed);
    menu_.ShowFocus(false);
    env_.drawn.clear();
    menu_.DrawMenu();
    for (const auto& d : env_.drawn) EXPECT_NE(d.name, "Graphics\\focus_ring.png");
}

TEST_F(MenuFocusTest, LeftAndRightStepAFocusedSliderWithinItsEnds) {
    menu_.ShowFocus(true);
    while (menu_.FocusedItem() != menu_.ButtonCount()) menu_.FocusInput(MenuKey::Next);
    const float start = menu_.GetSliderValue("Volume");
    EXPECT_EQ(menu_.FocusInput(MenuKey::Right), "procVolume");
    EXPECT_NEAR(menu_.GetSliderValue("Volume"), std::min(1.0f, start + CMenu::kSliderStep), 1e-5f);
    for (int i = 0; i < 15; ++i) menu_.FocusInput(MenuKey::Left);
    EXPECT_EQ(menu_.GetSliderValue("Volume"), 0.0f);
    float saved = -1.0f;
    ASSERT_TRUE(ConfigGetFloat("OPTIONS", "Volume", &saved));
    EXPECT_EQ(saved, 0.0f);
    EXPECT_EQ(menu_.FocusInput(MenuKey::Activate), "");   // a slider is not pressed
}

TEST_F(MenuFocusTest, TheWayBackPressesTheButtonOfItsActionUnlessItIsDisabled) {
    EXPECT_EQ(menu_.ActivateAction("procClose"), "procClose");
    EXPECT_EQ(env_.sounds, (std::vector<std::string>{"click.ogg"}));
    EXPECT_EQ(menu_.ActivateAction("procLocked"), "");
    EXPECT_EQ(menu_.ActivateAction("procNone"), "");
    EXPECT_EQ(menu_.ActivateAction(""), "");
}

}  // namespace
