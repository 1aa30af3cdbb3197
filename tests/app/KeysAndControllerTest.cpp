// Playing without the mouse, on the headless platform over the built game folder: every menu
// screen walked by keys (each enabled item reached, Escape taking the way back), a Classic game
// from the main menu through the map, the tutorial, two levels won, the pause menu, the options
// and a high-score name by keys only, and the game controller taking, placing and pausing,
// with a level that pauses when the controller is taken away.
#include "support/AppDriver.h"
#include "support/TestSupport.h"

#include "framework/platform/VirtualKeys.h"
#include "framework/platform/sdl/SdlGameController.h"
#include "framework/platform/sdl/SdlPlatform.h"
#include "game/AppStates.h"
#include "game/BrindloGame.h"
#include "menu/CMenu.h"

#include <SDL2/SDL.h>   // the tests do not get the library's own include path
#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

class KeysAndController : public ::testing::Test {
protected:
    KeysAndController()
        : linked_(TestSupport::LinkGameFolder(TestSupport::GameDir(), dir_.Path())),
          cwd_(dir_.Path()),
          platform_(Orvane::HeadlessPlatform::ClockMode::Manual, dir_ / "config") {
        Orvane::SetPlatform(&platform_);
    }
    ~KeysAndController() override { Orvane::SetPlatform(nullptr); }

    // Runs script in the game from its main menu.
    void Play(const std::function<void(DrivenGameApp&, AppDriver&)>& script) {
        ASSERT_TRUE(linked_);
        const char* argv[] = {"nookvale"};
        DrivenGameApp app(1, argv);
        app.SetDrawEvery(4);
        app.SetScript([&](DrivenGameApp& a) {
            AppDriver driver(platform_, a);
            ASSERT_TRUE(driver.WaitForState(APPSTATE_MAIN_MENU, 30.0));
            script(a, driver);
        });
        ASSERT_TRUE(app.Run());
    }

    // The pointer never moved and no mouse button was pressed.
    void ExpectNoMouse() {
        int x = -1, y = -1;
        platform_.GetCursorPosition(x, y);
        EXPECT_EQ(platform_.AsyncButtonState(), 0u);
        EXPECT_EQ(x, 0);   // the state changes' nudges move it only downwards
    }

    TestSupport::ScopedTempDir dir_;
    bool linked_;
    TestSupport::ScopedCwd cwd_;
    Orvane::HeadlessPlatform platform_;
};

