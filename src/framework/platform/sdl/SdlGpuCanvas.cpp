/*
 * Draws the canvas primitives with SDL's accelerated renderer, turning each one into a quad in a
 * shared vertex and index batch. DrawQuad maps the source rectangle's corners through an affine
 * Placement and picks a clip. It then calls UseState, which flushes the pending batch whenever the
 * texture, draw mode, filtering or clip differ. Flush sets the renderer's clip, blend mode and
 * filter, then submits the batch in one SDL_RenderGeometry call. Vertex colours are premultiplied
 * to match the premultiplied blend modes. Lines skip the batch. The renderer's clip is cached, so
 * ForgetRendererState must be called when anything else may have changed renderer state.
 */
#include "framework/platform/sdl/SdlGpuCanvas.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/platform/sdl/SdlTextureStore.h"

#include <algorithm>
#include <cmath>

namespace Orvane {

namespace {

// Premultiplied colour: source times one, destination times one minus the source's alpha.
SDL_BlendMode NormalBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Added to the destination (saturating), whose alpha stays as it is.
SDL_BlendMode AdditiveBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

// Clamps before narrowing, so out-of-range values saturate rather than wrap.
Uint8 Channel(int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); }

}  // namespace

// Every mode other than opaque and additive gets the normal blend.
SDL_BlendMode SdlGpuCanvas::BlendFor(int drawMode) {
    if (drawMode == kDrawModeOpaque) return SDL_BLENDMODE_NONE;
    return drawMode == kDrawModeAdditive ? AdditiveBlend() : NormalBlend();
}

SdlGpuCanvas::SdlGpuCanvas(SDL_Renderer* renderer, SdlTextureStore& store)
    : renderer_(renderer), store_(store) {
    // Room for 1024 quads: four vertices and six indices each.
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

// Checks that the renderer accepts both custom blend modes by setting each in turn, then puts the
// draw mode back to none. The result is true only if both were accepted.
bool SdlGpuCanvas::MakeBlendModes(SDL_Renderer* renderer) {
    const bool ok = SDL_SetRenderDrawBlendMode(renderer, NormalBlend()) == 0 &&
                    SDL_SetRenderDrawBlendMode(renderer, AdditiveBlend()) == 0;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    return ok;
}

void SdlGpuCanvas::Resize(int width, int height, float density) {
    // The pending batch is drawn first, while its clip still refers to the old size; the cached
    // state is then dropped because the whole-canvas rectangle changes.
    Flush();
    width_ = width;
    height_ = height;
    SetDensity(density);
    ForgetRendererState();
}

void SdlGpuCanvas::ForgetRendererState() {
    rendererClipKnown_ = false;
    stateSet_ = false;
}

int SdlGpuCanvas::TakeBatchCount() {
    const int n = batches_;
    batches_ = 0;
    return n;
}

// Premultiplies by alpha with rounding. Example: r 200 and a 128 give (25600 + 127) / 255 = 100,
// and alpha stays 128.
SDL_Color SdlGpuCanvas::VertexColor(const Color& color) const {
    const int a = std::clamp(color.a, 0, 255);
    const auto pre = [a](int c) { return Channel((std::clamp(c, 0, 255) * a + 127) / 255); };
    return SDL_Color{pre(color.r), pre(color.g), pre(color.b), Channel(a)};
}

void SdlGpuCanvas::UseState(SDL_Texture* texture, int drawMode, bool linear, const Rect& clip) {
    // Quads that share the texture, mode, filter and clip keep growing the same batch.
    if (stateSet_ && texture == texture_ && drawMode == drawMode_ && linear == linear_ &&
        clip == clip_)
        return;
    Flush();
    texture_ = texture;
    drawMode_ = drawMode;
    linear_ = linear;
    clip_ = clip;
    stateSet_ = true;
}

void SdlGpuCanvas::Flush() {
    if (vertices_.empty()) return;
    // The clip is sent to the renderer only when it differs from the one last set, or when the
    // cached value was dropped by ForgetRendererState or a line.
    if (!rendererClipKnown_ || rendererClip_ != clip_) {
        // A clip covering the whole canvas turns clipping off instead of setting a rectangle.
        if (clip_ == GetRect()) {
            SDL_RenderSetClipRect(renderer_, nullptr);
        } else {
            const SDL_Rect r{clip_.x, clip_.y, clip_.width, clip_.height};
            SDL_RenderSetClipRect(renderer_, &r);
        }
        rendererClip_ = clip_;
        rendererClipKnown_ = true;
    }
    // Textured batches blend through the texture's blend mode, and fills through the renderer's
    // draw blend mode.
    if (texture_) {
        SDL_SetTextureBlendMode(texture_, BlendFor(drawMode_));
        // A texture keeps the filter it was last drawn with; the renderer applies a change at
        // once, so what it has queued draws first.
        const SDL_ScaleMode wanted = linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        SDL_ScaleMode current = SDL_ScaleModeLinear;
        if (SDL_GetTextureScaleMode(texture_, &current) != 0 || current != wanted) {
            SDL_RenderFlush(renderer_);
            SDL_SetTextureScaleMode(texture_, wanted);
        }
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, BlendFor(drawMode_));
    }
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    ++batches_;
    vertices_.clear();
    indices_.clear();
}

