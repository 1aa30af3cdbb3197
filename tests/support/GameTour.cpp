// The game tour's walk through the screens and the run that plays it (see GameTour.h).
#include "support/GameTour.h"

#include "support/AppDriver.h"
#include "support/ScriptedPlayer.h"

#include "engine/config/Config.h"
#include "framework/display/Display.h"
#include "framework/platform/VirtualKeys.h"
#include "game/AppStates.h"
#include "game/BrindloGame.h"
#include "menu/CMenu.h"

namespace {

// The pictures loaded when the loading screen is shown (a third of the game's).
constexpr int kLoadingScreenImages = 90;

struct Tour {
    DrivenGameApp& app;
    AppDriver& driver;
    const GameTourOptions& options;
    const TourShot& shot;
    int shots = 0;

    // The frame presented after a few frames drawn in full.
    void Shot(const std::string& name) {
        app.SetDrawEvery(1);
        driver.RunFor(0.05);
        app.SetDrawEvery(options.drawEvery);
        Orvane::Display* display = app.GetDisplay();
        Orvane::MemoryImage frame;
        if (!display || !display->ReadFrame(frame)) return;
        shot(name, frame);
        ++shots;
    }
    // Where a new score opened the high scores, its name is taken as it stands and the table
    // closed.
    void CloseHighScoresIfShown() {
        if (app.AppState() != APPSTATE_HIGH_SCORES) return;
        driver.PressKey(Orvane::VK_RETURN);
        driver.Click(MenuId::HighScores, "btnClose");
    }
    void PointAtButton(MenuId menu, const std::string& name) {
        const CMenu& screen = app.Menu(menu);
        for (int i = 0; i < screen.ButtonCount(); ++i) {
            if (screen.Button(i).name != name) continue;
            driver.MoveTo(static_cast<int>(screen.Button(i).xc * 800.0f), static_cast<int>(screen.Button(i).yc * 600.0f));
        }
    }
};

void Walk(Tour& t) {
    CBrindloGame& game = t.app.Game();
    AppDriver& d = t.driver;
    ScriptedPlayer::Options pace;
    pace.placementInterval = 1.0;

    // The loading screen while the pictures come in: the loading thread holds at a third of
    // them until the picture is taken.
    d.AwaitLoadingThread([&] { return t.app.ImagesLoaded() >= kLoadingScreenImages || t.app.LoadingDone(); });
    t.Shot("01-loading");
    t.app.HoldLoadingAfter(-1);
    d.AwaitLoadingThread([&] { return t.app.LoadingDone(); });
    d.WaitForState(APPSTATE_MAIN_MENU, 30.0);
    d.RunFor(1.5);
    t.Shot("02-main-menu");
    t.PointAtButton(MenuId::Main, "btnClassicGame");
    d.RunFor(0.6);
    t.Shot("03-main-menu-classic");
    t.PointAtButton(MenuId::Main, "btnTransformerGame");
    d.RunFor(0.6);
    t.Shot("04-main-menu-transformer");

    d.Click(MenuId::Main, "btnInstructions");
    t.Shot("05-instructions-1");
    d.Click(MenuId::Instructions1, "btnNext");
    t.Shot("06-instructions-2");
    d.Click(MenuId::Instructions2, "btnNext");
    t.Shot("07-instructions-3");
    d.Click(MenuId::Instructions3, "btnClose");
    d.Click(MenuId::Main, "btnOptions");
    t.Shot("08-options");
    d.Click(MenuId::Options, "btnCredits");
    t.Shot("09-credits");
    d.Click(MenuId::Credits, "btnOk");
    d.Click(MenuId::Options, "btnClose");

    // A Classic game: the map, the intro, the tutorial, play.
    d.Click(MenuId::Main, "btnClassicGame");
    if (t.app.AppState() == APPSTATE_CONTINUE_CONFIRMATION) d.Click(MenuId::ContinueConfirmation, "btnNew");
    d.RunFor(1.5);
    t.Shot("10-map");
    d.Click(MenuId::Map, "btnStart");
    d.RunFor(2.0);
    t.Shot("11-level-intro");
    d.WaitUntil([&] { return game.TutorialOn(); }, 10.0);
    d.RunFor(0.5);
    t.Shot("12-tutorial");
    d.PlayLevel(pace, 12.0);
    d.WaitUntil([&] { return game.Holding() || t.app.AppState() != APPSTATE_PLAYING; }, 5.0);
    t.Shot("13-playing");
    d.PlayLevel(pace, 400.0);
    d.RunFor(1.0);
    t.Shot("14-level-complete");
    d.RunFor(2.2);
    t.Shot("15-level-complete-bonus");
    d.WaitForState(APPSTATE_PLAYING, 20.0);
    d.PlayLevel(pace, 15.0);
    t.Shot("16-level-2");
    d.Click(MenuId::InGame, "btnMenu");
    t.Shot("17-pause");
    // Ending saves the game; the score goes into the table.
    d.Click(MenuId::Pause, "btnEnd");
    if (t.app.AppState() == APPSTATE_HIGH_SCORES) {
        // A name with the language's letters (Windows-1252 bytes, as typing gives them).
        const std::string language = GetLanguageName();
        d.Type(language == "GERMAN" ? "J\xFCrgen" : language == "FRENCH" ? "Zo\xE9" : "Robin");
        d.RunFor(0.5);
        t.Shot("18-high-score-name");
        d.PressKey(Orvane::VK_RETURN);
        t.Shot("19-high-scores");
        d.Click(MenuId::HighScores, "btnClose");
    }
    d.Click(MenuId::Main, "btnClassicGame");
    d.RunFor(0.5);
    t.Shot("20-continue");
    d.Click(MenuId::ContinueConfirmation, "btnLoad");
    d.IdleUntilLevelEnds(400.0);
    d.RunFor(1.0);
    t.Shot("21-game-over");
    d.Click(MenuId::GameOver, "btnExit");
    t.CloseHighScoresIfShown();
    // "Transformer": the tutorial asks for a turn.
    d.Click(MenuId::Main, "btnTransformerGame");
    if (t.app.AppState() == APPSTATE_CONTINUE_CONFIRMATION) d.Click(MenuId::ContinueConfirmation, "btnNew");
    d.RunFor(1.0);
    d.Click(MenuId::Map, "btnStart");
    d.WaitUntil([&] { return game.TutorialOn(); }, 10.0);
    d.PlayLevel(pace, 1.0);
    d.WaitUntil([&] { return game.TutorialStep() == 2 || !game.TutorialOn(); }, 5.0);
    d.RunFor(0.3);
    t.Shot("22-transformer-tutorial");
    d.Click(MenuId::InGame, "btnMenu");
    d.Click(MenuId::Pause, "btnEnd");
    t.CloseHighScoresIfShown();

    // The end of the last level, reached here by the tour's own hand (no player gets there in
    // minutes): every cell of level 42 filled at once, then the parade of the game's end.
    game.SetMode(MODE_CLASSIC);
    game.SetLevel(42);
    t.app.SetAppState(APPSTATE_LEVEL_MAP);
    if (game.StartLevel()) {
        d.WaitForState(APPSTATE_PLAYING, 5.0);
        d.RunFor(5.0);
        PlayField& field = game.FieldForTest();
        for (int i = 0; i < field.cellCount; ++i) field.cells[static_cast<size_t>(i)].placed = 1;
        d.WaitForState(APPSTATE_GAME_COMPLETE, 30.0);
        d.RunFor(3.0);
        t.Shot("23-game-complete");
        d.RunFor(6.0);
        t.Shot("24-game-complete-parade");
        d.Click(MenuId::GameComplete, "btnMenu");
        t.CloseHighScoresIfShown();
    }
    d.Click(MenuId::Main, "btnExit");
}

}  // namespace

GameTourOptions TestTourOptions() {
    GameTourOptions options;
#if defined(__SANITIZE_ADDRESS__)
    options.drawEvery = 32;
#else
    options.drawEvery = 8;
#endif
    return options;
}

int RunGameTour(Orvane::HeadlessPlatform& platform, const GameTourOptions& options, const TourShot& shot) {
    DrivenGameApp app(0, nullptr);
    AppDriver driver(platform, app);
    Tour tour{app, driver, options, shot};
    app.SetDrawEvery(options.drawEvery);
    app.HoldLoadingAfter(kLoadingScreenImages);
    app.SetScript([&](DrivenGameApp&) { Walk(tour); });
    app.Run();
    return tour.shots;
}