TEST_F(KeysAndController, EveryMenuScreenIsWalkedByKeysAndEscapeGoesBack) {
    struct Row {
        int state;
        MenuId menu;
        int back;   // the state Escape leads to; -1: the screen has no way back
    };
    const Row rows[] = {
        {APPSTATE_MAIN_MENU, MenuId::Main, -1},
        {APPSTATE_OPTIONS, MenuId::Options, APPSTATE_MAIN_MENU},
        {APPSTATE_CREDITS, MenuId::Credits, APPSTATE_OPTIONS},
        {APPSTATE_INSTRUCTIONS_1, MenuId::Instructions1, APPSTATE_MAIN_MENU},
        {APPSTATE_INSTRUCTIONS_2, MenuId::Instructions2, APPSTATE_MAIN_MENU},
        {APPSTATE_INSTRUCTIONS_3, MenuId::Instructions3, APPSTATE_MAIN_MENU},
        {APPSTATE_HIGH_SCORES, MenuId::HighScores, APPSTATE_MAIN_MENU},
        {APPSTATE_CLEAR_CONFIRMATION, MenuId::ClearConfirmation, APPSTATE_HIGH_SCORES},
        {APPSTATE_LEVEL_MAP, MenuId::Map, -1},
    };
    Play([&](DrivenGameApp& app, AppDriver& driver) {
        for (const Row& row : rows) {
            SCOPED_TRACE(static_cast<int>(row.menu));
            // Reached from the options for the credits, so that they go back there.
            app.SetAppState(row.state == APPSTATE_CREDITS ? APPSTATE_OPTIONS : APPSTATE_MAIN_MENU);
            app.SetAppState(row.state);
            driver.RunFor(0.3);
            const CMenu& screen = app.Menu(row.menu);
            std::set<int> enabled;
            const std::vector<FocusRect> items = screen.FocusItems();
            for (int i = 0; i < static_cast<int>(items.size()); ++i) {
                if (items[static_cast<size_t>(i)].enabled) enabled.insert(i);
            }
            ASSERT_FALSE(enabled.empty());
            // Tab walks every enabled item, and comes round again.
            std::set<int> reached;
            for (size_t n = 0; n < items.size() + 2; ++n) {
                driver.PressKey(Orvane::VK_TAB);
                ASSERT_TRUE(screen.FocusShown());
                reached.insert(screen.FocusedItem());
            }
            EXPECT_EQ(reached, enabled);
            EXPECT_EQ(app.AppState(), row.state);
            // The arrows reach every one of them as well, from the first.
            std::set<int> byArrows{*reached.begin()};
            for (bool grew = true; grew;) {
                grew = false;
                for (int at : std::set<int>(byArrows)) {
                    for (FocusMove move : {FocusMove::Left, FocusMove::Right, FocusMove::Up, FocusMove::Down}) {
                        grew |= byArrows.insert(FocusOrder::Move(items, at, move, FocusLayout::Rows)).second;
                    }
                }
            }
            EXPECT_EQ(byArrows, enabled);
            driver.PressKey(Orvane::VK_ESCAPE);
            EXPECT_EQ(app.AppState(), row.back < 0 ? row.state : row.back);
        }
        ExpectNoMouse();
    });
}

