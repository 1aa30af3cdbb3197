// Display: the presentation end of drawing. It owns the frame the widgets draw into and shows
// it in the main window once per drawn frame. In software the frame is the screen image (a
// picture of the whole logical screen); the SDL back-end uploads it to a streaming texture and
// the headless back-end keeps what was presented for tests to read. A back-end that draws on
// the graphics card gives the widgets its own drawing surface instead (DrawTarget), keeps a
// texture of every picture and reads its frame back only when asked (ReadFrame).
//
// Logical and real size: the game places everything on the logical screen (800 x 600); the
// screen image has the real size, the largest area of the logical screen's shape that fits
// the window's output (letterboxed), and its density is the real scale. Drawing contexts on
// it scale logical units by that density, so the frame is drawn at the real size and shown
// pixel for pixel.
#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace Orvane {

class Image;
class MemoryImage;

// Where the logical screen lies inside an output of the given size: scaled with its aspect
// kept and centred (letterbox).
struct LetterboxRect {
    int x = 0, y = 0, width = 0, height = 0;
};
LetterboxRect FitLetterbox(int windowW, int windowH, int logicalW, int logicalH);

// The real size of the screen image for an output: the letterbox's size with the scale of its
// width (the height follows from it, so the image keeps the logical shape within a pixel).
struct RealSize {
    int width = 0, height = 0;
    float scale = 1.0f;
};
RealSize FitRealSize(int outputW, int outputH, int logicalW, int logicalH);

class Display {
public:
    // Results of Init. The two "unavailable" results ask the caller to try the other mode.
    enum class Result { Ok = 0, UnusableColorDepth, ModeUnavailable, ModeNotSupported, Failed };

    Display();
    virtual ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // (Re)initialises for the main window as it is now: a screen image of width x height,
    // windowed or full screen. Images drawn before survive; the screen image is cleared.
    virtual Result Init(int width, int height, bool windowed, std::string& error) = 0;

    // Shows the screen image. False when the frame could not be shown. imageChanged false
    // says the image holds the same pixels as at the last present (an idle frame): the
    // back-end may show its copy without taking the pixels again.
    virtual bool Present(bool imageChanged = true) = 0;

    // The software screen image; none before the first successful Init, and none while the
    // frame is drawn by the graphics card.
    MemoryImage* ScreenImage() { return screen_.get(); }
    // What the widgets draw into: the screen image, or the graphics card's drawing surface.
    virtual Image* DrawTarget();
    // The pixels of the frame drawn so far (opaque 0xAARRGGBB at the real size), for tests,
    // tools and screenshots; false when there is no frame.
    virtual bool ReadFrame(MemoryImage& out);
    int LogicalWidth() const { return logicalW_; }
    int LogicalHeight() const { return logicalH_; }
    // The real scale: frame pixels per logical unit (1 before Init).
    float RealScale() const { return real_.scale; }
    // The frame's real size in pixels (0 x 0 before Init).
    int RealWidth() const { return real_.width; }
    int RealHeight() const { return real_.height; }

    // Makes the frame ready to be drawn: fitted to the output as it is now (after the window
    // was resized or switched to full screen), with whatever the renderer lost restored and
    // the pictures handed over since the last frame taken in. True when the frame was made
    // anew: the caller draws everything again into DrawTarget(). Holds the display's lock.
    bool PrepareFrame();

    // A picture just loaded (on any thread) that will be drawn: a back-end that keeps
    // pictures on the graphics card makes its copy before the next frame.
    virtual void CommitImage(const MemoryImage& image) { (void)image; }
    // What draws the frames, for the log: "software", or the renderer and its driver.
    virtual std::string RendererDescription() const { return "software"; }
    // Why the last Init drew in software although hardware acceleration was asked for; empty
    // when it was not asked for or is in use. Taking it clears it.
    std::string TakeFallbackReason();

    virtual int RefreshRate() const { return refreshRate_; }
    int MillisecondsPerFrame() const { return refreshRate_ > 0 ? 1000 / refreshRate_ : 16; }
    // True while the picture really covers the monitor with presentation locked to its
    // refresh (the frame loop's vertical-sync mode relies on it).
    virtual bool IsPhysicallyFullScreen() const { return false; }

    // "Hardware acceleration": selects the renderer's 3D-mode behaviour (linear filtering,
    // rotation, the denser particle effects) and, where the back-end has one, the renderer
    // that draws on the graphics card. A back-end that cannot bring it up turns it off again
    // in Init and says why (TakeFallbackReason).
    void Set3D(bool on) { is3D_ = on; }
    bool Is3D() const { return is3D_; }

    // The software cursor: an image drawn over the screen at the cursor position.
    void SetCursorImage(std::shared_ptr<const MemoryImage> image, int hotX, int hotY);
    void SetCursorVisible(bool visible);
    void SetCursorPosition(int x, int y);

    // The display's one lock: held while display images are created, committed or deleted,
    // while shared images are cleaned up and while the software cursor changes.
    std::recursive_mutex& Lock() { return lock_; }

protected:
    // Makes a fresh frame for the logical size at the output's real size (cleared to opaque
    // black): sets the size and calls MakeFrame.
    void MakeScreenImage(int width, int height);
    // Makes the frame at the real size: the software screen image here; a back-end with its
    // own drawing surface makes that instead (and may drop the screen image).
    virtual void MakeFrame(const RealSize& real);
    void DropScreenImage();
    // Before a frame is drawn: what the renderer lost is restored and pictures handed over
    // are taken in. True when the frame's pixels were lost (it must be drawn anew).
    virtual bool RecoverFrame() { return false; }
    void SetFallbackReason(std::string reason);
    // The size of the output the screen image is shown in, in pixels; 0 x 0 when unknown
    // (the screen image then keeps the logical size).
    virtual void OutputSize(int& width, int& height) const {
        width = 0;
        height = 0;
    }

    struct SoftwareCursor {
        std::shared_ptr<const MemoryImage> image;
        int hotX = 0, hotY = 0;
        int x = 0, y = 0;
        bool visible = false;
    };
    SoftwareCursor CursorSnapshot();

    int refreshRate_ = 60;

private:
    RealSize RealSizeNow() const;

    std::unique_ptr<MemoryImage> screen_;
    int logicalW_ = 0;
    int logicalH_ = 0;
    RealSize real_;
    bool is3D_ = false;
    std::string fallbackReason_;
    std::recursive_mutex lock_;
    SoftwareCursor cursor_;
};

}  // namespace Orvane
