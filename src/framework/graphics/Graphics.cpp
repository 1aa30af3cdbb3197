/*
 * Turns logical drawing calls into destination-pixel calls on the destination image's primitives.
 * Each drawing method adds the current translation, converts through the destination's density
 * into pixels, and then calls a primitive of the destination Image (fill, line, blit, stretch,
 * rotate, matrix). Before that it clips against the state's clip rectangle or passes the clip
 * along. Image draws first check that the source rectangle lies inside the image, then pick the
 * cheapest matching primitive from the scale, the pixel ratio between destination and source, and
 * the filtering flags. The saved-state stack is separate from the current state: copies carry only
 * the current state.
 */
#include "framework/graphics/Graphics.h"

#include <cmath>

namespace Orvane {

namespace {

// Positions become destination pixels by truncation toward zero. Values far outside any
// image are pinned first so that the conversion stays defined.
int ToPixel(double v) {
    if (!(v > -1e9)) return -1000000000;   // also catches NaN
    if (v > 1e9) return 1000000000;
    return static_cast<int>(v);
}

// A float position kept as it is, pinned like ToPixel.
float PinPosition(double v) {
    if (!(v > -1e9)) return -1e9f;
    if (v > 1e9) return 1e9f;
    return static_cast<float>(v);
}

// Every image-drawing path returns early unless srcRect is contained in the image's own (0, 0,
// width, height) rectangle, so a partly outside source rectangle draws nothing at all rather than
// a trimmed part.
bool LiesWithin(const Image* image, const Rect& srcRect) {
    return image->GetRect().ContainsRect(srcRect);
}

}  // namespace

// Going through SetDestImage makes the clip and the device scale follow from dest, as they do on
// every later change of destination.
Graphics::Graphics(Image* dest) { SetDestImage(dest); }

Graphics::Graphics(const Graphics& other) : state_(other.state_) {}

// Assignment takes the other context's current state but drops this context's saved states, so a
// RestoreState right after it does nothing until a new SaveState.
Graphics& Graphics::operator=(const Graphics& other) {
    if (this != &other) {
        state_ = other.state_;
        stack_.clear();
    }
    return *this;
}

void Graphics::SetDestImage(Image* dest) {
    state_.destImage = dest;
    // Without a destination the clip is a default Rect and the scale 1, so later draws return
    // early on the null destImage.
    state_.clipRect = dest ? dest->GetRect() : Rect();
    state_.deviceScale = dest ? dest->Density() : 1.0f;
}

// Example: a 1x picture (density 1) on a screen image of density 2 gives 2, and a 2x picture on
// that screen gives 1, pixel for pixel. Image::SetDensity keeps the divisor above zero.
double Graphics::PixelRatio(const Image* image) const {
    return static_cast<double>(state_.deviceScale) / static_cast<double>(image->Density());
}

namespace {

// A scaled edge, truncated: the scale is a single-precision ratio (1440 / 800 is 1.79999995),
// so a whole edge like 800 x 1.8 is nudged to its pixel before truncation.
int ScaledEdge(double v, double k) {
    const double scaled = v * k;
    // The nudge goes away from zero on both sides because ToPixel truncates toward zero: -800 x
    // 1.79999995 becomes -1440.00096 and truncates to -1440, not -1439.
    return ToPixel(scaled + (scaled >= 0.0 ? 1e-3 : -1e-3));
}

}  // namespace

Rect Graphics::DeviceRect(double x, double y, double width, double height) const {
    const double k = state_.deviceScale;
    // At scale 1 each of the four values is truncated on its own, width included.
    if (k == 1.0) return Rect(ToPixel(x), ToPixel(y), ToPixel(width), ToPixel(height));
    const int x0 = ScaledEdge(x, k), y0 = ScaledEdge(y, k);
    // Edges are scaled, not sizes, so neighbours tile without gaps: at k = 1.5, (1, w 1) gives x
    // 1, width 2 (right edge 3), and (2, w 1) gives x 3, width 1 (right edge 4).
    return Rect(x0, y0, ScaledEdge(x + width, k) - x0, ScaledEdge(y + height, k) - y0);
}

float Graphics::DevicePosition(double v, bool keepFraction) const {
    const double k = state_.deviceScale;
    if (keepFraction) return PinPosition(v * k);
    // Truncated positions use the same nudged scaling as DeviceRect edges, so an image placed at x
    // lines up with a rectangle placed at x.
    return static_cast<float>(k == 1.0 ? ToPixel(v) : ScaledEdge(v, k));
}

void Graphics::Translate(int dx, int dy) {
    // Translations accumulate in logical units and are only scaled when a position is converted.
    state_.transX += static_cast<float>(dx);
    state_.transY += static_cast<float>(dy);
}

void Graphics::TranslateF(float dx, float dy) {
    state_.transX += dx;
    state_.transY += dy;
}

// Replaces any earlier scale rather than composing with it; only HasScale paths (DrawImageF
// through DrawScaled, and the destRect DrawImage) read it.
void Graphics::SetScale(float scaleX, float scaleY, float originX, float originY) {
    state_.scaleX = scaleX;
    state_.scaleY = scaleY;
    state_.scaleOrigX = originX;
    state_.scaleOrigY = originY;
}

void Graphics::ClipRect(int x, int y, int width, int height) {
    const Rect r = DeviceRect(x + state_.transX, y + state_.transY, width, height);
    // Intersecting means ClipRect can only shrink the clip; SetClipRect, ClearClipRect or
    // RestoreState are the ways to widen it again.
    state_.clipRect = state_.clipRect.Intersection(r);
}

void Graphics::SetClipRect(int x, int y, int width, int height) {
    const Rect r = DeviceRect(x + state_.transX, y + state_.transY, width, height);
    const Rect whole = state_.destImage ? state_.destImage->GetRect() : Rect();
    // Unlike ClipRect, the previous clip is ignored here, but the result never exceeds the
    // destination image.
    state_.clipRect = whole.Intersection(r);
}

void Graphics::ClearClipRect() {
    state_.clipRect = state_.destImage ? state_.destImage->GetRect() : Rect();
}

void Graphics::SaveState() { stack_.push_back(state_); }

void Graphics::RestoreState() {
    // An unmatched RestoreState is ignored instead of failing.
    if (stack_.empty()) return;
    state_ = stack_.back();
    stack_.pop_back();
}

void Graphics::SetAccelerated(bool on) {
    state_.accelerated = on;
    // The three flags are set together; a later SetFastStretch or SetLinearBlend still overrides
    // one of them on its own.
    state_.fastStretch = !on;
    state_.linearBlend = on;
}

Color Graphics::ImageColor() const {
    return state_.colorizeImages ? state_.color : Color::White();
}

bool Graphics::StretchIsLinear() const {
    // Stretches are nearest-neighbour only when fastStretch is on and linearBlend is off; the
    // default state stretches linearly.
    return state_.linearBlend || !state_.fastStretch;
}

// --- Rectangles and lines.

void Graphics::FillRect(int x, int y, int width, int height) {
    if (!state_.destImage || state_.color.a == 0) return;
    const Rect r = DeviceRect(x + state_.transX, y + state_.transY, width, height);
    // The primitive expects a rectangle that is already clipped, so intersection happens here.
    const Rect clipped = r.Intersection(state_.clipRect);
    if (clipped.IsEmpty()) return;
    state_.destImage->FillRect(clipped, state_.color, state_.drawMode);
}

void Graphics::DrawRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Top row first, the bottom row only when height > 1, and the side columns only between them,
    // so no pixel is filled twice, which matters in the additive mode; a 1 x 1 call fills one
    // pixel.
    FillRect(x, y, width, 1);
    if (height > 1) FillRect(x, y + height - 1, width, 1);
    if (height > 2) {
        FillRect(x, y + 1, 1, height - 2);
        if (width > 1) FillRect(x + width - 1, y + 1, 1, height - 2);
    }
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
    if (!state_.destImage || state_.color.a == 0) return;
    // The translation is truncated to whole units before scaling, while the endpoints stay
    // fractional after scaling; the primitive does its own clipping.
    const double tx = ToPixel(state_.transX), ty = ToPixel(state_.transY);
    const double k = state_.deviceScale;
    state_.destImage->DrawLine((x1 + tx) * k, (y1 + ty) * k, (x2 + tx) * k, (y2 + ty) * k,
                               state_.clipRect, state_.color, state_.drawMode);
}

