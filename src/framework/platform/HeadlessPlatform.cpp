/*
 * Implements the headless platform. Its clock reads either the monotonic clock or a manually
 * advanced counter, its window calls only record flags and counts, and its audio outputs log into
 * one shared record. The Queue helpers build records with the classic desktop codes and parameters
 * and add them to a queue guarded by one mutex, and PumpMessages drains that queue into the
 * caller's vector. Message boxes and opened URLs are stored under the same mutex for tests to read
 * back. GetPlatform answers with whatever SetPlatform installed, and otherwise with a process-wide
 * headless platform on the real clock.
 */
#include "framework/platform/HeadlessPlatform.h"

#include "framework/display/HeadlessDisplay.h"
#include "framework/platform/FileSearch.h"
#include "framework/platform/MonotonicClock.h"
#include "framework/platform/UrlFile.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace Orvane {

HeadlessPlatform::HeadlessPlatform(ClockMode mode, std::string configRoot)
    : mode_(mode), settings_(std::move(configRoot)) {}

uint32_t HeadlessPlatform::TimeMs() {
    // With the manual clock the value is whatever SetTime, AdvanceTime and SleepMs made it,
    // starting from 1000.
    return mode_ == ClockMode::Manual ? manualMs_.load() : MonotonicMs();
}

uint32_t HeadlessPlatform::TickCount() { return TimeMs(); }

