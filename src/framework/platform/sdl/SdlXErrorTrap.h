// Keeps X protocol errors from ending the program while a renderer is being made. Xlib's
// default error handler exits the process, and a system whose OpenGL driver is missing or
// broken answers the request for a GL context with such an error: while a trap is alive, the
// errors of the window's X connection are counted instead, so the renderer simply fails to
// come up and the game goes on in software. Does nothing for windows that are not on X11.
#pragma once

struct SDL_Window;

namespace Orvane {

class SdlXErrorTrap {
public:
    explicit SdlXErrorTrap(SDL_Window* window);
    // Waits for the server's answers, so that errors of the requests made meanwhile are
    // counted, and puts the previous handler back.
    ~SdlXErrorTrap();
    SdlXErrorTrap(const SdlXErrorTrap&) = delete;
    SdlXErrorTrap& operator=(const SdlXErrorTrap&) = delete;

    // X errors seen so far (after a Sync, all of them).
    int Errors() const;
    void Sync();

private:
    void* display_ = nullptr;                   // the X connection, when the window is on X11
    int (*previous_)(void*, void*) = nullptr;   // the handler before the trap
};

}  // namespace Orvane