// --- Images.

void Graphics::DrawImage(Image* image, int x, int y) {
    if (!image) return;
    DrawImage(image, x, y, image->GetRect());
}

void Graphics::DrawImageF(Image* image, float x, float y) {
    if (!image) return;
    DrawImageF(image, x, y, image->GetRect());
}

void Graphics::DrawImage(Image* image, int x, int y, const Rect& srcRect) {
    DrawImageF(image, static_cast<float>(x), static_cast<float>(y), srcRect);
}

void Graphics::DrawImageF(Image* image, float x, float y, const Rect& srcRect) {
    // All int and float single-position overloads end up here.
    if (!image || !state_.destImage || !LiesWithin(image, srcRect)) return;
    if (HasScale()) {
        DrawScaled(image, x + state_.transX, y + state_.transY, srcRect);
        return;
    }
    const double lx = static_cast<double>(x) + state_.transX;
    const double ly = static_cast<double>(y) + state_.transY;
    const double ratio = PixelRatio(image);
    // The stretched path always filters linearly, whatever the fast-stretch and linear-blend flags
    // say.
    if (ratio != 1.0) {
        // Not pixel for pixel: the source is filtered onto its logical place.
        const double density = image->Density();
        const Rect dest = DeviceRect(lx, ly, srcRect.width / density, srcRect.height / density);
        if (dest.IsEmpty()) return;
        state_.destImage->StretchBlit(image, dest, srcRect, state_.clipRect, ImageColor(),
                                      state_.drawMode, true);
        return;
    }
    const int dx = static_cast<int>(DevicePosition(lx, false));
    const int dy = static_cast<int>(DevicePosition(ly, false));
    const Rect dest(dx, dy, srcRect.width, srcRect.height);
    const Rect clipped = dest.Intersection(state_.clipRect);
    if (clipped.IsEmpty()) return;
    // The source origin moves by what the clip cut off: at dx = -3 with the clip starting at 0,
    // clipped.x is 0 and the source starts 3 pixels further right, 3 pixels narrower.
    const Rect src(srcRect.x + (clipped.x - dx), srcRect.y + (clipped.y - dy), clipped.width,
                   clipped.height);
    state_.destImage->Blit(image, clipped.x, clipped.y, src, ImageColor(), state_.drawMode);
}

