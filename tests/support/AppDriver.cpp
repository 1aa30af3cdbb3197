/*
 * DrivenGameApp takes GameApp's frame loop away from the application. Run installs the app and
 * calls Init, then Start, whose MainLoop runs the caller's script. The script steps the loop one
 * frame at a time on the headless platform's manual clock. AppDriver queues cursor, mouse and key
 * events into the platform and calls WaitUntil, which steps the app until a condition holds or a
 * game-time deadline passes. Click and PressByKeys first wait in LookAtButton until the button has
 * been drawn, then feed input with game time between each event.
 */
#include "support/AppDriver.h"

#include "framework/platform/VirtualKeys.h"
#include "framework/platform/WindowMessage.h"
#include "game/AppStates.h"
#include "game/BrindloGame.h"
#include "menu/CMenu.h"

#include <chrono>
#include <cmath>
#include <thread>

DrivenGameApp::DrivenGameApp(int argc, const char* const* argv, bool singleInstance)
    : GameApp(argc, argv, singleInstance) {}

void DrivenGameApp::OnImageLoaded(int loaded) {
    for (;;) {
        // The hold is read again on each pass, so HoldLoadingAfter(-1) from the driving thread
        // releases it. With a hold of 90, the 89th picture returns at once and the 90th waits.
        const int hold = holdLoadingAfter_.load();
        if (hold < 0 || loaded < hold || mShutdown) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void DrivenGameApp::MainLoop() {
    if (script_) script_(*this);
    // After the script ends, the loop steps until mShutdown is set, capped at 100000 steps so a
    // shutdown that never finishes cannot hang the run.
    RequestShutdown();
    // The shutdown is carried out by the loop itself.
    for (int i = 0; i < 100000 && !mShutdown; ++i) Step();
}

bool DrivenGameApp::DrawDirtyWidgets() {
    // With drawEvery 8, calls 8, 16, 24 and so on draw. Every other call clears the pending draw
    // and reports that nothing was drawn.
    if (++drawCalls_ % drawEvery_ != 0) {
        mHasPendingDraw = false;
        return false;
    }
    ++draws_;
    return GameApp::DrawDirtyWidgets();
}

bool DrivenGameApp::Run() {
    // The app is installed only for the span of Init and Start, and uninstalled before returning.
    Orvane::SetApp(this);
    Init();
    if (mInitialized) Start();
    Orvane::SetApp(nullptr);
    return mInitialized;
}

void DrivenGameApp::Step() {
    auto& platform = static_cast<Orvane::HeadlessPlatform&>(Orvane::GetPlatform());
    const uint32_t before = platform.TimeMs();
    bool updated = false;
    LoopStep(&updated);
    // A step that leaves the clock unchanged still moves it on by 1 ms, so every deadline measured
    // in game time is eventually reached.
    if (platform.TimeMs() == before) platform.AdvanceTime(1);
}

AppDriver::AppDriver(Orvane::HeadlessPlatform& platform, DrivenGameApp& app) : platform_(platform), app_(app) {}

double AppDriver::Now() const { return platform_.TimeMs() / 1000.0; }

bool AppDriver::WaitUntil(const std::function<bool()>& done, double seconds) {
    const uint32_t end = platform_.TimeMs() + static_cast<uint32_t>(seconds * 1000.0);
    // This two-minute real-time cap applies only while loading is unfinished. After that, only
    // game time limits the wait.
    const auto realEnd = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (app_.ShuttingDown()) return false;
        if (!app_.LoadingDone()) {
            // The loading thread works in real time: give it some before the clock moves on.
            if (std::chrono::steady_clock::now() > realEnd) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } else if (static_cast<int32_t>(platform_.TimeMs() - end) >= 0) {
            return false;
        }
        // The player sees the game time in seconds before each step, and only while the state is
        // playing.
        if (player_ && app_.AppState() == APPSTATE_PLAYING) player_->Update(Now());
        app_.Step();
    }
    return true;
}

bool AppDriver::WaitForState(int state, double seconds) {
    return WaitUntil([&] { return app_.AppState() == state; }, seconds);
}

bool AppDriver::AwaitLoadingThread(const std::function<bool()>& done) {
    const auto realEnd = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (app_.ShuttingDown() || std::chrono::steady_clock::now() > realEnd) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void AppDriver::RunFor(double seconds) {
    const uint32_t end = platform_.TimeMs() + static_cast<uint32_t>(seconds * 1000.0);
    // The extra second keeps WaitUntil's own limit from ending the wait before the clock reaches
    // end. For example, RunFor(0.05) stops once 50 ms have passed.
    WaitUntil([&] { return static_cast<int32_t>(platform_.TimeMs() - end) >= 0; }, seconds + 1.0);
}

void AppDriver::MoveTo(int x, int y) {
    platform_.SetCursorPosition(x, y);
    platform_.QueueMouseMove(x, y);
    RunFor(0.05);
}

int AppDriver::LookAtButton(const CMenu& screen, const std::string& buttonName) {
    int index = -1;
    // The first button with that name wins.
    for (int i = 0; i < screen.ButtonCount() && index < 0; ++i) {
        if (screen.Button(i).name == buttonName) index = i;
    }
    if (index < 0) return -1;
    // A button drawn at its picture's size learns that size when it is first drawn, and a
    // screen fading in shows what was there before: look until the button is on the screen,
    // as a player would.
    const int draws = app_.Draws();
    WaitUntil([&] {
        const MenuButton& b = screen.Button(index);
        // At least two frames must be drawn after the call. With drawEvery 8, that is about 16
        // steps or more.
        return app_.Draws() > draws + 1 && b.width > 0.0f && b.height > 0.0f;
    }, 3.0);
    return index;
}

bool AppDriver::Click(MenuId menu, const std::string& buttonName) {
    const CMenu& screen = app_.Menu(menu);
    const int index = LookAtButton(screen, buttonName);
    if (index < 0) return false;
    const MenuButton& b = screen.Button(index);
    // Fractions of the screen become pixels of an 800x600 frame. For example, xc 0.5 and yc 0.2
    // give (400, 120).
    const int x = static_cast<int>(std::lround(b.xc * 800.0f));
    const int y = static_cast<int>(std::lround(b.yc * 600.0f));
    MoveTo(x, y);
    // Press and release are separated by 80 ms of game time, so the loop runs steps between them.
    platform_.QueueMouseDown(Orvane::MK_LBUTTON, x, y);
    RunFor(0.08);
    platform_.QueueMouseUp(Orvane::MK_LBUTTON, x, y);
    RunFor(0.1);
    return true;
}

bool AppDriver::PressByKeys(MenuId menu, const std::string& buttonName) {
    const CMenu& screen = app_.Menu(menu);
    const int index = LookAtButton(screen, buttonName);
    if (index < 0) return false;
    const int items = screen.ButtonCount() + screen.SliderCount();
    for (int presses = 0; !(screen.FocusShown() && screen.FocusedItem() == index); ++presses) {
        // The focus gets ButtonCount + SliderCount + 2 Tabs before the search gives up. For
        // example, 4 buttons and 1 slider allow 7.
        if (presses > items + 1) return false;
        PressKey(Orvane::VK_TAB);
    }
    PressKey(Orvane::VK_RETURN);
    RunFor(0.1);
    return true;
}

void AppDriver::PressKey(uint32_t virtualKey) {
    platform_.QueueKeyDown(virtualKey);
    RunFor(0.05);
    platform_.QueueKeyUp(virtualKey);
    RunFor(0.05);
}

void AppDriver::Type(const std::string& text) {
    for (char c : text) {
        // The cast keeps bytes above 0x7F, such as Windows-1252 letters, in the range 128..255
        // instead of making them negative chars.
        platform_.QueueChar(static_cast<uint8_t>(c));
        RunFor(0.03);
    }
}

void AppDriver::Focus(bool active) {
    platform_.SetForeground(active);
    platform_.QueueActivate(active);
    RunFor(0.1);
}

int AppDriver::PlayLevel(const ScriptedPlayer::Options& options, double maxSeconds) {
    // The player discards with the space bar unless told otherwise.
    ScriptedPlayer::Options withKeys = options;
    if (!withKeys.pressDiscardKey) {
        withKeys.pressDiscardKey = [this] {
            platform_.QueueKeyDown(Orvane::VK_SPACE);
            platform_.QueueKeyUp(Orvane::VK_SPACE);
        };
    }
    // Each call replaces the previous player. WaitUntil updates the new one while the state is
    // playing.
    player_ = std::make_unique<ScriptedPlayer>(app_.Game(), platform_, withKeys);
    WaitUntil([&] { return app_.AppState() != APPSTATE_PLAYING; }, maxSeconds);
    // The player is kept after the level, so LastPlayer can still read it.
    player_->Reset();
    const int state = app_.AppState();
    return state;
}

int AppDriver::IdleUntilLevelEnds(double maxSeconds) {
    // Without a player, WaitUntil drives nothing, and every mouse button is reported up.
    player_.reset();
    platform_.SetButtonState(0);
    WaitUntil([&] { return app_.AppState() != APPSTATE_PLAYING; }, maxSeconds);
    return app_.AppState();
}
