// The screens around play that the controller draws: the level map with its marker, locked
// stages and circling stars, and the main menu's background with the mode panels that fade in
// over it and the butterflies that wander across every menu screen.
#include "game/BrindloGame.h"

#include "engine/effects/Effect2d.h"
#include "engine/sprites/SpriteManager.h"
#include "framework/platform/Platform.h"
#include "game/GameRandom.h"
#include "menu/CMenu.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
constexpr const char* kStageButtonPrefix = "btnStage";
constexpr int kMarkerStars = 10;
constexpr float kInfoFadeRate = 4.0f;       // opacity per second
// A butterfly takes a new heading once more than this many seconds have passed since its last one;
// lastTurn starts at 0, so the first move picks a heading at once.
constexpr double kButterflyTurn = 3.0;      // seconds between new headings
constexpr int kButterflyPictures = 4;

// The stage number a map button carries after its prefix, or 0.
int StageOfButton(const std::string& name) {
    // Reads the digits that follow the prefix and stops at the first non-digit, so "btnStage12x"
    // gives 12, and "btnStage" alone or any other name gives 0. The stage < 100000 bound stops the
    // loop before the value can overflow.
    const size_t n = std::strlen(kStageButtonPrefix);
    if (name.compare(0, n, kStageButtonPrefix) != 0) return 0;
    int stage = 0;
    for (size_t i = n; i < name.size() && name[i] >= '0' && name[i] <= '9' && stage < 100000; ++i) {
        stage = stage * 10 + (name[i] - '0');
    }
    return stage;
}

}  // namespace

void CBrindloGame::DrawLevelMap() {
    effects_.Update();
    CMenu& map = Menu(MenuId::Map);
    const int stage = Stage();

    // The map goes live only once the effect list has emptied. At that point the fade is animated
    // up to 1 over half a second, and the marker is placed.
    if (roundState_ == ROUND_MAP_FADING && effects_.IsEmpty()) {
        roundState_ = ROUND_MAP_LIVE;
        effects_.AddFloatAnimation(0.0f, 0.5f, fade_, 1.0f, &fade_);
        if (stage == 1) {
            PlaceMarkerOnStage(1);
        } else if (stage - 1 >= 0 && stage < map.ButtonCount()) {
            // The marker travels from the stage before and the new stage's animal calls.
            const MenuButton& from = map.Button(stage - 1);
            const MenuButton& to = map.Button(stage);
            travel_ = MarkerTravel{};
            travel_.active = true;
            travel_.fromX = from.xc;
            travel_.fromY = from.yc;
            travel_.toX = to.xc;
            travel_.toY = to.yc;
            travel_.start = Now();
            travel_.callEvent = master_.Class(stage + 3).soundEvent;
            markerX_ = from.xc;
            markerY_ = from.yc;
        } else {
            PlaceMarkerOnStage(stage);
        }
    }

    // This advances every frame: it moves the marker, plays the call once (called is set before
    // the sound), and ends the travel when it is over.
    if (travel_.active) {
        const double now = Now();
        travel_.PositionAt(now, markerX_, markerY_);
        if (travel_.CallDue(now)) {
            travel_.called = true;
            PlaySound(travel_.callEvent);
        }
        if (travel_.Over(now)) travel_.active = false;
    }

    // Stages up to the highest reached are open.
    const int unlocked = UnlockedStages();
    // Only buttons named with the stage prefix are touched. For example, lastOpenedLevel_ 13 gives
    // stage (13 - 1) / 6 + 1 = 3, so btnStage1..3 are enabled and btnStage4 is disabled.
    for (int i = 0; i < map.ButtonCount(); ++i) {
        const int number = StageOfButton(map.Button(i).name);
        if (number > 0) map.SetButtonEnabled(i, number <= unlocked);
    }

    if (roundState_ != ROUND_MAP_FADING) {
        map.DrawMenu();
        for (int i = 0; i < map.ButtonCount(); ++i) {
            const MenuButton& b = map.Button(i);
            // A locked stage is covered by the grey picture at the button's own centre and size.
            if (!b.enabled) DrawPicture("Graphics\\grey.png", b.xc, b.yc, b.width, b.height, kNoTint, 0);
        }
        const float now = static_cast<float>(Now());
        Orvane::Image* star = sprites_.GetTexture("Graphics\\am_effect_star.png");
        for (int i = 0; i < kMarkerStars && star; ++i) {
            // The ten stars sit 2π/10 apart and turn at one radian per second of the platform
            // clock, on an ellipse 0.06 wide and 0.08 high around the marker.
            const float angle = now + kTwoPi * static_cast<float>(i) / kMarkerStars;
            sprites_.DrawSprite(star, markerX_ + 0.06f * std::cos(angle), markerY_ + 0.08f * std::sin(angle),
                                0.036f, 0.048f, 0.0f, 0.0f, 1.0f, 1.0f, kNoTint, 0, 0.0f);
        }
    } else {
        // While the map fades in, the screen it comes from stays underneath.
        const int previous = PreviousAppState();
        if (previous == APPSTATE_MAIN_MENU) {
            DrawMainMenuBackground();
        } else if (previous == APPSTATE_CONTINUE_CONFIRMATION) {
            DrawPicture("Graphics\\back_menu.jpg", 0.5f, 0.5f, 1.0f, 1.0f, kNoTint, SPRITE_NATURAL_SIZE);
            DrawButterflies();
            Menu(MenuId::ContinueConfirmation).DrawMenu();
        } else {
            DrawGameScreen();
        }
    }
    effects_.Draw(kTopLayer);
}