void HeadlessPlatform::SleepMs(uint32_t ms) {
    // Counted in both modes, so pacing tests see the requested total even when the real clock
    // sleeps.
    sleptMs_ += ms;
    if (mode_ == ClockMode::Manual) {
        manualMs_ += ms;
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

std::unique_ptr<AudioDevice> HeadlessPlatform::OpenAudioDevice() {
    return OpenRecordingAudioDevice(audio_);
}

std::unique_ptr<MusicStreamDevice> HeadlessPlatform::OpenMusicDevice() {
    return OpenRecordingMusicDevice(audio_);
}

bool HeadlessPlatform::CreateMainWindow(const WindowSettings& settings, std::string& error) {
    // A failure armed by FailNextWindow is reported once and then cleared, so the following
    // attempt succeeds; the window state is left untouched.
    if (!windowFailure_.empty()) {
        error = windowFailure_;
        windowFailure_.clear();
        return false;
    }
    windowSettings_ = settings;
    windowCreated_ = true;
    ++windowCreateCount_;
    return true;
}

// Showing a window that was never created (or was destroyed) leaves it hidden.
void HeadlessPlatform::ShowMainWindow() { windowShown_ = windowCreated_; }
void HeadlessPlatform::HideMainWindow() { windowShown_ = false; }

void HeadlessPlatform::DestroyMainWindow() {
    windowCreated_ = false;
    windowShown_ = false;
}

void HeadlessPlatform::GetFullScreenClientSize(int& width, int& height) {
    width = fullW_;
    height = fullH_;
}

void HeadlessPlatform::SetWindowIcon(const uint32_t* pixels, int width, int) {
    // Only the width is kept; a null pixel pointer records 0.
    iconWidth_ = pixels ? width : 0;
}

std::unique_ptr<Display> HeadlessPlatform::CreateDisplay() {
    // A factory's displays ignore the refresh rate and output size set on this platform.
    if (displayFactory_) return displayFactory_();
    auto display = std::make_unique<HeadlessDisplay>(refreshRate_);
    display->SetOutputSize(outputW_, outputH_);
    return display;
}

void HeadlessPlatform::PumpMessages(std::vector<WindowMessage>& out) {
    std::lock_guard<std::mutex> guard(inputMutex_);
    // Appends in queue order and empties the queue, so each record is delivered once.
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

bool HeadlessPlatform::GetCursorPosition(int& x, int& y) {
    std::lock_guard<std::mutex> guard(inputMutex_);
    x = cursorX_;
    y = cursorY_;
    return true;
}

void HeadlessPlatform::SetCursorPosition(int x, int y) {
    std::lock_guard<std::mutex> guard(inputMutex_);
    cursorX_ = x;
    cursorY_ = y;
}

bool HeadlessPlatform::CursorInClientArea() {
    std::lock_guard<std::mutex> guard(inputMutex_);
    return cursorInside_;
}

void HeadlessPlatform::QueueMessage(WindowMessage message) {
    std::lock_guard<std::mutex> guard(inputMutex_);
    // The id is set even while no window exists, although MainWindowId then reports 0.
    message.window = kWindowId;
    queue_.push_back(message);
}

void HeadlessPlatform::QueueKeyDown(uint32_t virtualKey, bool altHeld) {
    // Alt held sets bit 29 of lParam, the context flag of the classic key record.
    QueueMessage({0, altHeld ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, altHeld ? 1u << 29 : 0u, 0, 0, 0});
}

void HeadlessPlatform::QueueKeyUp(uint32_t virtualKey, bool altHeld) {
    // 0xC0000000 sets bits 30 and 31: the key was down and is now released.
    QueueMessage({0, altHeld ? WM_SYSKEYUP : WM_KEYUP, virtualKey, 0xC0000000u, 0, 0, 0});
}

void HeadlessPlatform::QueueChar(uint8_t c) { QueueMessage({0, WM_CHAR, c, 0, 0, 0, 0}); }

void HeadlessPlatform::QueueMouseMove(int x, int y) {
    SetCursorPosition(x, y);
    QueueMessage({0, WM_MOUSEMOVE, buttons_.load(), MakePointParam(x, y), 0, x, y});
}

void HeadlessPlatform::QueueMouseDown(uint32_t button, int x, int y, bool doubleClick) {
    SetCursorPosition(x, y);
    // The flag is set before the record is built, so a down record's wParam already includes the
    // pressed button.
    buttons_ |= button;
    uint32_t code = WM_LBUTTONDOWN;
    // Any button other than right or middle is reported as left; with doubleClick, left gives
    // 0x0201 + 2 = WM_LBUTTONDBLCLK.
    if (button == MK_RBUTTON) code = WM_RBUTTONDOWN;
    if (button == MK_MBUTTON) code = WM_MBUTTONDOWN;
    if (doubleClick) code += 2;   // the double-click code follows down and up
    QueueMessage({0, code, buttons_.load(), MakePointParam(x, y), 0, x, y});
}

void HeadlessPlatform::QueueMouseUp(uint32_t button, int x, int y) {
    SetCursorPosition(x, y);
    // Cleared first, so the up record no longer lists the released button.
    buttons_ &= ~button;
    uint32_t code = WM_LBUTTONUP;
    if (button == MK_RBUTTON) code = WM_RBUTTONUP;
    if (button == MK_MBUTTON) code = WM_MBUTTONUP;
    QueueMessage({0, code, buttons_.load(), MakePointParam(x, y), 0, x, y});
}

void HeadlessPlatform::QueueWheel(int delta, int x, int y) {
    // The delta goes in the high word and the held buttons in the low word; for example, -120
    // becomes 0xFF88 in the high word.
    QueueMessage({0, WM_MOUSEWHEEL, MakeWheelParam(delta, buttons_.load()), MakePointParam(x, y), 0, x, y});
}

void HeadlessPlatform::QueueClose() { QueueMessage({0, WM_CLOSE, 0, 0, 0, 0, 0}); }

void HeadlessPlatform::QueueSize(uint32_t sizeKind) {
    // The packed size is always 800 x 600, whatever the kind.
    QueueMessage({0, WM_SIZE, sizeKind, MakePointParam(800, 600), 0, 0, 0});
}

void HeadlessPlatform::QueueActivate(bool active) {
    foreground_ = active;
    QueueMessage({0, WM_ACTIVATEAPP, active ? 1u : 0u, 0, 0, 0, 0});
}

void HeadlessPlatform::QueueControllerButton(uint32_t key, bool down) {
    // A press carries a repeat count of 1; a release carries 0xC0000001, which adds the
    // released-transition bits.
    QueueMessage({0, down ? WM_KEYDOWN : WM_KEYUP, key, down ? 1u : 0xC0000001u, 0, 0, 0});
}

void HeadlessPlatform::QueueControllerChange(bool connected) {
    QueueMessage({0, WM_DEVICECHANGE, connected ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE, 0, 0, 0, 0});
}

size_t HeadlessPlatform::PendingMessages() const {
    std::lock_guard<std::mutex> guard(inputMutex_);
    return queue_.size();
}

void HeadlessPlatform::ShowMessageBox(const std::string& title, const std::string& text) {
    // The standard error write happens before the lock is taken, so it is not serialised with the
    // record.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::lock_guard<std::mutex> guard(inputMutex_);
    messageBoxes_.push_back(title + ": " + text);
}

bool HeadlessPlatform::OpenUrlFile(const std::string& path) {
    std::string url;
    // A missing file, a file without a URL or a URL that is not openable returns false and records
    // nothing.
    if (!ReadInternetShortcut(path, url) || !IsOpenableUrl(url)) return false;
    std::lock_guard<std::mutex> guard(inputMutex_);
    openedUrls_.push_back(url);
    return true;
}

std::vector<std::string> HeadlessPlatform::MessageBoxes() const {
    std::lock_guard<std::mutex> guard(inputMutex_);
    // Returns a copy taken under the lock, so the caller can read it while input is still being
    // queued.
    return messageBoxes_;
}

std::vector<std::string> HeadlessPlatform::OpenedUrls() const {
    std::lock_guard<std::mutex> guard(inputMutex_);
    return openedUrls_;
}

std::vector<FindEntry> Platform::FindFiles(const std::string& pattern) {
    return ListMatchingFiles(pattern);
}

namespace {
Platform* gPlatform = nullptr;
}

Platform& GetPlatform() {
    if (gPlatform) return *gPlatform;
    // Built on first use when no platform is set; SetPlatform(nullptr) brings this fallback back.
    static HeadlessPlatform fallback(HeadlessPlatform::ClockMode::Real);
    return fallback;
}

void SetPlatform(Platform* platform) { gPlatform = platform; }

}  // namespace Orvane
