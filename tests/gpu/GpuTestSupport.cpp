/*
 * Probes once per process whether SDL can open its video system, a hidden window and an
 * accelerated renderer that supports target textures, and keeps the answer and the failure reason
 * in function statics. HiddenWindow owns one hidden SDL window and destroys it with the object.
 */
#include "GpuTestSupport.h"

namespace GpuTesting {

bool GpuAvailable(std::string& reason) {
    static int state = -1;   // -1 not asked yet, 0 none, 1 available
    static std::string why;
    if (state < 0) {
        // State becomes "none" before probing, so a failure at any step is cached and later calls
        // do not probe again.
        state = 0;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = std::string("no video system: ") + SDL_GetError();
        } else {
            SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
            SDL_Renderer* renderer =
                window ? SDL_CreateRenderer(window, -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                       : nullptr;
            if (renderer) {
                state = 1;
                // Only the outcome is kept: the probe renderer is destroyed before its window.
                SDL_DestroyRenderer(renderer);
            } else {
                why = SDL_GetError();
            }
            if (window) SDL_DestroyWindow(window);
        }
    }
    reason = why;
    return state == 1;
}

HiddenWindow::HiddenWindow(int width, int height) {
    window_ = SDL_CreateWindow("Nookvale test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
}

HiddenWindow::~HiddenWindow() {
    if (window_) SDL_DestroyWindow(window_);
}

}  // namespace GpuTesting
