#include "framework/platform/sdl/SdlDisplay.h"

#include "framework/core/Diagnostics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/platform/sdl/SdlGpuRenderer.h"
#include "framework/platform/sdl/SdlPlatform.h"
#include "framework/platform/sdl/SdlXErrorTrap.h"

#include <SDL.h>

#include <cstdlib>

namespace Orvane {

SdlDisplay::SdlDisplay(SdlPlatform& platform)
    : window_([&platform] { return platform.Window(); }) {}

SdlDisplay::SdlDisplay(std::function<SDL_Window*()> window) : window_(std::move(window)) {}

SdlDisplay::~SdlDisplay() {
    if (watching_) SDL_DelEventWatch(&SdlDisplay::WatchEvents, this);
    Release();
}

int SdlDisplay::WatchEvents(void* self, SDL_Event* event) {
    auto* display = static_cast<SdlDisplay*>(self);
    if (event->type == SDL_RENDER_DEVICE_RESET) display->deviceReset_ = true;
    if (event->type == SDL_RENDER_TARGETS_RESET) display->targetsReset_ = true;
    return 0;
}

void SdlDisplay::ReleaseTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureW_ = textureH_ = 0;
    textureFilled_ = false;
}

void SdlDisplay::DropGpu() {
    {
        std::lock_guard<std::mutex> guard(commitMutex_);
        commitStore_ = nullptr;
    }
    gpu_.reset();
}

void SdlDisplay::Release() {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    DropGpu();
    if (cursorTexture_) SDL_DestroyTexture(cursorTexture_);
    ReleaseTexture();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    cursorTexture_ = nullptr;
    cursorSource_ = nullptr;
    renderer_ = nullptr;
    rendererWindow_ = nullptr;
}

bool SdlDisplay::CreateRenderer(SDL_Window* window, std::string& error) {
    acceleratedError_.clear();
    // A missing or broken OpenGL driver answers with X errors, which would end the game; the
    // window made anew for the software renderer afterwards still meets them.
    SdlXErrorTrap trap(window);
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    trap.Sync();
    const int xErrors = trap.Errors();
    if (renderer_ && xErrors > 0) {
        // Made, but on a connection that just reported errors: not to be trusted.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        acceleratedError_ = SDL_GetError();
        if (xErrors > 0) {
            acceleratedError_ += " (the OpenGL driver answered with " + std::to_string(xErrors) +
                                 " X error" + (xErrors == 1 ? ")" : "s)");
        }
        // The software path only needs something that shows a texture.
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    rendererWindow_ = window;
    return true;
}

Display::Result SdlDisplay::Init(int width, int height, bool windowed, std::string& error) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    SDL_Window* window = window_();
    if (!window) {
        error = "no main window";
        return Result::Failed;
    }
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "invalid screen size";
        return Result::Failed;
    }
    if (!watching_) {
        SDL_AddEventWatch(&SdlDisplay::WatchEvents, this);
        watching_ = true;
    }
    // A renderer belongs to its window: a new window needs a new renderer (and textures).
    if (renderer_ && rendererWindow_ != window) Release();
    if (!renderer_ && !CreateRenderer(window, error)) return Result::Failed;

    textureFilled_ = false;   // the frame is cleared below
    width_ = width;
    height_ = height;
    windowed_ = windowed;

    // Full screen, presents wait for the display's refresh; in a window the loop paces itself.
    SDL_RenderSetVSync(renderer_, windowed ? 0 : 1);
    scaleNearest_ = -1;   // chosen by the first present for the size it shows
    SDL_RendererInfo info;
    const bool vsync = SDL_GetRendererInfo(renderer_, &info) == 0 &&
                       (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    physicallyFullScreen_ = !windowed && vsync;

    SDL_DisplayMode mode;
    const int displayIndex = SDL_GetWindowDisplayIndex(window);
    refreshRate_ = 60;
    if (displayIndex >= 0 && SDL_GetDesktopDisplayMode(displayIndex, &mode) == 0 &&
        mode.refresh_rate > 0) {
        refreshRate_ = mode.refresh_rate;
    }

    ChooseRenderer();
    deviceReset_ = false;
    targetsReset_ = false;
    MakeScreenImage(width, height);
    if (gpu_ && !gpu_->HasTarget()) {
        // MakeFrame could not make the frame's texture: the frame is drawn in software.
        DropGpu();
        Set3D(false);
        MakeScreenImage(width, height);
    }
    if (!gpu_ && !MatchTexture()) {
        error = SDL_GetError();
        return Result::Failed;
    }
    return Result::Ok;
}

