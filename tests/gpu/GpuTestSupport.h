// The GPU tests run on an X server (the test command starts a virtual one) with Mesa's OpenGL:
// an SDL video system, hidden windows, and an accelerated renderer over them. Where none can
// be made the tests skip with one line that says why.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace GpuTesting {

// Whether an accelerated renderer can be made here; the reason when not (asked once).
bool GpuAvailable(std::string& reason);

// A hidden window of a size, destroyed with the object.
class HiddenWindow {
public:
    HiddenWindow(int width, int height);
    ~HiddenWindow();
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;
    SDL_Window* Get() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
};

}  // namespace GpuTesting

// Skips the test, with the reason, where no accelerated renderer can be made.
#define SKIP_WITHOUT_GPU()                                                   \
    do {                                                                     \
        std::string gpuReason;                                               \
        if (!GpuTesting::GpuAvailable(gpuReason))                            \
            GTEST_SKIP() << "no accelerated renderer here: " << gpuReason;   \
    } while (0)
