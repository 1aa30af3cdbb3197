/*
 * A display with no window, for tests. Init can be made to fail once, Present keeps a copy of the
 * screen image's pixels, and PresentedPixel reads that copy back.
 */
#include "framework/display/HeadlessDisplay.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/platform/Platform.h"

namespace Orvane {

Display::Result HeadlessDisplay::Init(int width, int height, bool windowed, std::string& error) {
    ++initCount_;
    // A pending simulated failure is used by one Init and then cleared.
    if (nextFailure_ != Result::Ok) {
        const Result result = nextFailure_;
        nextFailure_ = Result::Ok;
        error = "simulated display failure";
        return result;
    }
    if (width <= 0 || height <= 0) {
        error = "invalid screen size";
        return Result::Failed;
    }
    windowed_ = windowed;
    MakeScreenImage(width, height);
    return Result::Ok;
}

bool HeadlessDisplay::Present(bool imageChanged) {
    if (physicallyFullScreen_ && simulateVSync_ && refreshRate_ > 0) {
        const uint32_t period = static_cast<uint32_t>(1000 / refreshRate_);
        // Simulated vertical sync sleeps to the next multiple of the period. At 60 Hz the period
        // is 16 ms, so at 1005 ms it sleeps 3.
        if (period > 0) GetPlatform().SleepMs(period - GetPlatform().TimeMs() % period);
    }
    std::lock_guard<std::recursive_mutex> guard(Lock());
    const MemoryImage* screen = ScreenImage();
    if (!screen) return false;
    // Pixels are copied only when changed, when nothing is kept yet or when the size differs; idle
    // presents still count.
    if (imageChanged || lastPresented_.empty() || width_ != screen->GetWidth() ||
        height_ != screen->GetHeight()) {
        lastPresented_ = screen->Pixels();
        width_ = screen->GetWidth();
        height_ = screen->GetHeight();
    }
    ++presentCount_;
    return true;
}

uint32_t HeadlessDisplay::PresentedPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_) return 0;
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    // A y past the last row lands beyond the copy and yields 0.
    return index < lastPresented_.size() ? lastPresented_[index] : 0;
}

}  // namespace Orvane