void SdlDisplay::ChooseRenderer() {
    if (!Is3D()) {
        DropGpu();
        return;
    }
    if (gpu_) return;
    std::string reason;
    if (!acceleratedError_.empty()) {
        reason = "no accelerated renderer: " + acceleratedError_;
    } else {
        gpu_ = SdlGpuRenderer::Create(renderer_, reason);
    }
    if (gpu_) {
        ReleaseTexture();   // the software frame's texture is not needed meanwhile
        std::lock_guard<std::mutex> guard(commitMutex_);
        commitStore_ = &gpu_->Store();
        return;
    }
    Set3D(false);
    SetFallbackReason(reason);
}

void SdlDisplay::MakeFrame(const RealSize& real) {
    if (!gpu_) {
        Display::MakeFrame(real);
        return;
    }
    DropScreenImage();
    std::string error;
    if (!gpu_->MakeTarget(real.width, real.height, real.scale, error)) {
        SetFallbackReason("the frame's texture (" + std::to_string(real.width) + " x " +
                          std::to_string(real.height) + ") could not be made: " + error);
    }
}

bool SdlDisplay::RecoverFrame() {
    if (gpu_ && !gpu_->HasTarget()) {
        // The frame's texture could not be made (at a new size, or after a reset): the frame
        // is drawn in software from here on.
        DropGpu();
        Set3D(false);
        MakeScreenImage(width_, height_);
        MatchTexture();
        return true;
    }
    if (!gpu_) {
        // The software frame lives in memory: only the textures it is shown through are made
        // again (after a device reset) or filled again.
        const bool targetsLost = targetsReset_.exchange(false);
        if (deviceReset_.exchange(false)) {
            ReleaseTexture();
            if (cursorTexture_) SDL_DestroyTexture(cursorTexture_);
            cursorTexture_ = nullptr;
            cursorSource_ = nullptr;
            MatchTexture();
        } else if (targetsLost) {
            textureFilled_ = false;
        }
        return false;
    }
    bool lost = false;
    if (deviceReset_.exchange(false)) {
        targetsReset_ = false;
        gpu_->RestoreAfterDeviceReset();
        Diagnose("Renderer reset: " + std::to_string(gpu_->Store().LiveTextures()) +
                 " textures made again");
        lost = true;
    } else if (targetsReset_.exchange(false)) {
        gpu_->ClearTarget();
        lost = true;
    }
    gpu_->BeginFrame();
    return lost;
}

Image* SdlDisplay::DrawTarget() {
    if (gpu_) return &gpu_->Canvas();
    return Display::DrawTarget();
}

bool SdlDisplay::ReadFrame(MemoryImage& out) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (gpu_) return gpu_->ReadFrame(out);
    return Display::ReadFrame(out);
}

void SdlDisplay::CommitImage(const MemoryImage& image) {
    std::lock_guard<std::mutex> guard(commitMutex_);
    if (commitStore_) commitStore_->Commit(image);
}

std::string SdlDisplay::RendererDescription() const {
    if (gpu_) return gpu_->Description();
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
        std::string(info.name) != "software")
        return std::string("software (shown through ") + info.name + ")";
    return "software";
}

void SdlDisplay::OutputSize(int& width, int& height) const {
    width = height = 0;
    // The window's own pixels: the renderer's output size would be the frame's texture while
    // the GPU renderer draws into it.
    if (renderer_ && rendererWindow_) SDL_GetWindowSizeInPixels(rendererWindow_, &width, &height);
}

