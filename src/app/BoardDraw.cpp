// The Board's frame: black, then the screen of the application state (a table walked in a
// fixed order, so a screen that moves the game on - the end of a level - lets the next one
// draw in the same frame), then the fade veil and the frames-per-second text. The black is
// left out when the screen's first layer covers the whole screen anyway (the menus'
// meadow, the field's kept backdrop).
#include "app/Board.h"

#include "app/GameApp.h"
#include "engine/config/Config.h"
#include "engine/effects/Effect2d.h"
#include "engine/sprites/SpriteManager.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/platform/Platform.h"
#include "game/AppStates.h"
#include "game/BrindloGame.h"
#include "menu/CMenu.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kMenuBackground = "Graphics\\back_menu.jpg";

// What a screen draws first: something of its own, the menus' meadow (kMenuBackground at its
// natural size), or the game screen.
enum class FirstLayer { Own, Meadow, GameScreen };

struct Screen {
    int state;
    void (Board::*draw)();
    FirstLayer first;
};

// The order the states are tested in, each seeing the state the previous left. (The level's
// end moves the game on before it draws: its first layer is not known beforehand.)
constexpr Screen kScreens[] = {
    {APPSTATE_LOADING, &Board::DrawLoading, FirstLayer::Own},
    {APPSTATE_MAIN_MENU, &Board::DrawMainMenu, FirstLayer::Meadow},
    {APPSTATE_LEVEL_MAP, &Board::DrawLevelMap, FirstLayer::Own},
    {APPSTATE_PLAYING, &Board::DrawPlaying, FirstLayer::GameScreen},
    {APPSTATE_PAUSED, &Board::DrawPaused, FirstLayer::GameScreen},
    {APPSTATE_HIGH_SCORES, &Board::DrawHighScores, FirstLayer::Meadow},
    {APPSTATE_OPTIONS, &Board::DrawOptions, FirstLayer::Meadow},
    {APPSTATE_INSTRUCTIONS_1, &Board::DrawInstructions1, FirstLayer::Meadow},
    {APPSTATE_INSTRUCTIONS_2, &Board::DrawInstructions2, FirstLayer::Meadow},
    {APPSTATE_INSTRUCTIONS_3, &Board::DrawInstructions3, FirstLayer::Meadow},
    {APPSTATE_LEVEL_COMPLETE, &Board::DrawLevelComplete, FirstLayer::Own},
    {APPSTATE_GAME_COMPLETE, &Board::DrawGameComplete, FirstLayer::GameScreen},
    {APPSTATE_GAME_OVER, &Board::DrawGameOver, FirstLayer::GameScreen},
    {APPSTATE_CLEAR_CONFIRMATION, &Board::DrawClearConfirmation, FirstLayer::Meadow},
    {APPSTATE_CREDITS, &Board::DrawCredits, FirstLayer::Meadow},
    {APPSTATE_CONTINUE_CONFIRMATION, &Board::DrawContinueConfirmation, FirstLayer::Meadow},
};

}  // namespace

int Board::LoadingPercent(int loaded, int total) {
    if (total == 0) return 0;
    const double percent = static_cast<double>(loaded) / static_cast<double>(total) * 100.0;
    return std::clamp(static_cast<int>(percent), 0, 100);
}

uint32_t Board::VeilColour(float fade) {
    const int alpha = static_cast<int>((1.0 - static_cast<double>(fade)) * 255.0) + 1;
    return static_cast<uint32_t>(alpha) << 24;
}

void Board::Draw(Orvane::Graphics& g) {
    CSpriteManager& sprites = SpriteManager();
    sprites.SetDrawContext(app_.MainWindowId(), &g);
    g.SetColor(Orvane::Color(0, 0, 0));
    const auto first = std::find_if(std::begin(kScreens), std::end(kScreens),
                                    [this](const Screen& s) { return s.state == app_.AppState(); });
    if (first == std::end(kScreens) || !FirstLayerCovers(static_cast<int>(first->first))) {
        g.FillRect(0, 0, mWidth, mHeight);
    }

    for (const Screen& screen : kScreens) {
        if (app_.AppState() == screen.state) (this->*screen.draw)();
    }

    const float fade = app_.Game().Fade();
    if (fade != 1.0f) {
        g.SetColor(Orvane::Color(VeilColour(fade)));
        g.FillRect(0, 0, mWidth, mHeight);
    }
    if (app_.FpsShown()) {
        char text[64];
        std::snprintf(text, sizeof text, "%s: %d", LangText("FPS").c_str(), static_cast<int>(FramesPerSecond()));
        sprites.DrawText(0.0f, 0.015f, 0.03f, 0xFFFFFFFFu, 0, text);
    }
}

float Board::FramesPerSecond() {
    const float now = static_cast<float>(Orvane::GetPlatform().TimeMs()) * 0.001f;
    ++fpsFrames_;
    if (now - fpsLastTime_ > 1.0f) {
        fpsResult_ = static_cast<float>(fpsFrames_) / (now - fpsLastTime_);
        fpsFrames_ = 0;
        fpsLastTime_ = now;
    }
    return fpsResult_;
}

