// The application shell keeping the player's things safe on the headless platform: a new high
// score named while the player pages, closes, clears or quits; the pointer never pulled back
// into the window by a change of screen; a level that begins without the focus waiting in the
// pause menu; and a second start of the game writing nothing at all.
#include "support/AppDriver.h"
#include "support/TestSupport.h"

#include "engine/scores/CScores.h"
#include "framework/platform/InstanceLock.h"
#include "framework/platform/VirtualKeys.h"
#include "game/AppStates.h"
#include "game/BrindloGame.h"
#include "menu/CMenu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

class ShellSafeguards : public ::testing::Test {
protected:
    ShellSafeguards() : cwd_(dir_.Path()), platform_(Orvane::HeadlessPlatform::ClockMode::Manual, dir_ / "config") {
        Orvane::SetPlatform(&platform_);
        EXPECT_TRUE(TestSupport::LinkGameFolder(TestSupport::GameDir(), dir_.Path()));
    }
    ~ShellSafeguards() override { Orvane::SetPlatform(nullptr); }

    // Runs the game to its main menu and then the script.
    void Play(const std::function<void(AppDriver&, DrivenGameApp&)>& script) {
        const char* argv[] = {"nookvale"};
        DrivenGameApp app(1, argv);
        app.SetDrawEvery(2);
        app.SetScript([&](DrivenGameApp& a) {
            AppDriver driver(platform_, a);
            ASSERT_TRUE(driver.WaitForState(APPSTATE_MAIN_MENU, 60.0));
            script(driver, a);
        });
        ASSERT_TRUE(app.Run());
    }
    // A game of the mode ends with a score that enters its table: the name is asked for.
    static void EndGameWithScore(AppDriver& d, DrivenGameApp& app, int mode, int score) {
        app.Game().SetMode(mode);
        app.Game().SetScore(score);
        app.EndOfGameScoring();
        ASSERT_EQ(app.AppState(), APPSTATE_HIGH_SCORES);
        ASSERT_TRUE(app.Game().Scores().NameEntryOn());
        d.RunFor(0.3);
    }

    TestSupport::ScopedTempDir dir_;
    TestSupport::ScopedCwd cwd_;
    Orvane::HeadlessPlatform platform_;
};

}  // namespace

TEST_F(ShellSafeguards, ANewScoreIsNamedInItsOwnTableWhateverThePlayerClicks) {
    // A table for the other mode with a name of its own, saved before the game.
    {
        CScores scores;
        scores.SelectTable(MODE_TRANSFORMER);
        ASSERT_TRUE(scores.AddScore(900));
        for (char c : std::string("Bo")) scores.HandleNameKey({0, Orvane::WM_CHAR, static_cast<uint32_t>(c), 0, 0, 0, 0});
        scores.HandleNameKey({0, Orvane::WM_KEYDOWN, Orvane::VK_RETURN, 0, 0, 0, 0});
    }
    Play([](AppDriver& d, DrivenGameApp& app) {
        CScores& scores = app.Game().Scores();
        EndGameWithScore(d, app, MODE_CLASSIC, 500);
        d.Type("Al");
        // Paging waits while the name is typed; what is typed stays in the Classic row.
        EXPECT_TRUE(d.Click(MenuId::HighScores, "btnNext"));
        EXPECT_EQ(app.Game().Mode(), MODE_CLASSIC);
        EXPECT_EQ(scores.CurrentTable(), MODE_CLASSIC);
        d.Type("x");
        // Clearing is not offered while a name is typed.
        EXPECT_TRUE(d.Click(MenuId::HighScores, "btnClear"));
        EXPECT_EQ(app.AppState(), APPSTATE_HIGH_SCORES);
        // Closing keeps the name typed so far, and saves it.
        EXPECT_TRUE(d.Click(MenuId::HighScores, "btnClose"));
        EXPECT_EQ(app.AppState(), APPSTATE_MAIN_MENU);
        EXPECT_FALSE(scores.NameEntryOn());

        // A second score closed with no name at all takes the last name entered.
        EndGameWithScore(d, app, MODE_TRANSFORMER, 400);
        EXPECT_TRUE(d.Click(MenuId::HighScores, "btnClose"));
        // A third, still being typed when the game is closed, is kept with what was typed.
        EndGameWithScore(d, app, MODE_RELAX, 300);
        d.Type("Cy");
    });
    CScores saved;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.Entry(MODE_CLASSIC, 0).Name(), "Alx");
    EXPECT_EQ(saved.Entry(MODE_CLASSIC, 0).score, 500u);
    EXPECT_EQ(saved.Entry(MODE_TRANSFORMER, 0).Name(), "Bo");   // nobody else's name changed
    EXPECT_EQ(saved.Entry(MODE_TRANSFORMER, 1).Name(), "Alx");
    EXPECT_EQ(saved.Entry(MODE_TRANSFORMER, 1).score, 400u);
    EXPECT_EQ(saved.Entry(MODE_RELAX, 0).Name(), "Cy");
    EXPECT_EQ(saved.Entry(MODE_RELAX, 0).score, 300u);
}

