/*
 * Fits the logical screen into the output and keeps the software frame at that fitted size.
 * MakeScreenImage stores the logical size, fits the back-end's OutputSize through FitRealSize and
 * FitLetterbox, and has MakeFrame build the image. PrepareFrame refits before each frame and
 * remakes the image when the real size has moved. The recursive lock lets PrepareFrame call
 * MakeScreenImage while already holding it.
 */
#include "framework/display/Display.h"

#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdint>

namespace Orvane {

namespace {
// The largest screen image side the display makes (a larger output is letterboxed further).
constexpr int kMaxRealSide = 8192;
}  // namespace

LetterboxRect FitLetterbox(int windowW, int windowH, int logicalW, int logicalH) {
    LetterboxRect r;
    if (windowW <= 0 || windowH <= 0 || logicalW <= 0 || logicalH <= 0) return r;
    // Integer arithmetic: the wider side gets the bars.
    if (static_cast<int64_t>(windowW) * logicalH > static_cast<int64_t>(windowH) * logicalW) {
        r.height = windowH;
        // For example, a 1920 x 1080 window with a logical 800 x 600 screen gives 1,152,000 >
        // 864,000, so the height is 1080, the width is 1080 * 800 / 600 = 1440, x is 240 and y is
        // 0.
        r.width = static_cast<int>(static_cast<int64_t>(windowH) * logicalW / logicalH);
    } else {
        r.width = windowW;
        r.height = static_cast<int>(static_cast<int64_t>(windowW) * logicalH / logicalW);
    }
    r.x = (windowW - r.width) / 2;
    r.y = (windowH - r.height) / 2;
    return r;
}

RealSize FitRealSize(int outputW, int outputH, int logicalW, int logicalH) {
    RealSize real;
    if (logicalW <= 0 || logicalH <= 0) return real;
    real.width = logicalW;
    real.height = logicalH;
    // Each output side is capped at kMaxRealSide first. An output of zero gives an empty box, so
    // the logical size is kept at scale 1.
    const LetterboxRect box = FitLetterbox(std::min(outputW, kMaxRealSide),
                                           std::min(outputH, kMaxRealSide), logicalW, logicalH);
    if (box.width <= 0 || box.height <= 0) return real;
    real.scale = static_cast<float>(box.width) / static_cast<float>(logicalW);
    real.width = box.width;
    // The height follows the width's scale, rounded, but never exceeds the box or drops below one.
    // For a 1440 x 1080 box the scale is 1.8, and 600 * 1.8 + 0.5 truncates to 1080.
    real.height = std::max(1, std::min(box.height, static_cast<int>(logicalH * real.scale + 0.5f)));
    return real;
}

Display::Display() = default;
Display::~Display() = default;

Image* Display::DrawTarget() { return screen_.get(); }

bool Display::ReadFrame(MemoryImage& out) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!screen_ || screen_->GetWidth() <= 0) return false;
    out = *screen_;
    return true;
}

std::string Display::TakeFallbackReason() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    std::string reason;
    reason.swap(fallbackReason_);
    return reason;
}

void Display::SetFallbackReason(std::string reason) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    fallbackReason_ = std::move(reason);
}

RealSize Display::RealSizeNow() const {
    int outW = 0, outH = 0;
    OutputSize(outW, outH);
    // An unknown output (0 x 0) is replaced by the logical size, so the frame keeps scale 1.
    return FitRealSize(outW > 0 ? outW : logicalW_, outH > 0 ? outH : logicalH_, logicalW_,
                       logicalH_);
}

void Display::MakeScreenImage(int width, int height) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    logicalW_ = width;
    logicalH_ = height;
    real_ = RealSizeNow();
    MakeFrame(real_);
}

void Display::MakeFrame(const RealSize& real) {
    if (!screen_) screen_ = std::make_unique<MemoryImage>();
    // The pixels are reallocated only when the size changes; the density is set and the image
    // cleared every time.
    if (screen_->GetWidth() != real.width || screen_->GetHeight() != real.height) {
        screen_->Create(real.width, real.height);
    }
    screen_->SetDensity(real.scale);
    screen_->Clear(0xFF000000u);
}

void Display::DropScreenImage() { screen_.reset(); }

bool Display::PrepareFrame() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!DrawTarget() || logicalW_ <= 0 || logicalH_ <= 0) return false;
    const RealSize real = RealSizeNow();
    // A changed real size remakes the frame and answers true whatever RecoverFrame says, since the
    // new image is blank.
    if (real.width != real_.width || real.height != real_.height) {
        MakeScreenImage(logicalW_, logicalH_);
        RecoverFrame();
        return true;
    }
    return RecoverFrame();
}

void Display::SetCursorImage(std::shared_ptr<const MemoryImage> image, int hotX, int hotY) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    cursor_.image = std::move(image);
    cursor_.hotX = hotX;
    cursor_.hotY = hotY;
}

void Display::SetCursorVisible(bool visible) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    cursor_.visible = visible;
}

void Display::SetCursorPosition(int x, int y) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    cursor_.x = x;
    cursor_.y = y;
}

Display::SoftwareCursor Display::CursorSnapshot() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return cursor_;
}

}  // namespace Orvane
