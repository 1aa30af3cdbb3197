/*
 * Draws in software into a 32-bit ARGB pixel buffer: rectangle fills, lines, and blits that are
 * plain, mirrored, stretched, rotated or matrix-mapped. Each blit clips its source and destination
 * rectangles against each other. It then reads the source's cached ImageAnalysis so that rows and
 * runs of transparent pixels are skipped, and hands each span to a SpanBlender that adds, copies
 * or blends. Pixel setters call BitsChanged, which drops the analysis, the scaled copies and the
 * opacity fact. Drawing calls NoteDrawnInto, which keeps the opacity fact. A stretch asked for
 * twice at one size is served from a copy kept in ScaledCopies.
 */
#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/blit/AffineSetup.h"
#include "framework/graphics/blit/ImageAnalysis.h"
#include "framework/graphics/blit/Kernels.h"
#include "framework/graphics/ScaledCopies.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvane {

using Blit::ImageAnalysis;
using Blit::KernelSet;
using Blit::Modulation;

namespace {

// Per-thread working rows, so that drawing allocates nothing after warm-up.
struct Scratch {
    // rowA holds one destination line (mirrored, resampled or sampled) before it is blended. rowB
    // holds the vertically mixed source row of a linear stretch, plus one guard pixel.
    std::vector<uint32_t> rowA, rowB;
    // Per destination column, the source column (nearest) or the left tap (linear) it reads.
    std::vector<int32_t> columns;
    // Eight weights per destination column: four lanes of the left weight 256 - f, then four of
    // the right weight f.
    std::vector<uint16_t> weights;
};

// thread_local, so threads drawing at the same time never share rows. The vectors only grow.
Scratch& GetScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// Never shrinks and never clears, so the old contents stay. The pointer is valid only until the
// next Ensure on the same vector.
uint32_t* Ensure(std::vector<uint32_t>& v, size_t n) {
    if (v.size() < n) v.resize(n);
    return v.data();
}

// Blends spans of source pixels into the destination with one draw's settings.
class SpanBlender {
public:
    // The kernel set and the packed colour modulation are fixed once per draw and used for every
    // span.
    SpanBlender(const Color& color, int drawMode, bool destOpaque)
        : k_(Blit::ActiveKernels()), m_(color.ToInt()), additive_(drawMode == kDrawModeAdditive),
          destOpaque_(destOpaque) {}

    // opaqueSource: every pixel of s has alpha 255 (lets a neutral normal draw copy).
    void operator()(uint32_t* d, const uint32_t* s, int n, bool opaqueSource) const {
        // Clipped spans can come out empty, and the kernels are never called for them.
        if (n <= 0) return;
        // Additive drawing wins over everything. A plain copy ignores m_, so it is taken only when
        // the span is opaque and the modulation is neutral. Otherwise the destination's opacity
        // chooses between the two blend formulas.
        if (additive_) k_.add(d, s, n, m_);
        else if (opaqueSource && m_.neutral) std::memcpy(d, s, sizeof(uint32_t) * size_t(n));
        else if (destOpaque_) k_.blendOpaque(d, s, n, m_);
        else k_.blendAlpha(d, s, n, m_);
    }
    // True when spans of opaque pixels are simply copied.
    bool Copies() const { return !additive_ && m_.neutral; }

private:
    // Held as a reference to the set returned by ActiveKernels.
    const KernelSet& k_;
    Modulation m_;
    bool additive_;
    bool destOpaque_;
};

// Accepts 1 to kMaxSide. For example, 0 and 16385 are refused, while 1 and 16384 are accepted.
bool SideInRange(int v) { return v > 0 && v <= MemoryImage::kMaxSide; }

}  // namespace

MemoryImage::MemoryImage() = default;

MemoryImage::MemoryImage(int width, int height) { Create(width, height); }

MemoryImage::~MemoryImage() = default;

// Copies the pixels and the opacity fact, but not the analysis or the scaled copies, which the new
// image rebuilds on demand. version_ starts again at 1.
MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other), pixels_(other.pixels_), noAlpha_(other.noAlpha_),
      opaqueKnown_(other.opaqueKnown_) {}

