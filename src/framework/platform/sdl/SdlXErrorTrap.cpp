/*
 * Swaps Xlib's error handler for one that counts into a process-wide atomic while the object
 * lives, then puts the previous handler back after a final flush. Off X11, or when the window's
 * system info cannot be read, display_ stays null, every member does nothing and Errors is 0.
 */
#include "framework/platform/sdl/SdlXErrorTrap.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include <atomic>

namespace Orvane {

namespace {

std::atomic<int> trappedErrors{0};

#if defined(SDL_VIDEO_DRIVER_X11)
int CountError(::Display*, XErrorEvent*) {
    ++trappedErrors;
    return 0;
}
#endif

}  // namespace

SdlXErrorTrap::SdlXErrorTrap(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    display_ = info.info.x11.display;
    // Flushing before the swap lets errors from earlier requests reach the old handler instead of
    // the count.
    XSync(static_cast<::Display*>(display_), False);
    trappedErrors = 0;
    previous_ = reinterpret_cast<int (*)(void*, void*)>(XSetErrorHandler(&CountError));
#else
    (void)window;
#endif
}

SdlXErrorTrap::~SdlXErrorTrap() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!display_) return;
    Sync();
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous_));
#endif
}

void SdlXErrorTrap::Sync() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (display_) XSync(static_cast<::Display*>(display_), False);
#endif
}

int SdlXErrorTrap::Errors() const { return display_ ? trappedErrors.load() : 0; }

}  // namespace Orvane
