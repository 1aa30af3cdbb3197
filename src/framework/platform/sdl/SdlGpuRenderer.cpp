/*
 * Wraps an accelerated SDL renderer as the game's GPU frame: Create accepts a renderer only after
 * it checks acceleration, target textures and the composed blend modes. The frame is one target
 * texture, sized by MakeTarget, that the canvas batches quads into. Present copies it into the
 * window's box with the cursor on top. Every method that switches the renderer's target or clip
 * flushes the canvas's pending batch first, then tells the canvas to forget the renderer state it
 * remembered, so the canvas never draws against a clip it did not set.
 */
#include "framework/platform/sdl/SdlGpuRenderer.h"

#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orvane {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;   // GL_RENDERER
using GlGetString = const unsigned char* (*)(unsigned);

// The driver under an OpenGL renderer, as the driver names itself.
std::string GlDriverName(const char* rendererName) {
    // The six-letter prefix admits every renderer whose name starts with "opengl"; an empty result
    // leaves the description as the renderer's name alone.
    if (!rendererName || std::strncmp(rendererName, "opengl", 6) != 0) return "";
    if (!SDL_GL_GetCurrentContext()) return "";
    // The function is looked up at run time through SDL; a null address also yields no driver
    // name.
    auto getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return "";
    const unsigned char* name = getString(kGlRenderer);
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

std::unique_ptr<SdlGpuRenderer> SdlGpuRenderer::Create(SDL_Renderer* renderer,
                                                       std::string& reason) {
    if (!renderer) {
        reason = "no renderer";
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    const std::string name = info.name ? info.name : "";
    // The checks run in order (accelerated, target textures, blend modes), and the first one that
    // fails gives the reason.
    if ((info.flags & SDL_RENDERER_ACCELERATED) == 0 || name == "software") {
        reason = "the renderer '" + name + "' does not draw on the graphics card";
        return nullptr;
    }
    if ((info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) {
        reason = "the renderer '" + name + "' cannot draw into textures";
        return nullptr;
    }
    if (!SdlGpuCanvas::MakeBlendModes(renderer)) {
        reason = "the renderer '" + name + "' cannot blend as the game draws";
        return nullptr;
    }
    std::unique_ptr<SdlGpuRenderer> gpu(new SdlGpuRenderer(renderer));
    // Only the smaller side bounds a texture, since a texture can be long on either axis: 16384 x
    // 8192 gives 8192; a non-positive value is passed to the store as 0.
    const int maxSide = std::min(info.max_texture_width, info.max_texture_height);
    gpu->store_->SetMaxTextureSide(maxSide > 0 ? maxSide : 0);
    const std::string driver = GlDriverName(info.name);
    gpu->description_ = driver.empty() ? name : name + " (" + driver + ")";
    return gpu;
}

SdlGpuRenderer::SdlGpuRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), store_(std::make_unique<SdlTextureStore>(renderer)) {
    canvas_ = std::make_unique<SdlGpuCanvas>(renderer, *store_);
}

SdlGpuRenderer::~SdlGpuRenderer() {
    // Quads still in the batch are drawn before the target is detached and destroyed.
    canvas_->Flush();
    SDL_SetRenderTarget(renderer_, nullptr);
    if (target_) SDL_DestroyTexture(target_);
    store_->Release();
}

bool SdlGpuRenderer::MakeTarget(int width, int height, float density, std::string& error) {
    canvas_->Flush();
    // The texture is remade only when the size changes; a density change alone resizes the canvas.
    // The frame is cleared in both cases.
    if (!target_ || width != targetW_ || height != targetH_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        if (target_) SDL_DestroyTexture(target_);
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_TARGET, width, height);
        if (!target_) {
            error = SDL_GetError();
            // A failed remake leaves the size at 0 x 0 and target_ null, so HasTarget reports
            // false.
            targetW_ = targetH_ = 0;
            return false;
        }
        targetW_ = width;
        targetH_ = height;
        // With no blending, Present's copy replaces the window's pixels instead of mixing with
        // them.
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    }
    density_ = density;
    canvas_->Resize(width, height, density);
    ClearTargetPixels();
    return true;
}

void SdlGpuRenderer::ClearTargetPixels() {
    if (!target_) return;
    canvas_->Flush();
    SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The clip and target were changed here without going through the canvas.
    canvas_->ForgetRendererState();
}

void SdlGpuRenderer::RestoreAfterDeviceReset() {
    canvas_->Flush();
    store_->RestoreAll();
    // The frame's texture is made anew as well: after a reset it holds nothing usable.
    SDL_SetRenderTarget(renderer_, nullptr);
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    std::string error;
    if (targetW_ > 0 && targetH_ > 0) {
        const int w = targetW_, h = targetH_;
        // The saved size is zeroed before the remake; if it fails, the frame stays empty and the
        // error is dropped.
        targetW_ = targetH_ = 0;
        MakeTarget(w, h, density_, error);
    }
}

void SdlGpuRenderer::ClearTarget() { ClearTargetPixels(); }

bool SdlGpuRenderer::Present(const SDL_Rect& box, const MemoryImage* cursor,
                             const SDL_FRect& cursorDest) {
    if (!target_) return false;
    canvas_->Flush();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Pixel for pixel when the letterbox has the frame's size (always, but for a moment while
    // a window changes size); filtered otherwise.
    const bool whole = box.w == targetW_ && box.h == targetH_;
    SDL_SetTextureScaleMode(target_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, target_, nullptr, &box);
    if (cursor) {
        if (SDL_Texture* texture = store_->TextureFor(*cursor)) {
            // The cursor is a premultiplied picture, blended over the frame as a normal-mode
            // picture.
            SDL_SetTextureBlendMode(texture, SdlGpuCanvas::BlendFor(kDrawModeNormal));
            SDL_RenderCopyF(renderer_, texture, nullptr, &cursorDest);
        }
    }
    SDL_RenderPresent(renderer_);
    // Drawing goes on into the frame.
    SDL_SetRenderTarget(renderer_, target_);
    canvas_->ForgetRendererState();
    return true;
}

bool SdlGpuRenderer::ReadFrame(MemoryImage& out) {
    if (!target_ || targetW_ <= 0 || targetH_ <= 0) return false;
    canvas_->Flush();
    SDL_SetRenderTarget(renderer_, target_);
    // The size is multiplied as size_t so that large frames cannot overflow int.
    std::vector<uint32_t> pixels(static_cast<size_t>(targetW_) * static_cast<size_t>(targetH_));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             targetW_ * 4) != 0)
        return false;
    canvas_->ForgetRendererState();
    // Alpha is forced to full, whatever the blending left in the target's alpha channel.
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    if (!out.SetPixels(targetW_, targetH_, std::move(pixels))) return false;
    out.SetDensity(density_);
    return true;
}

}  // namespace Orvane