MemoryImage& MemoryImage::operator=(const MemoryImage& other) {
    if (this != &other) {
        Image::operator=(other);
        pixels_ = other.pixels_;
        noAlpha_ = other.noAlpha_;
        // The cached analysis and copies describe the old pixels, so they are dropped rather than
        // shared.
        analysis_.reset();
        scaled_.reset();
        opaqueKnown_ = other.opaqueKnown_;
        // The version goes up so that a back-end holding a copy of the old pixels sees it as
        // stale.
        ++version_;
        OnBitsChanged();
    }
    return *this;
}

// The caches move with the pixels because they still describe them.
MemoryImage::MemoryImage(MemoryImage&& other) noexcept
    : Image(other), pixels_(std::move(other.pixels_)), noAlpha_(other.noAlpha_),
      analysis_(std::move(other.analysis_)), scaled_(std::move(other.scaled_)),
      opaqueKnown_(other.opaqueKnown_) {
    // The moved-from image is left with zero sides, so the bounds checks in GetPixel and SetPixel
    // refuse every coordinate. Its version goes up so its device copy counts as stale.
    other.width_ = other.height_ = 0;
    other.opaqueKnown_ = -1;
    ++other.version_;
}

MemoryImage& MemoryImage::operator=(MemoryImage&& other) noexcept {
    if (this != &other) {
        // Both images change here: this one gets new pixels, and the other is emptied. Both
        // versions go up.
        Image::operator=(other);
        pixels_ = std::move(other.pixels_);
        noAlpha_ = other.noAlpha_;
        analysis_ = std::move(other.analysis_);
        scaled_ = std::move(other.scaled_);
        opaqueKnown_ = other.opaqueKnown_;
        other.width_ = other.height_ = 0;
        other.opaqueKnown_ = -1;
        ++version_;
        ++other.version_;
        OnBitsChanged();
    }
    return *this;
}

// On a bad size the image is emptied rather than left holding its old pixels.
bool MemoryImage::Create(int width, int height) {
    if (!SideInRange(width) || !SideInRange(height)) {
        pixels_.clear();
        width_ = height_ = 0;
        BitsChanged();
        return false;
    }
    // Opaque black on a surface without alpha, transparent black otherwise. The product is taken
    // in size_t: 16384 x 16384 gives 268,435,456 pixels.
    pixels_.assign(static_cast<size_t>(width) * size_t(height), noAlpha_ ? 0xFF000000u : 0u);
    width_ = width;
    height_ = height;
    BitsChanged();
    return true;
}

// Sizes are checked before anything is taken, so a refused call leaves the image as it was.
bool MemoryImage::SetPixels(int width, int height, std::vector<uint32_t> pixels) {
    if (!SideInRange(width) || !SideInRange(height) ||
        pixels.size() != static_cast<size_t>(width) * size_t(height))
        return false;
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    // Forces alpha 255 so that the surface stays opaque, as blending assumes.
    if (noAlpha_)
        for (uint32_t& p : pixels_) p |= 0xFF000000u;
    BitsChanged();
    return true;
}

void MemoryImage::Clear(uint32_t argb) {
    if (noAlpha_) argb |= 0xFF000000u;
    std::fill(pixels_.begin(), pixels_.end(), argb);
    BitsChanged();
    // Set after BitsChanged, which resets the fact to unknown. A uniform fill makes the fact
    // exact, for example 0x80FFFFFF gives 0.
    opaqueKnown_ = (argb >> 24) == 255 ? 1 : 0;
}

uint32_t MemoryImage::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Row-major index. For example, width 100 and (3, 2) gives 2 * 100 + 3 = 203.
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void MemoryImage::SetPixel(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = noAlpha_ ? (argb | 0xFF000000u) : argb;
    // Every single-pixel write drops all caches, so the next draw from this image rebuilds its
    // analysis.
    BitsChanged();
}

void MemoryImage::BitsChanged() {
    analysis_.reset();
    scaled_.reset();
    opaqueKnown_ = -1;
    ++version_;
    OnBitsChanged();
}

