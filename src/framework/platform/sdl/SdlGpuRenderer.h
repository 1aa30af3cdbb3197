// The renderer that draws on the graphics card: the frame is a target texture at the real size
// that the canvas draws into (it keeps its pixels between frames, so only what changed is drawn
// again), every picture is a texture of the store, and presenting copies the frame pixel for
// pixel into the window's letterbox with the software cursor over it. Made over an SDL renderer
// that the display owns, when that renderer is accelerated and can do what the frame needs.
#pragma once

#include "framework/platform/sdl/SdlGpuCanvas.h"
#include "framework/platform/sdl/SdlTextureStore.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace Orvane {

class MemoryImage;

class SdlGpuRenderer {
public:
    // The renderer for renderer, or none with the reason (not accelerated, no target
    // textures, no composed blend modes).
    static std::unique_ptr<SdlGpuRenderer> Create(SDL_Renderer* renderer, std::string& reason);
    ~SdlGpuRenderer();
    SdlGpuRenderer(const SdlGpuRenderer&) = delete;
    SdlGpuRenderer& operator=(const SdlGpuRenderer&) = delete;

    // "opengl (llvmpipe (LLVM 15.0.6, 256 bits))": SDL's renderer and the driver under it.
    const std::string& Description() const { return description_; }

    // A new frame of width x height pixels at density, cleared to opaque black; false (with
    // the reason) when the target texture cannot be made.
    bool MakeTarget(int width, int height, float density, std::string& error);
    bool HasTarget() const { return target_ != nullptr; }
    SdlGpuCanvas& Canvas() { return *canvas_; }
    SdlTextureStore& Store() { return *store_; }

    // Before a frame: textures for the pictures handed over.
    void BeginFrame() { store_->BeginFrame(); }
    // The renderer lost its textures: every picture's texture and the frame are made again
    // (the frame cleared; the caller draws it anew).
    void RestoreAfterDeviceReset();
    // Target textures lost their pixels: the frame is cleared (the caller draws it anew).
    void ClearTarget();

    // Shows the frame in the window: box is where it goes (pixel for pixel when it has the
    // frame's size), cursor an optional picture over it at cursorDest.
    bool Present(const SDL_Rect& box, const MemoryImage* cursor, const SDL_FRect& cursorDest);
    // The frame's pixels, opaque.
    bool ReadFrame(MemoryImage& out);

private:
    explicit SdlGpuRenderer(SDL_Renderer* renderer);
    void ClearTargetPixels();

    SDL_Renderer* renderer_;
    std::unique_ptr<SdlTextureStore> store_;
    std::unique_ptr<SdlGpuCanvas> canvas_;
    SDL_Texture* target_ = nullptr;
    int targetW_ = 0;
    int targetH_ = 0;
    float density_ = 1.0f;
    std::string description_;
};

}  // namespace Orvane