void SdlGpuCanvas::DrawQuad(Image* src, const Rect& srcRect, const Placement& place,
                            const Rect* clip, const Color& color, int drawMode, bool linear,
                            bool mirrored) {
    SDL_Texture* texture = nullptr;
    float texW = 1.0f, texH = 1.0f;
    // A fill has no source pixels, so only its colour's alpha decides. For a picture, TextureFor
    // reports whether the pixels are opaque.
    bool opaque = true;   // a fill's colour
    if (src) {
        const MemoryImage* pixels = src->AsMemoryImage();
        // Only memory images can be drawn; anything else is skipped.
        if (!pixels || srcRect.IsEmpty()) return;
        texture = store_.TextureFor(*pixels, &opaque);
        if (!texture) return;
        texW = static_cast<float>(pixels->GetWidth());
        texH = static_cast<float>(pixels->GetHeight());
    }
    // Opaque pixels of an opaque colour in the normal mode replace what is below: no blending.
    if (drawMode == kDrawModeNormal && opaque && color.a >= 255) drawMode = kDrawModeOpaque;

    const double w = srcRect.width, h = srcRect.height;
    const double px[4] = {0.0, w, w, 0.0};
    const double py[4] = {0.0, 0.0, h, h};
    float x[4], y[4];
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    // Corners in the order top-left, top-right, bottom-right, bottom-left of the source rectangle,
    // matching the u and v arrays below.
    for (int k = 0; k < 4; ++k) {
        const double X = place.a * px[k] + place.b * py[k] + place.c;
        const double Y = place.d * px[k] + place.e * py[k] + place.f;
        // A quad with a non-finite corner, or one beyond 1e7, is dropped whole before the
        // conversion to float.
        if (!std::isfinite(X) || !std::isfinite(Y) || std::fabs(X) > 1e7 || std::fabs(Y) > 1e7)
            return;
        x[k] = static_cast<float>(X);
        y[k] = static_cast<float>(Y);
        minX = std::min(minX, X);
        maxX = std::max(maxX, X);
        minY = std::min(minY, Y);
        maxY = std::max(maxY, Y);
    }

    // A primitive the caller clipped already keeps the batch's clip when that holds it.
    const Rect whole = GetRect();
    Rect useClip;
    if (clip) {
        useClip = clip->Intersection(whole);
    } else {
        // Whole-pixel bounds. Example: x from 10.4 to 20.2 gives x 10 and width 11.
        const Rect bounds(static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                          static_cast<int>(std::ceil(maxX) - std::floor(minX)),
                          static_cast<int>(std::ceil(maxY) - std::floor(minY)));
        // Keeping the batch's clip when it already contains the quad avoids a state change and a
        // flush. Otherwise the whole canvas is used.
        useClip = stateSet_ && clip_.ContainsRect(bounds) ? clip_ : whole;
    }
    // A given clip that misses the canvas drops the quad.
    if (useClip.IsEmpty()) return;
    // Pixel for pixel at a whole position every pixel's centre is a texel's centre: nearest
    // sampling gives the filtered result, for less.
    const bool pixelForPixel = place.a == 1.0 && place.e == 1.0 && place.b == 0.0 && place.d == 0.0 &&
                               place.c == std::floor(place.c) && place.f == std::floor(place.f);
    UseState(texture, drawMode, linear && !pixelForPixel, useClip);

    // Texture coordinates are fractions of the whole texture. Example: x 16 and width 32 in a
    // texture 64 wide give u0 0.25 and u1 0.75.
    float u0 = static_cast<float>(srcRect.x) / texW;
    float u1 = static_cast<float>(srcRect.x + srcRect.width) / texW;
    const float v0 = static_cast<float>(srcRect.y) / texH;
    const float v1 = static_cast<float>(srcRect.y + srcRect.height) / texH;
    // Swapping u flips the picture horizontally within the same screen quad.
    if (mirrored) std::swap(u0, u1);
    const float u[4] = {u0, u1, u1, u0};
    const float v[4] = {v0, v0, v1, v1};
    const SDL_Color c = VertexColor(color);
    const int base = static_cast<int>(vertices_.size());
    for (int k = 0; k < 4; ++k) {
        vertices_.push_back(SDL_Vertex{SDL_FPoint{x[k], y[k]}, c,
                                       texture ? SDL_FPoint{u[k], v[k]} : SDL_FPoint{0.0f, 0.0f}});
    }
    // Two triangles, 0-1-2 and 0-2-3, offset by base so they index this quad's vertices within the
    // batch.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// --- The primitives.

void SdlGpuCanvas::FillRect(const Rect& rect, const Color& color, int drawMode) {
    const Rect r = rect.Intersection(GetRect());
    if (r.IsEmpty()) return;
    // A fully transparent fill is skipped unless it is additive.
    if (drawMode != kDrawModeAdditive && color.a == 0) return;
    const Placement at{1, 0, double(r.x), 0, 1, double(r.y)};
    // Passes linear, but at whole positions the pixel-for-pixel test turns filtering off.
    DrawQuad(nullptr, Rect(0, 0, r.width, r.height), at, nullptr, color, drawMode, true, false);
}

void SdlGpuCanvas::DrawLine(double x1, double y1, double x2, double y2, const Rect& clip,
                            const Color& color, int drawMode) {
    const Rect area = clip.Intersection(GetRect());
    if (area.IsEmpty() || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) ||
        !std::isfinite(y2))
        return;
    // Lines are rare: drawn on their own, after the batch.
    Flush();
    const SDL_Rect r{area.x, area.y, area.width, area.height};
    // The clip is set directly and the cache is marked unknown, so the next Flush sets its own
    // clip again.
    SDL_RenderSetClipRect(renderer_, &r);
    rendererClipKnown_ = false;
    const SDL_Color c = VertexColor(color);
    SDL_SetRenderDrawBlendMode(renderer_, BlendFor(drawMode));
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // Adding 0.5 puts the endpoints at pixel centres.
    SDL_RenderDrawLineF(renderer_, static_cast<float>(x1) + 0.5f, static_cast<float>(y1) + 0.5f,
                        static_cast<float>(x2) + 0.5f, static_cast<float>(y2) + 0.5f);
}