// Unlike BitsChanged, opaqueKnown_ is left alone.
void MemoryImage::NoteDrawnInto() {
    analysis_.reset();
    scaled_.reset();
    ++version_;
    OnBitsChanged();
}

void MemoryImage::SetNoAlpha(bool noAlpha) {
    noAlpha_ = noAlpha;
    // Turning the flag off leaves the pixels and the caches untouched.
    if (noAlpha) {
        for (uint32_t& p : pixels_) p |= 0xFF000000u;
        BitsChanged();
        // Set after BitsChanged for the same reason as in Clear.
        opaqueKnown_ = 1;
    }
}

// Built lazily inside a const method through the mutable members. It also settles opaqueKnown_
// when that is still unknown.
const ImageAnalysis& MemoryImage::Analysis() const {
    if (!analysis_) {
        analysis_ = std::make_unique<ImageAnalysis>(
            Blit::AnalyseImage(pixels_.data(), width_, height_));
        if (opaqueKnown_ == -1) opaqueKnown_ = analysis_->hasAlpha ? 0 : 1;
    }
    return *analysis_;
}

void MemoryImage::Prepare() const { Analysis(); }
bool MemoryImage::HasAlpha() const { return Analysis().hasAlpha; }
bool MemoryImage::HasTransparency() const { return Analysis().hasTransparency; }

bool MemoryImage::IsOpaqueDestination() const {
    if (noAlpha_) return true;
    // The scan stops at the first alpha other than 255. The answer stays cached until the next
    // BitsChanged.
    if (opaqueKnown_ == -1) {
        opaqueKnown_ = 1;
        for (uint32_t p : pixels_)
            if ((p >> 24) != 255) { opaqueKnown_ = 0; break; }
    }
    return opaqueKnown_ == 1;
}

// --- Fills and lines.

void MemoryImage::FillRect(const Rect& rect, const Color& color, int drawMode) {
    // Clipped to the image first, so the row pointers below stay inside pixels_.
    const Rect r = rect.Intersection(GetRect());
    if (r.IsEmpty()) return;
    const uint32_t argb = color.ToInt();
    const uint32_t alpha = argb >> 24;
    const KernelSet& k = Blit::ActiveKernels();
    const bool additive = drawMode == kDrawModeAdditive;
    // A normal fill with alpha 0 changes nothing. An additive fill may still change the colour
    // channels, so it goes on.
    if (!additive && alpha == 0) return;
    const bool destOpaque = IsOpaqueDestination();
    for (int y = r.y; y < r.Bottom(); ++y) {
        uint32_t* d = pixels_.data() + size_t(y) * size_t(width_) + size_t(r.x);
        if (additive) k.fillAdd(d, r.width, argb);
        else if (alpha == 255) std::fill(d, d + r.width, argb);
        else if (destOpaque) k.fillOpaque(d, r.width, argb);
        else k.fillAlpha(d, r.width, argb);
    }
    NoteDrawnInto();
}

