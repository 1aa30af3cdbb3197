// The real game drawn by the GPU renderer: the application on the headless platform (manual
// clock, scripted player) with an SDL display on a hidden window of the virtual X server.
// Hardware acceleration switched off and on again from the options in the middle of a game, a
// render-device reset, and the window closed on either renderer: the frames stay the same
// picture throughout and every run ends cleanly.
#include "GpuTestSupport.h"

#include "support/AppDriver.h"
#include "support/FrameCompare.h"
#include "support/GameFolder.h"
#include "support/TestSupport.h"

#include "engine/config/Config.h"
#include "framework/platform/VirtualKeys.h"
#include "framework/platform/sdl/SdlDisplay.h"
#include "framework/platform/sdl/SdlGpuRenderer.h"
#include "game/AppStates.h"
#include "game/GameMenus.h"
#include "menu/CMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

using Orvane::MemoryImage;
using Orvane::SdlDisplay;

class GpuGame : public ::testing::Test {
protected:
    GpuGame() : platform_(Orvane::HeadlessPlatform::ClockMode::Manual, dir_ / "config") {
        Orvane::SetPlatform(&platform_);
    }
    ~GpuGame() override { Orvane::SetPlatform(nullptr); }

    void SetUp() override {
        SKIP_WITHOUT_GPU();
        ASSERT_TRUE(TestSupport::LinkGameFolder(TestSupport::GameDir(), dir_.Path()));
    }

    // Runs the game on a hidden window of that size with config.ini's hardware option.
    void Play(int width, int height, bool hardware, const DrivenGameApp::Script& script) {
        TestSupport::WriteFile(dir_ / "config.ini",
                               std::string("[LANGUAGE]\nName=ENGLISH\n[OPTIONS]\nbtnFullScreen=0\n"
                                           "btn3DHardware=") + (hardware ? "1" : "0") + "\n");
        GpuTesting::HiddenWindow window(width, height);
        ASSERT_NE(window.Get(), nullptr) << SDL_GetError();
        SDL_Window* handle = window.Get();
        window_ = handle;
        platform_.SetDisplayFactory([handle] {
            return std::make_unique<SdlDisplay>([handle] { return handle; });
        });
        TestSupport::ScopedCwd cwd(dir_.Path());
        const char* argv[] = {"nookvale"};
        DrivenGameApp app(1, argv);
        app.SetDrawEvery(4);   // a quarter of the frames is drawing enough for these checks
        app.SetScript(script);
        ASSERT_TRUE(app.Run());
        EXPECT_TRUE(app.ExitCodes().empty());
    }

    static SdlDisplay& Display(DrivenGameApp& app) { return *static_cast<SdlDisplay*>(app.GetDisplay()); }

    static MemoryImage Frame(DrivenGameApp& app) {
        MemoryImage frame;
        EXPECT_TRUE(app.GetDisplay()->ReadFrame(frame));
        return frame;
    }

    std::string Log() const { return TestSupport::ReadFile(dir_ / "applog.htm"); }

    // The log ends with the framed last line and reports no problem.
    void ExpectCleanEnd() const {
        const std::string log = Log();
        const size_t last = log.rfind("*** Session finished ***");
        ASSERT_NE(last, std::string::npos);
        EXPECT_EQ(log.find(" : ", last + 1), std::string::npos) << log.substr(last);
        EXPECT_EQ(log.find("FAILED"), std::string::npos);
        EXPECT_EQ(log.find("WARNING"), std::string::npos);
    }

    TestSupport::ScopedTempDir dir_;
    Orvane::HeadlessPlatform platform_;
    SDL_Window* window_ = nullptr;   // the hidden window of the run
};

// A level under way, paused, its options open.
bool ToOptionsDuringALevel(AppDriver& d, DrivenGameApp& app) {
    if (!d.WaitForState(APPSTATE_MAIN_MENU, 60.0) || !d.Click(MenuId::Main, "btnClassicGame")) return false;
    d.RunFor(1.0);
    if (!d.Click(MenuId::Map, "btnStart") || !d.WaitForState(APPSTATE_PLAYING, 10.0)) return false;
    d.RunFor(3.0);
    d.PressKey(Orvane::VK_ESCAPE);
    return app.AppState() == APPSTATE_PAUSED && d.Click(MenuId::Pause, "btnOptions") &&
           app.AppState() == APPSTATE_OPTIONS;
}

