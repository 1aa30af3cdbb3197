// MemoryImage: a 32-bit picture (0xAARRGGBB, row-major, row length = width) that draws in
// software. It caches what it knows about its alpha (opaque, has transparent pixels) and, per
// row, the runs of pixels that are not fully transparent, so that mostly transparent pictures
// cost little to draw; a size it is stretched to again and again is kept as a copy
// (ScaledCopies). Whoever writes pixels through GetBits calls BitsChanged afterwards.
//
// A display back-end that draws on the graphics card keeps its own copy of the pixels (a
// texture) with the image, as an ImageDeviceCopy: it lives and dies with the image, and the
// content version tells the back-end when the pixels have changed since it copied them.
#pragma once

#include "framework/graphics/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvane {

namespace Blit { struct ImageAnalysis; }
class ScaledCopies;

// A display back-end's copy of an image's pixels; destroyed with the image (on whatever thread
// the image is destroyed), so a back-end hands its own resources back from the destructor.
class ImageDeviceCopy {
public:
    virtual ~ImageDeviceCopy() = default;
};

class MemoryImage : public Image {
public:
    // Largest width or height a MemoryImage accepts.
    static constexpr int kMaxSide = 16384;

    MemoryImage();
    // A width x height image of transparent black; empty when a side is out of range.
    MemoryImage(int width, int height);
    ~MemoryImage() override;
    MemoryImage(const MemoryImage& other);
    MemoryImage& operator=(const MemoryImage& other);
    MemoryImage(MemoryImage&& other) noexcept;
    MemoryImage& operator=(MemoryImage&& other) noexcept;

    MemoryImage* AsMemoryImage() override { return this; }

    // Resizes to width x height of transparent black; false (and empty) when out of range.
    bool Create(int width, int height);
    // Takes over pixels (width x height values); false (and unchanged) when sizes disagree.
    bool SetPixels(int width, int height, std::vector<uint32_t> pixels);
    // Sets every pixel to the packed value.
    void Clear(uint32_t argb);

    uint32_t* GetBits() { return pixels_.data(); }
    const uint32_t* GetBits() const { return pixels_.data(); }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    // Bounds-checked single pixels (0 outside).
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t argb);

    // Call after writing pixels through GetBits: drops the cached alpha facts.
    void BitsChanged();
    // Grows with every change of the pixels (a new image starts at 1).
    uint64_t ContentVersion() const { return version_; }

    // The display back-end's copy of the pixels, if it made one. Copies and moves of the image
    // never take it along: a back-end makes its own for the new image.
    ImageDeviceCopy* DeviceCopy() const { return deviceCopy_.get(); }
    void SetDeviceCopy(std::unique_ptr<ImageDeviceCopy> copy) const { deviceCopy_ = std::move(copy); }

    // A surface without alpha channel (the screen): blending treats it as opaque and writes
    // alpha 255. Turning it on sets every alpha byte to 255.
    void SetNoAlpha(bool noAlpha);
    bool IsNoAlpha() const { return noAlpha_; }

    // Cached alpha facts (computed on first use, or now by Prepare).
    bool HasAlpha() const;          // some pixel has alpha other than 255
    bool HasTransparency() const;   // some pixel has alpha 0
    // Computes the cached facts now (for example on the loading thread).
    void Prepare() const;
    // Per-row analysis used by the blitters (computed on demand).
    const Blit::ImageAnalysis& Analysis() const;
    // True when drawing into this image uses the formulas for a destination without alpha
    // (a surface without alpha channel, or an image known to be wholly opaque).
    bool IsOpaqueDestination() const override;

    // Primitives, in software.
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

protected:
    // Hook called after every modification of the pixels (drawing into the image included);
    // display-bound subclasses use it to mark their copy stale.
    virtual void OnBitsChanged() {}

private:
    // After drawing into this image: the per-row runs are stale, but an opaque image stays
    // opaque (every primitive keeps alpha 255 on an opaque destination).
    void NoteDrawnInto();
    // The copy of srcRect resampled to width x height kept for drawing it again; none while
    // that size has not been asked for twice (or the copies' budget is spent).
    MemoryImage* KeptCopy(const Rect& srcRect, int width, int height, bool linear) const;
    std::vector<uint32_t> pixels_;
    bool noAlpha_ = false;
    mutable std::unique_ptr<Blit::ImageAnalysis> analysis_;
    mutable std::unique_ptr<ScaledCopies> scaled_;
    // Opacity known independently of the runs: -1 unknown, 0 has alpha, 1 opaque.
    mutable int opaqueKnown_ = -1;
    uint64_t version_ = 1;
    // Declared last, so it goes first: a back-end reading the pixels from another thread is
    // waited for before they are freed.
    mutable std::unique_ptr<ImageDeviceCopy> deviceCopy_;
};

}  // namespace Orvane