void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Rect& clip,
                           const Color& color, int drawMode) {
    const Rect area = clip.Intersection(GetRect());
    // Non-finite end points are refused before any arithmetic.
    if (area.IsEmpty() || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) ||
        !std::isfinite(y2))
        return;
    // Cut the line to the area (Liang-Barsky) so that hostile end points cost nothing.
    double t0 = 0.0, t1 = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    // p is the line's movement toward one boundary and q the distance to it. A parallel line (p ==
    // 0) survives only when it lies inside. An entering boundary raises t0 and a leaving one
    // lowers t1; the line is refused once t0 would pass t1.
    auto cut = [&](double p, double q) {
        if (p == 0.0) return q >= 0.0;
        const double t = q / p;
        if (p < 0.0) { if (t > t1) return false; if (t > t0) t0 = t; }
        else { if (t < t0) return false; if (t < t1) t1 = t; }
        return true;
    };
    // The limits lie one unit beyond area.x, area.y, area.Right() and area.Bottom(), so end points
    // that round onto edge pixels are kept. Contains drops anything that still lands outside.
    if (!cut(-dx, x1 - (area.x - 1)) || !cut(dx, (area.Right() + 1) - x1) ||
        !cut(-dy, y1 - (area.y - 1)) || !cut(dy, (area.Bottom() + 1) - y1))
        return;
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    const double bx = x1 + t1 * dx, by = y1 + t1 * dy;
    // One step per unit along the longer axis. For example, (0,0) to (10,3) gives 10 steps and 11
    // points.
    const int steps = static_cast<int>(std::max(std::fabs(bx - ax), std::fabs(by - ay)) + 0.5);
    const uint32_t argb = color.ToInt();
    const KernelSet& k = Blit::ActiveKernels();
    const bool additive = drawMode == kDrawModeAdditive;
    const bool destOpaque = IsOpaqueDestination();
    for (int i = 0; i <= steps; ++i) {
        // A zero-length line plots its single point.
        const double t = steps == 0 ? 0.0 : double(i) / steps;
        // floor(v + 0.5) rounds halves up for negative values too, where a plain cast would round
        // toward zero.
        const int px = static_cast<int>(std::floor(ax + (bx - ax) * t + 0.5));
        const int py = static_cast<int>(std::floor(ay + (by - ay) * t + 0.5));
        if (!area.Contains(px, py)) continue;
        uint32_t* d = pixels_.data() + size_t(py) * size_t(width_) + size_t(px);
        if (additive) k.fillAdd(d, 1, argb);
        else if ((argb >> 24) == 255) *d = argb;
        else if (destOpaque) k.fillOpaque(d, 1, argb);
        else k.fillAlpha(d, 1, argb);
    }
    NoteDrawnInto();
}

// --- Blits.

namespace {

// The source pixels of a draw: the image itself, or a copy when it is also the destination.
struct SourceAccess {
    const MemoryImage* image = nullptr;
    MemoryImage copy;

    SourceAccess(Image* src, const MemoryImage* dest) {
        // A null source, an image that is not a MemoryImage, or an empty image leaves image null.
        MemoryImage* mem = src ? src->AsMemoryImage() : nullptr;
        if (!mem || mem->GetWidth() <= 0 || mem->GetHeight() <= 0) return;
        if (mem == dest) {
            // Drawing an image into itself reads a whole copy, so no read sees pixels the same
            // draw has already written.
            copy = *mem;
            image = &copy;
        } else {
            image = mem;
        }
    }
    explicit operator bool() const { return image != nullptr; }
};

}  // namespace

void MemoryImage::Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color,
                       int drawMode) {
    SourceAccess source(src, this);
    if (!source || pixels_.empty()) return;
    const MemoryImage& s = *source.image;
    // Defensive clipping: the caller normally passes a clipped rectangle already.
    Rect from = srcRect.Intersection(s.GetRect());
    if (from.IsEmpty()) return;
    // The destination moves by as much as the clip cut off the source's top-left. For example,
    // srcRect.x = -5 clipped to 0 moves x right by 5.
    x += from.x - srcRect.x;
    y += from.y - srcRect.y;
    const Rect to = Rect(x, y, from.width, from.height).Intersection(GetRect());
    if (to.IsEmpty()) return;
    // from is re-derived with the destination clip's offset, so both rectangles have the same
    // size.
    from = Rect(from.x + (to.x - x), from.y + (to.y - y), to.width, to.height);

    const ImageAnalysis& analysis = s.Analysis();
    const SpanBlender blend(color, drawMode, IsOpaqueDestination());
    const int stride = s.GetWidth();
    for (int row = 0; row < from.height; ++row) {
        const int sy = from.y + row;
        const uint32_t* srcRow = s.GetBits() + size_t(sy) * size_t(stride);
        uint32_t* destRow = pixels_.data() + size_t(to.y + row) * size_t(width_) + size_t(to.x);
        // Only runs of pixels that are not fully transparent are visited. Each run [start, end) is
        // cut to from's columns, and its opaque flag lets the blender copy.
        for (const Blit::Run* r = analysis.RowBegin(sy); r != analysis.RowEnd(sy); ++r) {
            const int a = std::max(r->start, from.x), b = std::min(r->end, from.Right());
            if (a >= b) continue;
            blend(destRow + (a - from.x), srcRow + a, b - a, r->opaque);
        }
    }
    NoteDrawnInto();
}

