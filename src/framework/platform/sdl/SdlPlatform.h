// The SDL back-end of the platform: one SDL window, its events as window-message records,
// the cursor, message boxes and the window icon. It also runs with SDL's "dummy" video
// driver, with no display at all.
#pragma once

#include "framework/display/Display.h"
#include "framework/platform/InstanceLock.h"
#include "framework/platform/Platform.h"
#include "framework/platform/SettingsStore.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace Orvane {

class SdlGameController;

// The client size a window opens at on a desktop whose usable client area is areaW x areaH:
// the stored size when there is one that is at least half the logical size and fits, else the
// largest size of the logical screen's shape within 95 % of the area (room for the window's
// frame), at least the logical size.
void ChooseWindowSize(int logicalW, int logicalH, int areaW, int areaH, int storedW, int storedH,
                      int& width, int& height);

class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(std::string configRoot = "");
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    uint32_t TimeMs() override;
    uint32_t TickCount() override;
    void SleepMs(uint32_t ms) override;
    SettingsStore& Settings() override { return settings_; }
    bool AcquireInstanceLock(const std::string& name) override { return lock_.Acquire(name); }
    void ReleaseInstanceLock() override { lock_.Release(); }

    bool InitWindowSystem(std::string& error) override;
    bool CreateMainWindow(const WindowSettings& settings, std::string& error) override;
    void ShowMainWindow() override;
    void HideMainWindow() override;
    void DestroyMainWindow() override;
    uint32_t MainWindowId() const override;
    bool MainWindowIsForeground() override;
    void GetFullScreenClientSize(int& width, int& height) override;
    bool GetWindowedClientSize(int& width, int& height) override;
    void SetWindowIcon(const uint32_t* pixels, int width, int height) override;
    std::unique_ptr<Display> CreateDisplay() override;

    void PumpMessages(std::vector<WindowMessage>& out) override;
    bool GetCursorPosition(int& x, int& y) override;
    void SetCursorPosition(int x, int y) override;
    bool CursorInClientArea() override;
    uint32_t AsyncButtonState() override;
    void CaptureMouse(bool capture) override;
    void SetCursorShape(CursorShape shape) override;
    void ShowMessageBox(const std::string& title, const std::string& text) override;
    // The mixer's channels and music stream.
    std::unique_ptr<AudioDevice> OpenAudioDevice() override;
    std::unique_ptr<MusicStreamDevice> OpenMusicDevice() override;

    // For the display back-end.
    SDL_Window* Window() const { return window_; }
    bool IsFullScreen() const { return fullScreen_; }
    int LogicalWidth() const { return logicalW_; }
    int LogicalHeight() const { return logicalH_; }

    // The game controller layer (brought up with the window system); none before.
    const SdlGameController* Controller() const { return controller_.get(); }

    // One event as zero or more records (exposed for tests of the translation).
    void TranslateEvent(const SDL_Event& event, std::vector<WindowMessage>& out);

private:
    void WindowToLogical(int wx, int wy, int& lx, int& ly) const;
    void LogicalToWindow(int lx, int ly, int& wx, int& wy) const;
    void ApplyIcon();
    SDL_Cursor* CursorFor(CursorShape shape);

    SettingsStore settings_;
    InstanceLock lock_;
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    bool fullScreen_ = false;
    int logicalW_ = 800;
    int logicalH_ = 600;
    int windowedW_ = 0;   // the client size while windowed, as the player left it
    int windowedH_ = 0;
    std::vector<uint32_t> iconPixels_;
    int iconW_ = 0, iconH_ = 0;
    std::array<SDL_Cursor*, 12> cursors_{};
    CursorShape cursorShape_ = CursorShape::Arrow;
    uint32_t eventButtons_ = 0;   // SDL's button mask as of the last translated mouse event
    // A click shorter than one batch of events (a touchpad's tap sends its press and release
    // together) would read as never held by code that polls the buttons. Its press is kept
    // here (SDL's button mask) until it has been read once and the next batch came, or until
    // it is kShortClickMs old unread.
    uint32_t shortPresses_ = 0;
    uint32_t shortPressTime_ = 0;
    bool shortPressesRead_ = false;
    std::unique_ptr<SdlGameController> controller_;
};

}  // namespace Orvane