TEST_F(KeysAndController, AClassicGameIsPlayedByKeysOnly) {
    Play([&](DrivenGameApp& app, AppDriver& driver) {
        CBrindloGame& game = app.Game();
        ScriptedPlayer::Options keys;
        keys.keys = true;
        keys.placementInterval = 1.0;

        // The options: Right on a slider moves it, Enter on a check box ticks it, Escape closes.
        ASSERT_TRUE(driver.PressByKeys(MenuId::Main, "btnOptions"));
        ASSERT_EQ(app.AppState(), APPSTATE_OPTIONS);
        CMenu& options = app.Menu(MenuId::Options);
        const float music = options.GetSliderValue("MusicVolume");
        while (options.FocusedItem() != options.ButtonCount()) driver.PressKey(Orvane::VK_TAB);
        driver.PressKey(music < 0.5f ? Orvane::VK_RIGHT : Orvane::VK_LEFT);
        EXPECT_NEAR(options.GetSliderValue("MusicVolume"), music + (music < 0.5f ? 0.1f : -0.1f), 1e-4f);
        const bool accelerated = app.IsHardwareAccelerated();
        ASSERT_TRUE(driver.PressByKeys(MenuId::Options, "btn3DHardware"));
        EXPECT_NE(app.IsHardwareAccelerated(), accelerated);
        driver.PressKey(Orvane::VK_LEFT);   // a check box turns back with Left or Right
        EXPECT_EQ(app.IsHardwareAccelerated(), accelerated);
        driver.PressKey(Orvane::VK_ESCAPE);
        ASSERT_EQ(app.AppState(), APPSTATE_MAIN_MENU);

        // A mode's button with the focus shows the mode's panel, as the pointer over it does.
        CMenu& main = app.Menu(MenuId::Main);
        for (int i = 0; i < 20 && !main.IsFocused("btnClassicGame"); ++i) driver.PressKey(Orvane::VK_UP);
        ASSERT_TRUE(main.IsFocused("btnClassicGame"));
        driver.RunFor(1.0);
        EXPECT_GT(app.Menu(MenuId::InfoClassic).opacity, 0.5f);
        EXPECT_EQ(app.Menu(MenuId::InfoTransformer).opacity, 0.0f);

        // The map, the tutorial and the first level, then the second.
        ASSERT_TRUE(driver.PressByKeys(MenuId::Main, "btnClassicGame"));
        ASSERT_EQ(app.AppState(), APPSTATE_LEVEL_MAP);
        ASSERT_TRUE(driver.PressByKeys(MenuId::Map, "btnStart"));
        ASSERT_EQ(app.AppState(), APPSTATE_PLAYING);
        ASSERT_TRUE(driver.WaitUntil([&] { return game.TutorialOn(); }, 10.0));
        ASSERT_EQ(driver.PlayLevel(keys, 400.0), APPSTATE_LEVEL_COMPLETE);
        EXPECT_GT(driver.LastPlayer()->Placements(), 10);
        ASSERT_TRUE(driver.WaitForState(APPSTATE_PLAYING, 20.0));
        ASSERT_EQ(game.Level(), 2);
        const int before = game.Score();
        ASSERT_EQ(driver.PlayLevel(keys, 400.0), APPSTATE_LEVEL_COMPLETE);
        EXPECT_GT(game.Score(), before);
        ASSERT_TRUE(driver.WaitForState(APPSTATE_PLAYING, 20.0));
        driver.PlayLevel(keys, 8.0);

        // Pause by Escape, the options from the pause menu and back by Escape, then end the
        // game and give the high score a name.
        ASSERT_EQ(app.AppState(), APPSTATE_PLAYING);
        driver.PressKey(Orvane::VK_ESCAPE);
        ASSERT_EQ(app.AppState(), APPSTATE_PAUSED);
        ASSERT_TRUE(driver.PressByKeys(MenuId::Pause, "btnOptions"));
        ASSERT_EQ(app.AppState(), APPSTATE_OPTIONS);
        driver.PressKey(Orvane::VK_ESCAPE);
        ASSERT_EQ(app.AppState(), APPSTATE_PAUSED);
        ASSERT_TRUE(driver.PressByKeys(MenuId::Pause, "btnEnd"));
        ASSERT_EQ(app.AppState(), APPSTATE_HIGH_SCORES);
        ASSERT_TRUE(game.Scores().NameEntryOn());
        driver.Type("Kim");
        driver.PressKey(Orvane::VK_RETURN);
        EXPECT_FALSE(game.Scores().NameEntryOn());
        EXPECT_EQ(app.AppState(), APPSTATE_HIGH_SCORES);   // Enter ended the name, nothing more
        // Clearing asks first, with the focus on No: Enter pressed once too often keeps the scores.
        ASSERT_TRUE(driver.PressByKeys(MenuId::HighScores, "btnClear"));
        ASSERT_EQ(app.AppState(), APPSTATE_CLEAR_CONFIRMATION);
        const CMenu& question = app.Menu(MenuId::ClearConfirmation);
        ASSERT_TRUE(question.FocusShown());
        EXPECT_EQ(question.Button(question.FocusedItem()).action, "procNo");
        driver.PressKey(Orvane::VK_RETURN);
        EXPECT_EQ(app.AppState(), APPSTATE_HIGH_SCORES);
        EXPECT_EQ(game.Scores().Entry(MODE_CLASSIC, 0).Name(), "Kim");
        driver.PressKey(Orvane::VK_ESCAPE);
        EXPECT_EQ(app.AppState(), APPSTATE_MAIN_MENU);
        ExpectNoMouse();
    });
}