bool Board::FirstLayerCovers(int layer) {
    switch (static_cast<FirstLayer>(layer)) {
    case FirstLayer::Meadow: {
        // An opaque picture of the logical screen's size, drawn at its natural size.
        Orvane::Image* meadow = SpriteManager().GetTexture(kMenuBackground);
        Orvane::MemoryImage* pixels = meadow ? meadow->AsMemoryImage() : nullptr;
        const CSpriteManager::ImageSize size = CSpriteManager::GetImageSize(meadow);
        return pixels && !pixels->HasAlpha() && size.width == mWidth && size.height == mHeight;
    }
    case FirstLayer::GameScreen:
        return app_.Game().GameScreenCoversScreen();
    case FirstLayer::Own:
        break;
    }
    return false;
}

void Board::DrawMenuBackground() {
    CSpriteManager& sprites = SpriteManager();
    sprites.DrawSprite(sprites.GetTexture(kMenuBackground), 0.5f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f,
                       1.0f, 1.0f, 0xFFFFFFFFu, SPRITE_NATURAL_SIZE, 0.0f);
    app_.Game().DrawButterflies();
}

void Board::DrawLoading() {
    CSpriteManager& sprites = SpriteManager();
    app_.Menu(MenuId::Intro).DrawMenu();
    const int percent = LoadingPercent(app_.ImagesLoaded(), app_.ImagesToLoad());
    sprites.DrawProgressBar(sprites.GetTexture("Graphics\\loading_empty.png"),
                            sprites.GetTexture("Graphics\\loading_full.png"), 0.5f, 0.75f, 0.25f, 0.09f,
                            percent, BAR_FILL_RIGHT | BAR_NATURAL_SIZE);
}

void Board::DrawMainMenu() { app_.Game().DrawMainMenuBackground(); }

void Board::DrawLevelMap() { app_.Game().DrawLevelMap(); }

void Board::DrawPlaying() { app_.Game().DrawGameScreen(); }

void Board::DrawPaused() {
    app_.Game().DrawGameScreen();
    app_.Menu(MenuId::Pause).DrawMenu();
}

void Board::DrawHighScores() {
    DrawMenuBackground();
    CBrindloGame& game = app_.Game();
    CScores& scores = game.Scores();
    // While a new score is named, its own table is shown and nothing can clear it.
    scores.SelectTable(scores.NameEntryOn() ? scores.EntryTable() : game.Mode());
    CMenu& menu = app_.Menu(MenuId::HighScores);
    // Paging and clearing wait until the name is in (their buttons show faded meanwhile).
    for (int i = 0; i < menu.ButtonCount(); ++i) {
        const std::string& action = menu.Button(i).action;
        if (action == "procClear" || action == "procNext" || action == "procPrevious") {
            menu.SetButtonEnabled(i, !scores.NameEntryOn());
        }
    }
    menu.DrawMenu();
    game.Scores().DrawTable(0.29f, 0.036f, 0.25f, 0.3f, 0.65f);
    menu.SetText("txtGameType", RulesOf(game.Mode()).scoreTableName);
}

void Board::DrawOptions() {
    DrawMenuBackground();
    app_.Menu(MenuId::Options).DrawMenu();
}

void Board::DrawInstructions1() {
    DrawMenuBackground();
    app_.Menu(MenuId::Instructions1).DrawMenu();
}

void Board::DrawInstructions2() {
    DrawMenuBackground();
    app_.Menu(MenuId::Instructions2).DrawMenu();
}

void Board::DrawInstructions3() {
    DrawMenuBackground();
    app_.Menu(MenuId::Instructions3).DrawMenu();
}

void Board::DrawLevelComplete() {
    app_.Game().NextLevel();
    app_.Game().DrawGameScreen();
}

void Board::DrawGameComplete() {
    app_.Game().DrawGameScreen();
    app_.Menu(MenuId::GameComplete).DrawMenu();
    app_.Game().DrawGameComplete();
}

void Board::DrawGameOver() {
    app_.Game().DrawGameScreen();
    app_.Menu(MenuId::GameOver).DrawMenu();
}

void Board::DrawClearConfirmation() {
    DrawMenuBackground();
    app_.Menu(MenuId::ClearConfirmation).DrawMenu();
}

void Board::DrawCredits() {
    DrawMenuBackground();
    app_.Menu(MenuId::Credits).DrawMenu();
}

void Board::DrawContinueConfirmation() {
    DrawMenuBackground();
    CBrindloGame& game = app_.Game();
    CMenu& menu = app_.Menu(MenuId::ContinueConfirmation);
    menu.DrawMenu();
    char text[300];
    std::snprintf(text, sizeof text, "%s  %d", LangText("LevelText").c_str(), game.Level());
    menu.SetText("txtLevelNum", text);
    std::snprintf(text, sizeof text, "%s  %d", LangText("ScoreText").c_str(), game.Score());
    menu.SetText("txtScoreNum", text);
}