void MemoryImage::BlitF(Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
                        const Color& color, int drawMode) {
    // A float beyond the int range has no defined conversion, so huge or non-finite positions are
    // refused.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9f || std::fabs(y) > 1e9f)
        return;
    // The cast truncates toward zero, for example 2.7 gives 2 and -2.7 gives -2.
    const int dx = static_cast<int>(x), dy = static_cast<int>(y);
    // Only the caller's clip is applied here. Blit clips to the source and the destination.
    const Rect to = Rect(dx, dy, srcRect.width, srcRect.height).Intersection(clip);
    if (to.IsEmpty()) return;
    Blit(src, to.x, to.y,
         Rect(srcRect.x + (to.x - dx), srcRect.y + (to.y - dy), to.width, to.height), color,
         drawMode);
}

void MemoryImage::BlitMirror(Image* src, int x, int y, const Rect& srcRect, const Rect& clip,
                             const Color& color, int drawMode) {
    SourceAccess source(src, this);
    if (!source || pixels_.empty()) return;
    const MemoryImage& s = *source.image;
    // A srcRect that reaches outside the source draws nothing; it is not clipped.
    if (!s.GetRect().ContainsRect(srcRect)) return;
    const Rect to =
        Rect(x, y, srcRect.width, srcRect.height).Intersection(clip).Intersection(GetRect());
    if (to.IsEmpty()) return;
    const ImageAnalysis& analysis = s.Analysis();
    const SpanBlender blend(color, drawMode, IsOpaqueDestination());
    uint32_t* line = Ensure(GetScratch().rowA, size_t(to.width));
    const int stride = s.GetWidth();
    // Destination column X shows source column srcRect.x + (srcRect.width - 1 - (X - x)).
    const int mirror = srcRect.x + srcRect.width - 1 + x;
    for (int dy = to.y; dy < to.Bottom(); ++dy) {
        const int sy = srcRect.y + (dy - y);
        int first, end;
        if (!analysis.RowBounds(sy, first, end)) continue;
        // The visible source columns [first, end) fall on destination columns [mirror - (end - 1),
        // mirror - first + 1), which are then cut to `to`.
        const int left = std::max(to.x, mirror - (end - 1));
        const int right = std::min(to.Right(), mirror - first + 1);
        if (left >= right) continue;
        const uint32_t* srcRow = s.GetBits() + size_t(sy) * size_t(stride);
        // Reversed into the scratch line because the blend kernels read forward.
        for (int X = left; X < right; ++X) line[X - left] = srcRow[mirror - X];
        // Opacity comes from the whole image, not from the run.
        blend(pixels_.data() + size_t(dy) * size_t(width_) + size_t(left), line, right - left,
              analysis.IsOpaque());
    }
    NoteDrawnInto();
}

