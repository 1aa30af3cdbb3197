// The SDL display. It draws the frame one of two ways, chosen by hardware acceleration:
//   software: the screen image, drawn at the real size of the window's letterbox by the
//     software blitters, uploaded to a streaming texture once per presented frame and copied
//     into the window pixel for pixel (scaled only for the frame between a resize and the next
//     drawing);
//   graphics card: the GPU renderer's target texture, drawn by SDL's accelerated renderer from
//     a texture of every picture, and copied into the window the same way.
// When the accelerated renderer cannot be made or cannot do what the frame needs, Init draws
// in software, turns hardware acceleration off and says why. Render-device and render-target
// resets (SDL's events) restore every texture and have the frame drawn anew.
#pragma once

#include "framework/display/Display.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace Orvane {

class SdlGpuRenderer;
class SdlPlatform;
class SdlTextureStore;

class SdlDisplay : public Display {
public:
    // A display for the platform's main window.
    explicit SdlDisplay(SdlPlatform& platform);
    // A display for whatever window source gives (a test's own window).
    explicit SdlDisplay(std::function<SDL_Window*()> window);
    ~SdlDisplay() override;

    Result Init(int width, int height, bool windowed, std::string& error) override;
    bool Present(bool imageChanged = true) override;
    bool IsPhysicallyFullScreen() const override { return physicallyFullScreen_; }

    Image* DrawTarget() override;
    bool ReadFrame(MemoryImage& out) override;
    void CommitImage(const MemoryImage& image) override;
    std::string RendererDescription() const override;

    // The GPU renderer while it draws the frame (for tests and benchmarks); none in software.
    SdlGpuRenderer* Gpu() { return gpu_.get(); }

protected:
    void OutputSize(int& width, int& height) const override;
    void MakeFrame(const RealSize& real) override;
    bool RecoverFrame() override;

private:
    // SDL's event watch: notes render resets whichever thread reports them.
    static int WatchEvents(void* self, SDL_Event* event);
    bool CreateRenderer(SDL_Window* window, std::string& error);
    // Brings the GPU renderer up, or leaves it down with hardware acceleration off and the
    // reason kept for the application's log.
    void ChooseRenderer();
    // Makes the streaming texture the screen image's size; false when it cannot be made.
    bool MatchTexture();
    // The letterbox the frame is shown in, for an output of outW x outH.
    void FrameBox(int outW, int outH, int frameW, int frameH, int& x, int& y, int& w, int& h) const;
    void DrawSoftwareCursor(int boxX, int boxY, int boxW, int boxH);
    void ReleaseTexture();
    // Drops the GPU renderer (and with it every texture).
    void DropGpu();
    void Release();

    std::function<SDL_Window*()> window_;
    SDL_Window* rendererWindow_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string acceleratedError_;   // why no accelerated renderer could be made, if none
    std::unique_ptr<SdlGpuRenderer> gpu_;
    // The texture store that loaded pictures are handed to. A lock of its own, not the
    // display's: the loading thread hands pictures over while holding the sprite registry's
    // lock, which the main thread takes inside the display's lock while it draws.
    std::mutex commitMutex_;
    SdlTextureStore* commitStore_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* cursorTexture_ = nullptr;
    const void* cursorSource_ = nullptr;
    int width_ = 0;          // the logical screen
    int height_ = 0;
    int textureW_ = 0;       // the texture (the screen image's real size)
    int textureH_ = 0;
    bool windowed_ = true;
    bool physicallyFullScreen_ = false;
    bool textureFilled_ = false;
    int scaleNearest_ = -1;   // the texture's filter: 1 nearest, 0 linear, -1 not chosen yet
    std::atomic<bool> deviceReset_{false};
    std::atomic<bool> targetsReset_{false};
    bool watching_ = false;
};

}  // namespace Orvane