TEST_F(ShellSafeguards, AChangeOfScreenNeverMovesThePlayersPointer) {
    Play([&](AppDriver& d, DrivenGameApp& app) {
        // Outside the window (another program in use): the pointer stays where the player left it.
        platform_.SetCursorInClientArea(false);
        platform_.SetCursorPosition(-40, 700);
        app.SetAppState(APPSTATE_OPTIONS);
        d.RunFor(0.2);
        app.SetAppState(APPSTATE_MAIN_MENU);
        d.RunFor(0.2);
        int x = 0, y = 0;
        ASSERT_TRUE(platform_.GetCursorPosition(x, y));
        EXPECT_EQ(x, -40);
        EXPECT_EQ(y, 700);

        // Inside: still no jump, yet the new screen's button under the pointer lights up at once.
        platform_.SetCursorInClientArea(true);
        const CMenu& options = app.Menu(MenuId::Options);
        const MenuButton* close = nullptr;
        for (int i = 0; i < options.ButtonCount(); ++i) {
            if (options.Button(i).name == "btnClose") close = &options.Button(i);
        }
        ASSERT_NE(close, nullptr);
        const int cx = static_cast<int>(close->xc * 800.0f);
        const int cy = static_cast<int>(close->yc * 600.0f);
        platform_.SetCursorPosition(cx, cy);
        app.SetAppState(APPSTATE_OPTIONS);
        d.RunFor(0.2);
        ASSERT_TRUE(platform_.GetCursorPosition(x, y));
        EXPECT_EQ(x, cx);
        EXPECT_EQ(y, cy);
        EXPECT_TRUE(options.IsHovered("btnClose"));
    });
}

TEST_F(ShellSafeguards, ALevelThatBeginsWithoutTheFocusWaitsInThePauseMenu) {
    Play([](AppDriver& d, DrivenGameApp& app) {
        ASSERT_TRUE(d.Click(MenuId::Main, "btnClassicGame"));
        ASSERT_EQ(app.AppState(), APPSTATE_LEVEL_MAP);
        d.RunFor(1.0);
        // Another window has the focus when the level begins (as when the rewards of the last
        // level end while the player is elsewhere): it begins in the pause menu. Losing the
        // focus during play pauses anyway, so the focus goes before the level begins.
        d.Focus(false);
        ASSERT_EQ(app.AppState(), APPSTATE_LEVEL_MAP);
        ASSERT_TRUE(d.Click(MenuId::Map, "btnStart"));
        d.RunFor(1.0);
        EXPECT_EQ(app.AppState(), APPSTATE_PAUSED);
        const float left = app.Game().TimeLeft();
        d.RunFor(5.0);
        EXPECT_EQ(app.AppState(), APPSTATE_PAUSED);
        EXPECT_EQ(app.Game().TimeLeft(), left);
        // Back at the game, the pause menu resumes the level.
        d.Focus(true);
        ASSERT_TRUE(d.Click(MenuId::Pause, "btnResume"));
        d.RunFor(0.5);
        EXPECT_EQ(app.AppState(), APPSTATE_PLAYING);
    });
}

TEST_F(ShellSafeguards, ASecondStartWritesNothing) {
    // The lock folder of this test alone, held as by a game already running.
    TestSupport::ScopedTempDir run;
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = before ? before : "";
    setenv("XDG_RUNTIME_DIR", run.Path().c_str(), 1);
    {
        Orvane::InstanceLock running;
        ASSERT_TRUE(running.Acquire("NookvaleMutex"));
        TestSupport::WriteFile(dir_ / "applog.htm", "the running game's log");
        {
            const char* argv[] = {"nookvale"};
            DrivenGameApp second(1, argv, true);
            second.Init();
            EXPECT_FALSE(second.mInitialized);
            EXPECT_EQ(second.ExitCodes(), std::vector<int>{0});
        }
        EXPECT_EQ(TestSupport::ReadFile(dir_ / "applog.htm"), "the running game's log");
        EXPECT_FALSE(fs::exists(dir_ / "config.ini"));
        EXPECT_FALSE(fs::exists(dir_ / "scores.ini"));
        EXPECT_FALSE(fs::exists(dir_ / "config"));   // the settings store
    }
    // With the first game gone, a start runs.
    {
        const char* argv[] = {"nookvale"};
        DrivenGameApp next(1, argv, true);
        next.Init();
        EXPECT_TRUE(next.mInitialized);
    }
    EXPECT_TRUE(fs::exists(dir_ / "config.ini"));
    if (before) {
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}