namespace {

// Resamples srcRect of s onto the grid of destRect, for the part `to` of it: for each
// destination row dy, rowAt(dy) gives where column to.x + i is written (index i), and
// rowDone(dy, a, b) follows once columns [a, b) of the row are written. Columns and rows that
// read only transparent pixels are left out.
template <typename RowAt, typename RowDone>
void ResampleRows(const MemoryImage& s, const Rect& destRect, const Rect& srcRect, const Rect& to,
                  bool linear, RowAt rowAt, RowDone rowDone) {
    const ImageAnalysis& analysis = s.Analysis();
    const Blit::StretchAxis ax(srcRect.width, destRect.width);
    const Blit::StretchAxis ay(srcRect.height, destRect.height);
    // i0 is where `to` starts inside destRect, so column i of `to` is grid index i0 + i.
    const int i0 = to.x - destRect.x, n = to.width;
    const int stride = s.GetWidth();
    Scratch& scratch = GetScratch();
    if (scratch.columns.size() < size_t(n)) scratch.columns.resize(size_t(n));
    int32_t* cols = scratch.columns.data();

    if (!linear) {
        for (int i = 0; i < n; ++i) cols[i] = srcRect.x + ax.Nearest(i0 + i);
        for (int dy = to.y; dy < to.Bottom(); ++dy) {
            const int sy = srcRect.y + ay.Nearest(dy - destRect.y);
            int first, end;
            if (!analysis.RowBounds(sy, first, end)) continue;
            // Columns are non-decreasing: keep those that read visible pixels.
            const int a = int(std::lower_bound(cols, cols + n, first) - cols);
            // [a, b) are the columns whose source column lies in [first, end).
            const int b = int(std::lower_bound(cols, cols + n, end) - cols);
            if (a >= b) continue;
            const uint32_t* srcRow = s.GetBits() + size_t(sy) * size_t(stride);
            uint32_t* out = rowAt(dy);
            // Index i is written relative to to.x, so rowAt must return the pointer for column
            // to.x.
            for (int i = a; i < b; ++i) out[i] = srcRow[cols[i]];
            rowDone(dy, a, b);
        }
        return;
    }

    // Linear: per destination column the left tap (relative to srcRect.x) and its weights.
    if (scratch.weights.size() < size_t(n) * 8) scratch.weights.resize(size_t(n) * 8);
    uint16_t* weights = scratch.weights.data();
    for (int i = 0; i < n; ++i) {
        // The grid position is shifted back, then split into a whole tap and an 8-bit fraction f
        // of 0 to 256.
        const int64_t u = ax.At(i0 + i) - 0x8000;
        int64_t base = Blit::FixedFloor(u);
        uint32_t f = Blit::FixedFraction8(u);
        // Taps before the first column clamp to column 0 with full weight.
        if (base < 0) { base = 0; f = 0; }
        // Taps at or beyond the last column clamp to it with f = 0. For example, width 10 with
        // base 9 or more gives tap 9.
        if (base >= srcRect.width - 1) { base = srcRect.width - 1; f = 0; }
        cols[i] = static_cast<int32_t>(base);
        for (int c = 0; c < 4; ++c) {
            weights[8 * i + c] = static_cast<uint16_t>(256 - f);
            weights[8 * i + 4 + c] = static_cast<uint16_t>(f);
        }
    }
    const int colMin = cols[0];
    // The right tap of the last column is included, but capped at the last source column.
    const int colMax = std::min(cols[n - 1] + 1, srcRect.width - 1);
    // From here on the taps are relative to colMin, the first column of the mixed row.
    for (int i = 0; i < n; ++i) cols[i] -= colMin;
    const int span = colMax - colMin + 1;
    // One extra slot for the guard pixel.
    uint32_t* mixed = Ensure(scratch.rowB, size_t(span) + 1);
    const KernelSet& k = Blit::ActiveKernels();
    for (int dy = to.y; dy < to.Bottom(); ++dy) {
        int t0, t1;
        uint32_t fy;
        ay.Linear(dy - destRect.y, t0, t1, fy);
        const int sy0 = srcRect.y + t0, sy1 = srcRect.y + t1;
        int f0 = 0, e0 = 0, f1 = 0, e1 = 0;
        const bool has0 = analysis.RowBounds(sy0, f0, e0);
        // A second row with weight fy = 0 contributes nothing, so its bounds are not looked up.
        const bool has1 = fy != 0 && analysis.RowBounds(sy1, f1, e1);
        if (!has0 && !has1) continue;
        // The union of both rows' visible columns, relative to srcRect.x.
        const int first = std::min(has0 ? f0 : f1, has1 ? f1 : f0) - srcRect.x;
        const int end = std::max(has0 ? e0 : e1, has1 ? e1 : e0) - srcRect.x;
        // Keep the columns whose two taps reach [first, end).
        const int a = int(std::lower_bound(cols, cols + n, first - 1 - colMin) - cols);
        const int b = int(std::lower_bound(cols, cols + n, end - colMin) - cols);
        if (a >= b) continue;
        // Both row pointers start at colMin, so indices into them match the rebased taps.
        const uint32_t* row0 = s.GetBits() + size_t(sy0) * size_t(stride) + size_t(srcRect.x + colMin);
        const uint32_t* row1 = s.GetBits() + size_t(sy1) * size_t(stride) + size_t(srcRect.x + colMin);
        const int lo = cols[a];
        const int hi = std::min(cols[b - 1] + 1, colMax - colMin);
        // Only columns lo to hi are mixed vertically, since those are the taps that [a, b) reads.
        k.lerpRows(mixed + lo, row0 + lo, row1 + lo, hi - lo + 1, fy);
        // A column at tap hi reads hi + 1 for its right tap even when its weight is 0, so that
        // slot is given a defined value.
        mixed[hi + 1] = mixed[hi];   // guard for the right tap
        k.lerpColumns(rowAt(dy) + a, mixed, cols + a, weights + 8 * a, b - a);
        rowDone(dy, a, b);
    }
}

}  // namespace