bool SdlDisplay::MatchTexture() {
    const MemoryImage* screen = ScreenImage();
    if (!screen) return false;
    if (texture_ && textureW_ == screen->GetWidth() && textureH_ == screen->GetHeight()) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    textureW_ = screen->GetWidth();
    textureH_ = screen->GetHeight();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 textureW_, textureH_);
    if (!texture_) return false;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    textureFilled_ = false;
    scaleNearest_ = -1;
    return true;
}

void SdlDisplay::FrameBox(int outW, int outH, int frameW, int frameH, int& x, int& y, int& w,
                          int& h) const {
    const LetterboxRect box = FitLetterbox(outW, outH, width_, height_);
    x = box.x;
    y = box.y;
    w = box.width;
    h = box.height;
    // The frame drawn for this output is copied pixel for pixel, centred; only a frame drawn
    // for another size (the window was just resized) is scaled, and filtered then.
    if (box.width == frameW && std::abs(box.height - frameH) <= 1) {
        x = (outW - frameW) / 2;
        y = (outH - frameH) / 2;
        w = frameW;
        h = frameH;
    }
}

bool SdlDisplay::Present(bool imageChanged) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (!renderer_) return false;
    int outW = 0, outH = 0;
    OutputSize(outW, outH);
    if (outW <= 0 || outH <= 0) return false;

    if (gpu_) {
        int x, y, w, h;
        FrameBox(outW, outH, RealWidth(), RealHeight(), x, y, w, h);
        const SoftwareCursor cursor = CursorSnapshot();
        const MemoryImage* cursorImage = nullptr;
        SDL_FRect cursorDest{0, 0, 0, 0};
        if (cursor.visible && cursor.image && width_ > 0 && height_ > 0) {
            cursorImage = cursor.image.get();
            const float kx = static_cast<float>(w) / width_, ky = static_cast<float>(h) / height_;
            cursorDest = SDL_FRect{x + (cursor.x - cursor.hotX) * kx, y + (cursor.y - cursor.hotY) * ky,
                                   cursorImage->LogicalWidth() * kx, cursorImage->LogicalHeight() * ky};
        }
        return gpu_->Present(SDL_Rect{x, y, w, h}, cursorImage, cursorDest);
    }

    MemoryImage* screen = ScreenImage();
    if (!screen || !MatchTexture()) return false;
    // One upload per changed frame; an idle frame shows the texture as it is.
    if (imageChanged || !textureFilled_) {
        if (SDL_UpdateTexture(texture_, nullptr, screen->GetBits(), textureW_ * 4) != 0) return false;
        textureFilled_ = true;
    }
    int x, y, w, h;
    FrameBox(outW, outH, textureW_, textureH_, x, y, w, h);
    const int nearest = w % textureW_ == 0 && h % textureH_ == 0 ? 1 : 0;
    if (nearest != scaleNearest_) {
        SDL_SetTextureScaleMode(texture_, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        scaleNearest_ = nearest;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dest{x, y, w, h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    DrawSoftwareCursor(x, y, w, h);
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlDisplay::DrawSoftwareCursor(int boxX, int boxY, int boxW, int boxH) {
    const SoftwareCursor cursor = CursorSnapshot();
    if (!cursor.visible || !cursor.image || width_ <= 0 || height_ <= 0) return;
    const MemoryImage& image = *cursor.image;
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0) return;
    if (cursorSource_ != &image || !cursorTexture_) {
        if (cursorTexture_) SDL_DestroyTexture(cursorTexture_);
        cursorTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, image.GetWidth(),
                                           image.GetHeight());
        if (!cursorTexture_) return;
        SDL_UpdateTexture(cursorTexture_, nullptr, image.GetBits(), image.GetWidth() * 4);
        SDL_SetTextureBlendMode(cursorTexture_, SDL_BLENDMODE_BLEND);
        cursorSource_ = &image;
    }
    const SDL_Rect dest{boxX + (cursor.x - cursor.hotX) * boxW / width_,
                        boxY + (cursor.y - cursor.hotY) * boxH / height_,
                        image.LogicalWidth() * boxW / width_, image.LogicalHeight() * boxH / height_};
    SDL_RenderCopy(renderer_, cursorTexture_, nullptr, &dest);
}

}  // namespace Orvane