void SdlGpuCanvas::Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color,
                        int drawMode) {
    // A whole-pixel position draws pixel for pixel, so nearest sampling is used.
    const Placement at{1, 0, double(x), 0, 1, double(y)};
    DrawQuad(src, srcRect, at, nullptr, color, drawMode, true, false);
}

void SdlGpuCanvas::BlitF(Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
                         const Color& color, int drawMode) {
    const Placement at{1, 0, double(x), 0, 1, double(y)};
    // A fractional position keeps linear filtering.
    DrawQuad(src, srcRect, at, &clip, color, drawMode, true, false);
}

void SdlGpuCanvas::BlitMirror(Image* src, int x, int y, const Rect& srcRect, const Rect& clip,
                              const Color& color, int drawMode) {
    const Placement at{1, 0, double(x), 0, 1, double(y)};
    DrawQuad(src, srcRect, at, &clip, color, drawMode, true, true);
}

void SdlGpuCanvas::BlitRotated(Image* src, float x, float y, const Rect& clip,
                               const Color& color, int drawMode, double angle, float centreX,
                               float centreY, const Rect& srcRect, bool linear) {
    // A non-finite angle draws nothing.
    if (!std::isfinite(angle)) return;
    // P = o + R (p - centre), R = [[c, s], [-s, c]]: counter-clockwise on screen.
    const double c = std::cos(angle), s = std::sin(angle);
    const double ox = double(x) + centreX, oy = double(y) + centreY;
    // Example: an angle of 0 gives c 1 and s 0, so the placement is {1, 0, x, 0, 1, y}, a plain
    // blit at (x, y).
    const Placement at{c, s, ox - c * centreX - s * centreY,
                       -s, c, oy + s * centreX - c * centreY};
    DrawQuad(src, srcRect, at, &clip, color, drawMode, linear, false);
}

void SdlGpuCanvas::StretchBlit(Image* src, const Rect& destRect, const Rect& srcRect,
                               const Rect& clip, const Color& color, int drawMode, bool linear) {
    if (destRect.IsEmpty() || srcRect.IsEmpty()) return;
    // Scale on each axis. Example: a destination 64 wide from a source 32 wide gives a = 2.
    const Placement at{double(destRect.width) / srcRect.width, 0, double(destRect.x),
                       0, double(destRect.height) / srcRect.height, double(destRect.y)};
    DrawQuad(src, srcRect, at, &clip, color, drawMode, linear, false);
}

void SdlGpuCanvas::BlitMatrix(Image* src, float x, float y, const Matrix3& m, const Rect& clip,
                              const Color& color, int drawMode, const Rect& srcRect,
                              bool linear) {
    // P = M (p - centre) + (x, y).
    const double hx = srcRect.width * 0.5, hy = srcRect.height * 0.5;
    const double a = m.m[0][0], b = m.m[0][1], tx = m.m[0][2];
    const double d = m.m[1][0], e = m.m[1][1], ty = m.m[1][2];
    // The half-size offsets make the matrix act about the source rectangle's centre. The matrix's
    // own translation is then added to (x, y).
    const Placement at{a, b, tx - a * hx - b * hy + x, d, e, ty - d * hx - e * hy + y};
    DrawQuad(src, srcRect, at, &clip, color, drawMode, linear, false);
}

}  // namespace Orvane