TEST_F(KeysAndController, TheControllerTakesPlacesAndPausesAndTakingItAwayPauses) {
    Play([&](DrivenGameApp& app, AppDriver& driver) {
        CBrindloGame& game = app.Game();
        platform_.QueueControllerChange(true);
        auto press = [&](uint32_t button) {
            platform_.QueueControllerButton(button, true);
            driver.RunFor(0.05);
            platform_.QueueControllerButton(button, false);
            driver.RunFor(0.05);
        };
        // The menus answer the d-pad and A; the first press shows the focus.
        press(Orvane::VK_GAMEPAD_DPAD_DOWN);
        ASSERT_TRUE(app.Menu(MenuId::Main).FocusShown());
        while (app.Menu(MenuId::Main).FocusedItem() != 0) press(Orvane::VK_GAMEPAD_DPAD_UP);
        press(Orvane::VK_GAMEPAD_A);
        ASSERT_EQ(app.AppState(), APPSTATE_LEVEL_MAP);
        while (app.Menu(MenuId::Map).Button(app.Menu(MenuId::Map).FocusedItem()).name != "btnStart") {
            press(Orvane::VK_GAMEPAD_RIGHT_SHOULDER);
        }
        press(Orvane::VK_GAMEPAD_A);
        ASSERT_EQ(app.AppState(), APPSTATE_PLAYING);
        ASSERT_TRUE(driver.WaitUntil([&] { return game.TutorialOn(); }, 10.0));

        // The tutorial's pair and more shapes, taken and placed by the controller.
        ScriptedPlayer::Options pad;
        pad.controller = true;
        pad.pressDiscardKey = [&] {
            platform_.QueueControllerButton(Orvane::VK_GAMEPAD_B, true);
            platform_.QueueControllerButton(Orvane::VK_GAMEPAD_B, false);
        };
        driver.PlayLevel(pad, 15.0);
        ASSERT_EQ(app.AppState(), APPSTATE_PLAYING);
        EXPECT_FALSE(game.TutorialOn());
        EXPECT_GT(driver.LastPlayer()->Placements(), 3);

        // Start pauses and B resumes; then the controller is taken away mid-level.
        press(Orvane::VK_GAMEPAD_MENU);
        ASSERT_EQ(app.AppState(), APPSTATE_PAUSED);
        press(Orvane::VK_GAMEPAD_B);
        ASSERT_EQ(app.AppState(), APPSTATE_PLAYING);
        platform_.QueueControllerChange(false);
        driver.RunFor(0.1);
        EXPECT_EQ(app.AppState(), APPSTATE_PAUSED);
        // Plugged in again, nothing resumes by itself.
        platform_.QueueControllerChange(true);
        driver.RunFor(0.1);
        EXPECT_EQ(app.AppState(), APPSTATE_PAUSED);
        ExpectNoMouse();
    });
}

TEST_F(KeysAndController, ThePointerMovingAwayHidesTheFocusAndTheHand) {
    Play([&](DrivenGameApp& app, AppDriver& driver) {
        CMenu& main = app.Menu(MenuId::Main);
        driver.PressKey(Orvane::VK_DOWN);
        ASSERT_TRUE(main.FocusShown());
        // A move within the nudge's reach is not the player's.
        driver.MoveTo(2, 2);
        EXPECT_TRUE(main.FocusShown());
        driver.MoveTo(300, 200);
        EXPECT_FALSE(main.FocusShown());
        // In play the hand gives way to the pointer in the same way.
        ASSERT_TRUE(driver.Click(MenuId::Main, "btnClassicGame"));
        ASSERT_TRUE(driver.Click(MenuId::Map, "btnStart"));
        ASSERT_TRUE(driver.WaitUntil([&] { return app.Game().TutorialOn(); }, 10.0));
        driver.PressKey(Orvane::VK_UP);
        EXPECT_TRUE(app.Game().KeyHand().Active());
        driver.MoveTo(500, 300);
        EXPECT_FALSE(app.Game().KeyHand().Active());
    });
}

