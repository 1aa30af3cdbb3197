// The GPU renderer's drawing surface: an Image whose primitives become textured triangles of
// SDL's renderer, drawn into the frame's target texture. Graphics calls it exactly as it calls
// a software image (positions already in target pixels, already clipped where the primitive
// says so); every picture comes from the texture store.
//
// Blending follows the software formulas with premultiplied colour: the normal mode is
// "one, one minus source alpha", the additive mode "one, one" with the destination's alpha
// kept; the modulating colour rides on the vertices. Opaque pictures and colours in the normal
// mode are copied without blending (the result is the same, and cheaper to draw). Consecutive
// quads that share texture, mode, filter and clip go to the renderer as one batch.
#pragma once

#include "framework/graphics/Image.h"

#include <SDL.h>

#include <vector>

namespace Orvane {

class SdlTextureStore;

class SdlGpuCanvas : public Image {
public:
    SdlGpuCanvas(SDL_Renderer* renderer, SdlTextureStore& store);

    // The target's size and density (pixels per logical unit).
    void Resize(int width, int height, float density);
    // Hands the batch to the renderer (before presenting, reading or switching the target).
    void Flush();
    // The renderer's clip was changed behind the canvas's back (a new target): forget it.
    void ForgetRendererState();

    // The blend mode of a draw mode over premultiplied colour.
    static SDL_BlendMode BlendFor(int drawMode);
    // The draw mode of opaque colour drawn in the normal mode: copied, nothing to blend.
    static constexpr int kDrawModeOpaque = 100;
    // Whether the renderer can blend in the composed modes.
    static bool MakeBlendModes(SDL_Renderer* renderer);

    // Draw calls handed to the renderer since the last call (a figure for benchmarks).
    int TakeBatchCount();
    // The frame is the screen: opaque; and the card blends every picture.
    bool IsOpaqueDestination() const override { return true; }
    bool DrawsLayersCheaply() const override { return true; }

    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Rect& clip,
                  const Color& color, int drawMode) override;
    void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color,
              int drawMode) override;
    void BlitF(Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
               const Color& color, int drawMode) override;
    void BlitMirror(Image* src, int x, int y, const Rect& srcRect, const Rect& clip,
                    const Color& color, int drawMode) override;
    void BlitRotated(Image* src, float x, float y, const Rect& clip, const Color& color,
                     int drawMode, double angle, float centreX, float centreY,
                     const Rect& srcRect, bool linear) override;
    void StretchBlit(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                     const Color& color, int drawMode, bool linear) override;
    void BlitMatrix(Image* src, float x, float y, const Matrix3& m, const Rect& clip,
                    const Color& color, int drawMode, const Rect& srcRect,
                    bool linear) override;

private:
    // Where a source rectangle's corners land: P = A p + t, p in source pixels from the
    // rectangle's top left.
    struct Placement {
        double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
    };
    // One quad of srcRect of src placed so, clipped to clip (none: the whole target).
    void DrawQuad(Image* src, const Rect& srcRect, const Placement& place, const Rect* clip,
                  const Color& color, int drawMode, bool linear, bool mirrored);
    // Makes the batch's state (texture, mode, filter, clip) the one given, flushing first when
    // it differs.
    void UseState(SDL_Texture* texture, int drawMode, bool linear, const Rect& clip);
    SDL_Color VertexColor(const Color& color) const;

    SDL_Renderer* renderer_;
    SdlTextureStore& store_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // The batch's state.
    SDL_Texture* texture_ = nullptr;
    int drawMode_ = kDrawModeNormal;
    bool linear_ = true;
    Rect clip_;
    bool stateSet_ = false;
    // What the renderer was last told.
    Rect rendererClip_;
    bool rendererClipKnown_ = false;
    int batches_ = 0;
};

}  // namespace Orvane