void CBrindloGame::UpdateInfoPanels() {
    for (const ModeRules& rules : kModeRules) {
        if (!rules.hasInfoPanel) continue;
        // Each mode that has an info panel fades its own opacity at 4 per second, so a full fade
        // takes a quarter second. The panel is drawn only while it is partly visible.
        float& alpha = infoAlpha_[static_cast<size_t>(rules.infoPanel)];
        const CMenu& main = Menu(MenuId::Main);
        const bool over = main.IsHovered(rules.infoButton) || main.IsFocused(rules.infoButton);
        CSpriteManager::AdvanceClamped(&alpha, over ? kInfoFadeRate : -kInfoFadeRate, frameDelta_);
        CMenu& panel = Menu(rules.infoPanel);
        panel.opacity = alpha;
        if (alpha > 0.0f) panel.DrawMenu();
    }
}

void CBrindloGame::DrawMainMenuBackground() {
    DrawPicture("Graphics\\back_menu.jpg", 0.5f, 0.5f, 1.0f, 1.0f, kNoTint, SPRITE_NATURAL_SIZE);
    DrawButterflies();
    Menu(MenuId::Main).DrawMenu();
    UpdateInfoPanels();
    // Effects are advanced and drawn here only in the main-menu state. Under another state, such
    // as the fading map, that screen's own draw does this.
    if (AppState() == APPSTATE_MAIN_MENU) {
        effects_.Update();
        effects_.Draw(kTopLayer);
    }
}

void CBrindloGame::PlaceButterflies() {
    char name[64];
    for (int i = 0; i < kButterflies; ++i) {
        Butterfly& b = butterflies_[static_cast<size_t>(i)];
        // Start positions are tenths from 0.1 to 0.9.
        b.x = static_cast<float>(RandomInt(1, 9)) / 10.0f;
        b.y = static_cast<float>(RandomInt(1, 9)) / 10.0f;
        // The four pictures cycle by index: butterflies 0 and 4 use picture 1.
        const int picture = i % kButterflyPictures + 1;
        std::snprintf(name, sizeof name, "Graphics\\butterfly_anim%d_left.png", picture);
        b.leftImage = sprites_.GetTextureHandle(name);
        std::snprintf(name, sizeof name, "Graphics\\butterfly_anim%d_right.png", picture);
        b.rightImage = sprites_.GetTextureHandle(name);
        b.wander = true;
        b.circle = false;
    }
    butterfliesPlaced_ = true;
}

void CBrindloGame::MoveButterflies(float dt) {
    const double now = Now();
    for (Butterfly& b : butterflies_) {
        if (now - b.lastTurn > kButterflyTurn) {
            // The heading is one of 16 directions in [0, 2π), and the speed is 0.02 to 0.05 screen
            // per second.
            b.heading = kTwoPi * static_cast<float>(RandomInt(0, 15)) / 16.0f;
            b.speed = 0.02f + 0.003f * static_cast<float>(RandomInt(0, 10));
            b.lastTurn = now;
        }
        b.x += std::cos(b.heading) * b.speed * dt;
        b.y += std::sin(b.heading) * b.speed * dt;
        // A butterfly that drifts past -0.3 or 1.3 is put back just outside that same edge, not
        // wrapped to the other side.
        for (float* v : {&b.x, &b.y}) {
            if (*v < -0.3f) *v = -0.05f;
            else if (*v > 1.3f) *v = 1.05f;
        }
    }
}

void CBrindloGame::DrawButterflies() {
    // Butterflies are placed lazily, on the first draw.
    if (!butterfliesPlaced_) PlaceButterflies();
    for (const Butterfly& b : butterflies_) {
        // Headings from π/2 up to 3π/2 point left, so the left-facing sheet is used.
        const bool leftward = b.heading >= kPi / 2.0f && b.heading < 3.0f * kPi / 2.0f;
        Orvane::Image* sheet = sprites_.TextureByHandle(leftward ? b.leftImage : b.rightImage);
        if (!sheet) continue;
        // The animation speed follows the flight speed: a speed of 0.03 gives 1.5.
        sprites_.DrawAnimatedSprite(sheet, b.x, b.y, 0.048f, 0.064f, 0, 9, 6, b.speed * 50.0f, kNoTint);
    }
}
