// A desktop whose OpenGL driver cannot be loaded (the test command runs this with Mesa's driver
// folder pointing nowhere): the accelerated renderer fails with X errors that would end the
// program under Xlib's default handler. The game starts all the same, draws in software, says
// why in one WARNING line, and plays.
#include "GpuTestSupport.h"

#include "support/AppDriver.h"
#include "support/GameFolder.h"
#include "support/TestSupport.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/platform/sdl/SdlDisplay.h"
#include "game/AppStates.h"
#include "game/GameMenus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

TEST(GpuFallback, WithoutAnOpenGLDriverTheGameStartsInSoftware) {
    const char* driverPath = std::getenv("LIBGL_DRIVERS_PATH");
    if (!driverPath || std::string(driverPath) != "/nonexistent")
        GTEST_SKIP() << "runs where the OpenGL driver is made unloadable (LIBGL_DRIVERS_PATH=/nonexistent)";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();

    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::LinkGameFolder(TestSupport::GameDir(), dir.Path()));
    TestSupport::WriteFile(dir / "config.ini",
                           "[LANGUAGE]\nName=ENGLISH\n[OPTIONS]\nbtnFullScreen=0\nbtn3DHardware=1\n");
    Orvane::HeadlessPlatform platform(Orvane::HeadlessPlatform::ClockMode::Manual, dir / "config");
    Orvane::SetPlatform(&platform);
    GpuTesting::HiddenWindow window(800, 600);
    ASSERT_NE(window.Get(), nullptr) << SDL_GetError();
    SDL_Window* handle = window.Get();
    platform.SetDisplayFactory([handle] {
        return std::make_unique<Orvane::SdlDisplay>([handle] { return handle; });
    });
    bool played = false;
    {
        TestSupport::ScopedCwd cwd(dir.Path());
        const char* argv[] = {"nookvale"};
        DrivenGameApp app(1, argv);
        app.SetDrawEvery(4);
        app.SetScript([&](DrivenGameApp& a) {
            AppDriver d(platform, a);
            if (!d.WaitForState(APPSTATE_MAIN_MENU, 60.0)) return;
            EXPECT_FALSE(a.IsHardwareAccelerated());
            EXPECT_EQ(static_cast<Orvane::SdlDisplay*>(a.GetDisplay())->Gpu(), nullptr);
            played = d.Click(MenuId::Main, "btnClassicGame") && a.AppState() == APPSTATE_LEVEL_MAP;
            Orvane::MemoryImage frame;
            EXPECT_TRUE(a.GetDisplay()->ReadFrame(frame));
            EXPECT_NE(frame.GetPixel(400, 300), 0xFF000000u);   // a drawn screen, not a black one
        });
        ASSERT_TRUE(app.Run());
    }
    Orvane::SetPlatform(nullptr);
    EXPECT_TRUE(played);
    const std::string log = TestSupport::ReadFile(dir / "applog.htm");
    EXPECT_NE(log.find("WARNING: hardware acceleration is not available (no accelerated renderer: "),
              std::string::npos);
    EXPECT_NE(log.find("Renderer: software"), std::string::npos);
    EXPECT_EQ(log.find("FAILED"), std::string::npos);
}

}  // namespace