// SDL's virtual joystick plays the game through the SDL back-end's controller layer: its
// events become the records that the game is given, as the frame loop would give them.
TEST_F(KeysAndController, AVirtualControllerOnTheSdlPlatformTakesPlacesAndPauses) {
    Orvane::SdlPlatform sdl(dir_ / "sdl");
    std::string error;
    ASSERT_TRUE(sdl.InitWindowSystem(error)) << error;
    ASSERT_NE(sdl.Controller(), nullptr);
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Sofa Pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device));
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr);

    // The SDL back-end's records go to the game as the headless platform's.
    auto relay = [&] {
        std::vector<Orvane::WindowMessage> records;
        sdl.PumpMessages(records);
        for (const Orvane::WindowMessage& r : records) platform_.QueueMessage(r);
    };
    struct PadButton {
        uint32_t key;
        SDL_GameControllerButton button;
    };
    const PadButton buttons[] = {
        {Orvane::VK_GAMEPAD_A, SDL_CONTROLLER_BUTTON_A}, {Orvane::VK_GAMEPAD_B, SDL_CONTROLLER_BUTTON_B},
        {Orvane::VK_GAMEPAD_X, SDL_CONTROLLER_BUTTON_X}, {Orvane::VK_GAMEPAD_MENU, SDL_CONTROLLER_BUTTON_START},
        {Orvane::VK_GAMEPAD_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP},
        {Orvane::VK_GAMEPAD_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {Orvane::VK_GAMEPAD_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {Orvane::VK_GAMEPAD_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
        {Orvane::VK_GAMEPAD_RIGHT_SHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    };
    auto press = [&](uint32_t key) {
        for (const PadButton& b : buttons) {
            if (b.key != key) continue;
            SDL_JoystickSetVirtualButton(stick, b.button, 1);
            relay();
            SDL_JoystickSetVirtualButton(stick, b.button, 0);
            relay();
        }
    };
    relay();
    EXPECT_TRUE(sdl.Controller()->Connected());
    EXPECT_EQ(sdl.Controller()->Name(), "Sofa Pad");

    Play([&](DrivenGameApp& app, AppDriver& driver) {
        CBrindloGame& game = app.Game();
        auto tap = [&](uint32_t key) {
            press(key);
            driver.RunFor(0.1);
        };
        // The left stick pushed down moves the focus like the d-pad.
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 30000);
        relay();
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
        relay();
        driver.RunFor(0.1);
        ASSERT_TRUE(app.Menu(MenuId::Main).FocusShown());
        while (app.Menu(MenuId::Main).FocusedItem() != 0) tap(Orvane::VK_GAMEPAD_DPAD_UP);
        tap(Orvane::VK_GAMEPAD_A);
        ASSERT_EQ(app.AppState(), APPSTATE_LEVEL_MAP);
        const CMenu& map = app.Menu(MenuId::Map);
        for (int n = 0; n < 20 && map.Button(map.FocusedItem()).name != "btnStart"; ++n) {
            tap(Orvane::VK_GAMEPAD_RIGHT_SHOULDER);
        }
        tap(Orvane::VK_GAMEPAD_A);
        ASSERT_EQ(app.AppState(), APPSTATE_PLAYING);
        ASSERT_TRUE(driver.WaitUntil([&] { return game.TutorialOn(); }, 10.0));

        ScriptedPlayer::Options pad;
        pad.controller = true;
        pad.pressControllerButton = press;
        driver.PlayLevel(pad, 10.0);
        EXPECT_FALSE(game.TutorialOn());
        EXPECT_GT(driver.LastPlayer()->Placements(), 2);
        ASSERT_EQ(app.AppState(), APPSTATE_PLAYING);
        tap(Orvane::VK_GAMEPAD_MENU);
        EXPECT_EQ(app.AppState(), APPSTATE_PAUSED);
        tap(Orvane::VK_GAMEPAD_B);
        ASSERT_EQ(app.AppState(), APPSTATE_PLAYING);

        // Taken away mid-level: the level pauses.
        SDL_JoystickClose(stick);
        SDL_JoystickDetachVirtual(device);
        relay();
        driver.RunFor(0.1);
        EXPECT_EQ(app.AppState(), APPSTATE_PAUSED);
        EXPECT_FALSE(sdl.Controller()->Connected());
    });
    const std::string log = TestSupport::ReadFile(dir_ / "applog.htm");
    EXPECT_NE(log.find("Game controller removed: 'Sofa Pad'"), std::string::npos);
}

}  // namespace