TEST_F(GpuGame, SwitchedOffAndOnMidGameThenResetAndClosed) {
    bool reached = false;
    Play(800, 600, true, [&](DrivenGameApp& app) {
        AppDriver d(platform_, app);
        reached = ToOptionsDuringALevel(d, app);
        if (!reached) return;
        ASSERT_NE(Display(app).Gpu(), nullptr);
        EXPECT_TRUE(app.IsHardwareAccelerated());
        d.RunFor(0.5);
        const MemoryImage onCard = Frame(app);

        // Between two frames of the screen the butterflies fly on, the focused button's glow
        // pulses and the check box changes: the same screen differs by a mean of about 1 (a
        // frame left black or drawn from the wrong pictures by tens).
        const auto sameScreen = [&onCard](const MemoryImage& frame) {
            const TestSupport::FrameDifference d = TestSupport::CompareFrames(onCard, frame);
            EXPECT_LE(d.mean, 2.0) << d.Describe();
        };

        // Off: the same screen from the software renderer.
        ASSERT_TRUE(d.Click(MenuId::Options, "btn3DHardware"));
        EXPECT_EQ(Display(app).Gpu(), nullptr);
        EXPECT_FALSE(app.IsHardwareAccelerated());
        d.RunFor(0.5);
        sameScreen(Frame(app));

        // On again: every picture is a texture again at once, the screen as it was.
        ASSERT_TRUE(d.Click(MenuId::Options, "btn3DHardware"));
        ASSERT_NE(Display(app).Gpu(), nullptr);
        EXPECT_TRUE(app.IsHardwareAccelerated());
        d.RunFor(0.5);
        sameScreen(Frame(app));
        const size_t textures = Display(app).Gpu()->Store().LiveTextures();
        EXPECT_GT(textures, 100u);

        // The render device resets: every texture is made again and the screen drawn anew.
        const uint64_t uploads = Display(app).Gpu()->Store().Uploads();
        SDL_Event reset{};
        reset.type = SDL_RENDER_DEVICE_RESET;
        SDL_PushEvent(&reset);
        d.RunFor(0.5);
        sameScreen(Frame(app));
        EXPECT_GE(Display(app).Gpu()->Store().Uploads(), uploads + textures);
        EXPECT_EQ(Display(app).Gpu()->Store().LiveTextures(), textures);

        // Full screen and back: the textures stay, the frame is drawn anew.
        app.SetScreenMode(false);
        d.RunFor(0.3);
        app.SetScreenMode(true);
        d.RunFor(0.3);
        sameScreen(Frame(app));

        // The window grows: the frame follows at the window's own size (not the size of the
        // texture the renderer draws into), and shrinks back.
        for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{800, 600}}) {
            SDL_SetWindowSize(window_, w, h);
            SDL_PumpEvents();
            d.RunFor(0.3);
            const MemoryImage frame = Frame(app);
            EXPECT_EQ(frame.GetWidth(), w);
            EXPECT_EQ(frame.GetHeight(), h);
            EXPECT_EQ(app.GetDisplay()->RealWidth(), w);
        }
        sameScreen(Frame(app));

        // The game goes on without copying a single picture again, and the window's close
        // button ends it.
        ASSERT_TRUE(d.Click(MenuId::Options, "btnClose"));
        ASSERT_TRUE(d.Click(MenuId::Pause, "btnResume"));
        ScriptedPlayer::Options pace;
        pace.placementInterval = 1.0;
        const uint64_t refreshes = Display(app).Gpu()->Store().Refreshes();
        d.PlayLevel(pace, 5.0);
        EXPECT_EQ(app.AppState(), APPSTATE_PLAYING);
        EXPECT_EQ(Display(app).Gpu()->Store().Refreshes(), refreshes);
        platform_.QueueClose();
        d.WaitUntil([] { return false; }, 5.0);
        EXPECT_TRUE(app.ShuttingDown());
    });
    ASSERT_TRUE(reached);
    ExpectCleanEnd();
    const std::string log = Log();
    EXPECT_NE(log.find("Renderer: opengl"), std::string::npos);
    EXPECT_NE(log.find("Renderer: software (shown through opengl)"), std::string::npos);
    EXPECT_NE(log.find("Renderer reset: "), std::string::npos);
}

TEST_F(GpuGame, WithoutHardwareAccelerationTheSameWindowDrawsInSoftwareAndCloses) {
    bool reached = false;
    Play(800, 600, false, [&](DrivenGameApp& app) {
        AppDriver d(platform_, app);
        reached = ToOptionsDuringALevel(d, app);
        if (!reached) return;
        EXPECT_EQ(Display(app).Gpu(), nullptr);
        EXPECT_NE(Display(app).ScreenImage(), nullptr);
        platform_.QueueClose();
        d.WaitUntil([] { return false; }, 5.0);
    });
    ASSERT_TRUE(reached);
    ExpectCleanEnd();
    EXPECT_EQ(Log().find("Renderer: opengl"), std::string::npos);
}

}  // namespace