void Graphics::DrawScaled(Image* image, float x, float y, const Rect& srcRect) {
    const double density = image->Density();
    // Scales the position about the origin: origin 100, x 120 and scaleX 2 give 140.
    const double left = state_.scaleOrigX + (x - state_.scaleOrigX) * state_.scaleX;
    const double top = state_.scaleOrigY + (y - state_.scaleOrigY) * state_.scaleY;
    const Rect dest = DeviceRect(left, top, srcRect.width / density * state_.scaleX,
                                 srcRect.height / density * state_.scaleY);
    if (dest.IsEmpty()) return;
    // Filtered whenever the picture is not pixel for pixel, even with the fast stretch chosen.
    state_.destImage->StretchBlit(image, dest, srcRect, state_.clipRect, ImageColor(),
                                  state_.drawMode, StretchIsLinear() || PixelRatio(image) != 1.0);
}

void Graphics::DrawImage(Image* image, const Rect& destRect, const Rect& srcRect) {
    if (!image || !state_.destImage || !LiesWithin(image, srcRect) || destRect.IsEmpty()) return;
    // Translation is applied and truncated first, then the scale about the origin, with each stage
    // truncated again before DeviceRect scales it to pixels.
    double x = ToPixel(destRect.x + state_.transX), y = ToPixel(destRect.y + state_.transY);
    // The size comes from destRect in logical units, independent of the image's density.
    double w = destRect.width, h = destRect.height;
    if (HasScale()) {
        x = ToPixel(state_.scaleOrigX + (x - state_.scaleOrigX) * state_.scaleX);
        y = ToPixel(state_.scaleOrigY + (y - state_.scaleOrigY) * state_.scaleY);
        w = ToPixel(w * state_.scaleX);
        h = ToPixel(h * state_.scaleY);
    }
    const Rect dest = DeviceRect(x, y, w, h);
    if (dest.IsEmpty()) return;
    state_.destImage->StretchBlit(image, dest, srcRect, state_.clipRect, ImageColor(),
                                  state_.drawMode, StretchIsLinear());
}

void Graphics::DrawImage(Image* image, int x, int y, int width, int height) {
    if (!image) return;
    DrawImage(image, Rect(x, y, width, height), image->GetRect());
}

