// Headless display: no window. Presenting copies the screen image, so tests read exactly what
// the last presented frame showed, and counts the presents.
#pragma once

#include "framework/display/Display.h"

#include <cstdint>
#include <vector>

namespace Orvane {

class HeadlessDisplay : public Display {
public:
    explicit HeadlessDisplay(int refreshRate = 60) { refreshRate_ = refreshRate; }

    Result Init(int width, int height, bool windowed, std::string& error) override;
    bool Present(bool imageChanged = true) override;
    bool IsPhysicallyFullScreen() const override { return physicallyFullScreen_; }

protected:
    void OutputSize(int& width, int& height) const override {
        width = outputW_;
        height = outputH_;
    }

public:

    // Test controls.
    void SetRefreshRate(int hz) { refreshRate_ = hz; }
    void SetPhysicallyFullScreen(bool on) { physicallyFullScreen_ = on; }
    // While physically full screen, a present waits for the next refresh of the platform's
    // clock, as a real display locked to its refresh does (on by default).
    void SetSimulateVSync(bool on) { simulateVSync_ = on; }
    // The size of the window's output (0 x 0, the default, is the logical size): the screen
    // image takes the real size that fits it from the next Init or PrepareFrame on.
    void SetOutputSize(int width, int height) {
        outputW_ = width;
        outputH_ = height;
    }
    // The result the next Init reports (Ok by default).
    void FailNextInit(Result result) { nextFailure_ = result; }

    int PresentCount() const { return presentCount_; }
    int InitCount() const { return initCount_; }
    bool Windowed() const { return windowed_; }
    // Pixels (0xAARRGGBB) of the last presented frame, PresentedWidth() to a row; empty
    // before the first present.
    int PresentedWidth() const { return width_; }
    int PresentedHeight() const { return height_; }
    const std::vector<uint32_t>& LastPresented() const { return lastPresented_; }
    uint32_t PresentedPixel(int x, int y) const;

private:
    Result nextFailure_ = Result::Ok;
    bool physicallyFullScreen_ = false;
    bool simulateVSync_ = true;
    bool windowed_ = true;
    int presentCount_ = 0;
    int initCount_ = 0;
    int width_ = 0;
    int height_ = 0;
    int outputW_ = 0;
    int outputH_ = 0;
    std::vector<uint32_t> lastPresented_;
};

}  // namespace Orvane