MemoryImage* MemoryImage::KeptCopy(const Rect& srcRect, int width, int height, bool linear) const {
    // Created on first use; its budget is based on this image's own pixel count.
    if (!scaled_) scaled_ = std::make_unique<ScaledCopies>(static_cast<long>(width_) * height_);
    return scaled_->Find({srcRect, width, height, linear}, [&](MemoryImage& copy) {
        // The copy is filled whole, so its own rectangle serves as both destRect and `to`.
        const Rect whole(0, 0, width, height);
        uint32_t* bits = copy.pixels_.data();
        ResampleRows(*this, whole, srcRect, whole, linear,
                     [&](int dy) { return bits + size_t(dy) * size_t(width); }, [](int, int, int) {});
        // The copy's pixels were written directly, so its caches are dropped.
        copy.BitsChanged();
    });
}

void MemoryImage::StretchBlit(Image* src, const Rect& destRect, const Rect& srcRect,
                              const Rect& clip, const Color& color, int drawMode, bool linear) {
    SourceAccess source(src, this);
    // A zero-size destination would mean a division by zero in the axis mapping, so it is refused
    // here.
    if (!source || pixels_.empty() || destRect.IsEmpty()) return;
    const MemoryImage& s = *source.image;
    if (!s.GetRect().ContainsRect(srcRect)) return;
    const Rect to = destRect.Intersection(clip).Intersection(GetRect());
    if (to.IsEmpty()) return;
    // At the same size, both filters read each pixel exactly, so this is a plain blit of the
    // clipped part.
    if (destRect.width == srcRect.width && destRect.height == srcRect.height) {
        // Unscaled: both filters read each pixel exactly.
        Blit(src, to.x, to.y,
             Rect(srcRect.x + (to.x - destRect.x), srcRect.y + (to.y - destRect.y), to.width,
                  to.height),
             color, drawMode);
        return;
    }
    // Drawn at this size before: the copy kept of it is blitted as it is.
    if (&s != &source.copy) {
        if (MemoryImage* copy = s.KeptCopy(srcRect, destRect.width, destRect.height, linear)) {
            // The kept copy covers all of destRect, so the part `to` begins at to minus destRect's
            // corner.
            Blit(copy, to.x, to.y, Rect(to.x - destRect.x, to.y - destRect.y, to.width, to.height),
                 color, drawMode);
            return;
        }
    }

    const bool opaqueSource = s.Analysis().IsOpaque();
    const SpanBlender blend(color, drawMode, IsOpaqueDestination());
    // With an opaque source and a plain copy, rows are resampled straight into the destination and
    // the scratch line is skipped.
    const bool directCopy = opaqueSource && blend.Copies();
    uint32_t* line = Ensure(GetScratch().rowA, size_t(to.width));
    const auto destRow = [&](int dy) { return pixels_.data() + size_t(dy) * size_t(width_) + size_t(to.x); };
    ResampleRows(s, destRect, srcRect, to, linear,
                 [&](int dy) { return directCopy ? destRow(dy) : line; },
                 [&](int dy, int a, int b) {
                     if (!directCopy) blend(destRow(dy) + a, line + a, b - a, opaqueSource);
                 });
    NoteDrawnInto();
}