void Graphics::DrawImageMirror(Image* image, int x, int y) {
    if (!image) return;
    DrawImageMirror(image, x, y, image->GetRect());
}

void Graphics::DrawImageMirror(Image* image, int x, int y, const Rect& srcRect) {
    if (!image || !state_.destImage || !LiesWithin(image, srcRect)) return;
    const double lx = x + state_.transX, ly = y + state_.transY;
    const double ratio = PixelRatio(image);
    if (ratio == 1.0) {
        // At ratio 1 the mirror is a plain copy at the truncated position.
        state_.destImage->BlitMirror(image, static_cast<int>(DevicePosition(lx, false)),
                                     static_cast<int>(DevicePosition(ly, false)), srcRect,
                                     state_.clipRect, ImageColor(), state_.drawMode);
        return;
    }
    // Mirrored and scaled in one matrix, the source's centre at the box's centre.
    Matrix3 m;
    m.m[0][0] = static_cast<float>(-ratio);
    m.m[1][1] = static_cast<float>(ratio);
    // BlitMatrix places the source's centre, so the centre is the truncated top left plus half the
    // scaled size: ratio 2 and a width of 10 give 10 pixels to the right.
    const float cx = DevicePosition(lx, false) + static_cast<float>(ratio * srcRect.width * 0.5);
    const float cy = DevicePosition(ly, false) + static_cast<float>(ratio * srcRect.height * 0.5);
    state_.destImage->BlitMatrix(image, cx, cy, m, state_.clipRect, ImageColor(),
                                 state_.drawMode, srcRect, true);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle) {
    if (!image) return;
    DrawImageRotated(image, x, y, angle, image->GetRect());
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, const Rect& srcRect) {
    if (!image) return;
    const float density = image->Density();
    // The default centre is half the source rectangle in logical units: a 64-pixel-wide source at
    // density 2 turns about 16.
    DrawImageRotatedF(image, static_cast<float>(x), static_cast<float>(y), angle,
                      srcRect.width / 2.0f / density, srcRect.height / 2.0f / density, srcRect);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, int centreX,
                                int centreY) {
    if (!image) return;
    DrawImageRotated(image, x, y, angle, centreX, centreY, image->GetRect());
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, int centreX,
                                int centreY, const Rect& srcRect) {
    DrawImageRotatedF(image, static_cast<float>(x), static_cast<float>(y), angle,
                      static_cast<float>(centreX), static_cast<float>(centreY), srcRect);
}

void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle, float centreX,
                                 float centreY, const Rect& srcRect) {
    if (!image || !state_.destImage || !LiesWithin(image, srcRect)) return;
    const float dx = DevicePosition(static_cast<double>(x) + state_.transX, false);
    const float dy = DevicePosition(static_cast<double>(y) + state_.transY, false);
    const double density = image->Density();
    const double ratio = PixelRatio(image);
    // Pivots arrive in logical units and are turned into source pixels here, since both primitives
    // take offsets in source pixels.
    const double pivotX = centreX * density, pivotY = centreY * density;   // source pixels
    if (ratio == 1.0) {
        state_.destImage->BlitRotated(image, dx, dy, state_.clipRect, ImageColor(),
                                      state_.drawMode, angle, static_cast<float>(pivotX),
                                      static_cast<float>(pivotY), srcRect, state_.linearBlend);
        return;
    }
    // The same turn, scaled: P = pivot + k R (p - pivot), R = [[c, s], [-s, c]], written about
    // the source's centre as the matrix primitive wants it.
    if (!std::isfinite(angle)) return;
    const double c = std::cos(angle) * ratio, s = std::sin(angle) * ratio;
    Matrix3 m;
    m.m[0][0] = static_cast<float>(c);
    m.m[0][1] = static_cast<float>(s);
    m.m[1][0] = static_cast<float>(-s);
    m.m[1][1] = static_cast<float>(c);
    const double ox = dx + pivotX * ratio, oy = dy + pivotY * ratio;
    const double hx = srcRect.width * 0.5 - pivotX, hy = srcRect.height * 0.5 - pivotY;
    // (ox, oy) is where the pivot lands; adding kR times the offset from pivot to source centre,
    // (hx, hy), gives where the centre lands, as BlitMatrix expects.
    state_.destImage->BlitMatrix(image, static_cast<float>(ox + c * hx + s * hy),
                                 static_cast<float>(oy - s * hx + c * hy), m, state_.clipRect,
                                 ImageColor(), state_.drawMode, srcRect, true);
}

void Graphics::DrawImageWithTransform(Image* image, const Transform2D& transform, float x,
                                      float y) {
    if (!image) return;
    DrawImageWithTransform(image, transform, x, y, image->GetRect());
}

void Graphics::DrawImageWithTransform(Image* image, const Transform2D& transform, float x,
                                      float y, const Rect& srcRect) {
    if (!image || !state_.destImage || !LiesWithin(image, srcRect)) return;
    // Accelerated drawing skips every shortcut below and places the picture through the matrix at
    // the untruncated position.
    if (state_.accelerated) {
        DrawImageMatrix(image, transform.Matrix(), x, y, srcRect);
        return;
    }
    const float density = image->Density();
    // Half the logical size, used to turn the centre (x, y) into a top left: a 64 x 32 source at
    // density 2 gives 16 and 8, so x = 100 puts the left edge at 84.
    const float halfW = srcRect.width * 0.5f / density, halfH = srcRect.height * 0.5f / density;
    switch (transform.GetForm()) {
    case Transform2D::Form::Identity:
        DrawImageF(image, x - halfW, y - halfH, srcRect);
        return;
    case Transform2D::Form::Rotation:
        DrawImageRotatedF(image, x - halfW, y - halfH, transform.GetRotation(), halfW, halfH,
                          srcRect);
        return;
    case Transform2D::Form::Scale: {
        const float sx = transform.GetScaleX(), sy = transform.GetScaleY();
        if (sx == -1.0f && sy == 1.0f) {
            DrawImageMirror(image, ToPixel(x - halfW), ToPixel(y - halfH), srcRect);
            return;
        }
        // Positive scales become a stretch centred on (x, y) with the logical size times the
        // scale; a zero or negative factor falls through to the matrix.
        if (sx > 0.0f && sy > 0.0f) {
            const double w = srcRect.width / static_cast<double>(density) * sx;
            const double h = srcRect.height / static_cast<double>(density) * sy;
            const Rect dest = DeviceRect(x + state_.transX - w * 0.5, y + state_.transY - h * 0.5,
                                         w, h);
            if (dest.IsEmpty()) return;
            state_.destImage->StretchBlit(image, dest, srcRect, state_.clipRect, ImageColor(),
                                          state_.drawMode,
                                          StretchIsLinear() || PixelRatio(image) != 1.0);
            return;
        }
        // Other mirrorings cannot be stretched: they go through the matrix.
        DrawImageMatrix(image, transform.Matrix(), x, y, srcRect);
        return;
    }
    case Transform2D::Form::Matrix:
        DrawImageMatrix(image, transform.Matrix(), x, y, srcRect);
        return;
    }
}

void Graphics::DrawImageMatrix(Image* image, const Matrix3& m, float x, float y,
                               const Rect& srcRect) {
    if (!image || !state_.destImage || !LiesWithin(image, srcRect)) return;
    const double px = static_cast<double>(x) + state_.transX;
    const double py = static_cast<double>(y) + state_.transY;
    // The position keeps its fraction only when accelerated; otherwise it is truncated like the
    // other paths.
    const float dx = DevicePosition(px, state_.accelerated);
    const float dy = DevicePosition(py, state_.accelerated);
    // Source pixels to destination pixels: the linear part by the pixel ratio, the offset by
    // the real scale.
    Matrix3 device = m;
    const double ratio = PixelRatio(image);
    // m maps logical offsets, and a source pixel is 1 / density logical units, which then become
    // deviceScale pixels, so the linear part is multiplied by ratio and the offset column, in
    // logical units, by deviceScale; a 1x picture on a density-2 screen doubles an identity m.
    // Only the first two rows change.
    if (ratio != 1.0 || state_.deviceScale != 1.0f) {
        for (int row = 0; row < 2; ++row) {
            device.m[row][0] = static_cast<float>(m.m[row][0] * ratio);
            device.m[row][1] = static_cast<float>(m.m[row][1] * ratio);
            device.m[row][2] = m.m[row][2] * state_.deviceScale;
        }
    }
    state_.destImage->BlitMatrix(image, dx, dy, device, state_.clipRect, ImageColor(),
                                 state_.drawMode, srcRect, state_.linearBlend || ratio != 1.0);
}

}  // namespace Orvane