namespace {

void AffineSpans(uint32_t* dest, int destStride, const MemoryImage& s, const Rect& srcRect,
                 const Blit::AffineDraw& draw, const SpanBlender& blend, bool linear) {
    // The window starts at srcRect's top-left and keeps the source's row stride.
    const Blit::SourceWindow window{
        s.GetBits() + size_t(srcRect.y) * size_t(s.GetWidth()) + size_t(srcRect.x),
        s.GetWidth(), srcRect.width, srcRect.height};
    const KernelSet& k = Blit::ActiveKernels();
    uint32_t* line = Ensure(GetScratch().rowA, size_t(draw.bounds.width));
    const double margin = linear ? 1.0 : 0.0;
    for (int y = draw.bounds.y; y < draw.bounds.Bottom(); ++y) {
        int64_t u, v, du, dv;
        // Gives the source position of the row's first column and its change per destination
        // column.
        draw.inverse.Row(draw.bounds.x, y, u, v, du, dv);
        int i0, i1;
        // Narrows the row to columns [i0, i1) whose samples land in the source. Linear sampling
        // gets a margin of 1.0, nearest sampling none.
        Blit::VisibleColumns(u, v, du, dv, draw.bounds.width, srcRect.width, srcRect.height,
                             margin, i0, i1);
        if (i0 >= i1) continue;
        const int n = i1 - i0;
        // The start position is advanced to column i0.
        const int64_t us = u + i0 * du, vs = v + i0 * dv;
        if (linear) {
            k.sampleLinear(line, window, us, vs, du, dv, n);
        } else {
            for (int i = 0; i < n; ++i) line[i] = Blit::SampleNearest(window, us + i * du, vs + i * dv);
        }
        // Passes false, so these spans are always blended or added, never copied.
        blend(dest + size_t(y) * size_t(destStride) + size_t(draw.bounds.x + i0), line, n, false);
    }
}

}  // namespace

void MemoryImage::BlitRotated(Image* src, float x, float y, const Rect& clip, const Color& color,
                              int drawMode, double angle, float centreX, float centreY,
                              const Rect& srcRect, bool linear) {
    SourceAccess source(src, this);
    if (!source || pixels_.empty()) return;
    const MemoryImage& s = *source.image;
    if (!s.GetRect().ContainsRect(srcRect)) return;
    // An angle of exactly 0 is drawn as an unrotated blit at the position, clipped to the image.
    if (angle == 0.0) {
        BlitF(src, x, y, srcRect, clip.Intersection(GetRect()), color, drawMode);
        return;
    }
    Blit::AffineDraw draw;
    // When the set-up fails, nothing is drawn.
    if (!Blit::SetUpRotation(x, y, angle, centreX, centreY, srcRect, clip.Intersection(GetRect()),
                             draw))
        return;
    AffineSpans(pixels_.data(), width_, s, srcRect, draw,
                SpanBlender(color, drawMode, IsOpaqueDestination()), linear);
    NoteDrawnInto();
}

void MemoryImage::BlitMatrix(Image* src, float x, float y, const Matrix3& m, const Rect& clip,
                             const Color& color, int drawMode, const Rect& srcRect, bool linear) {
    SourceAccess source(src, this);
    if (!source || pixels_.empty()) return;
    const MemoryImage& s = *source.image;
    if (!s.GetRect().ContainsRect(srcRect)) return;
    Blit::AffineDraw draw;
    // When the set-up fails, nothing is drawn.
    if (!Blit::SetUpMatrix(x, y, m, srcRect, clip.Intersection(GetRect()), draw)) return;
    AffineSpans(pixels_.data(), width_, s, srcRect, draw,
                SpanBlender(color, drawMode, IsOpaqueDestination()), linear);
    NoteDrawnInto();
}

}  // namespace Orvane
