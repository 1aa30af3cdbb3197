// The fast drawing paths (every kernel set the processor supports, the per-row runs, the
// copies, the kept copies of stretched pictures) against the plain reference renderer, on random pictures, colours and modes:
// every channel within one unit.
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/ScaledCopies.h"
#include "framework/graphics/blit/Kernels.h"
#include "framework/graphics/blit/ReferenceBlit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>

namespace {

using namespace Orvane;
using namespace Orvane::Blit;

// Checks every fast drawing path against the plain reference renderer on seeded random data,
// passing only when each 8-bit channel of each pixel differs by at most one. MaxChannelDifference
// shifts through the four bytes of two packed pixels and keeps the largest absolute difference,
// and WithinOneUnit applies it to whole images and reports the first pixel over the limit.
// Pictures is the one random source, and its fixed seed makes every run repeat the same pictures,
// colours and modes. KernelTest calls the kernels of each set from SupportedKernelSets directly.
// BlitOperationTest makes each set active in SetUp, runs whole operations on MemoryImage beside
// the Reference functions, and restores the previous set in TearDown.
int MaxChannelDifference(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

// Compares two images; reports the first pixel that differs by more than one unit.
::testing::AssertionResult WithinOneUnit(const MemoryImage& fast, const MemoryImage& plain) {
    // A size mismatch fails before any pixel is read, so GetPixel is never asked for a position
    // beyond the smaller image.
    if (fast.GetWidth() != plain.GetWidth() || fast.GetHeight() != plain.GetHeight())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < fast.GetHeight(); ++y)
        for (int x = 0; x < fast.GetWidth(); ++x) {
            const uint32_t a = fast.GetPixel(x, y), b = plain.GetPixel(x, y);
            // A difference of exactly 1 in any channel, alpha included, still passes; 2 fails at
            // this pixel and the scan stops.
            if (MaxChannelDifference(a, b) > 1)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): fast " << std::hex << a
                       << ", reference " << b;
        }
    return ::testing::AssertionSuccess();
}

class Pictures {
public:
    // The fixed seed makes a failing round reproducible, since every draw from the generator comes
    // in the same order.
    explicit Pictures(uint32_t seed) : rng_(seed) {}

    // Both bounds are inclusive, so Int(0, 5) yields six equally likely values.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    uint32_t Word() { return std::uniform_int_distribution<uint32_t>()(rng_); }

    // Random alpha with the values that take special paths well represented.
    uint32_t Alpha() {
        // Of the six outcomes, one gives alpha 0, two give 255 and three draw uniformly over
        // 0..255, so the two special values appear far more often than uniform sampling would
        // give.
        switch (Int(0, 5)) {
        case 0: return 0;
        case 1: case 2: return 255;
        default: return uint32_t(Int(0, 255));
        }
    }
    // Alpha goes in the top byte and 24 random colour bits fill the rest.
    uint32_t Pixel() { return (Alpha() << 24) | (Word() & 0xFFFFFFu); }

    // A picture with opaque blocks, transparent gaps and soft areas, like game sprites.
    MemoryImage Sprite(int w, int h) {
        MemoryImage image(w, h);
        for (int y = 0; y < h; ++y) {
            int x = 0;
            // Each row is cut into runs of 1 to 40 pixels; the inner loop also stops at the row's
            // end, so the last run of a row may be shorter.
            while (x < w) {
                const int len = Int(1, 40);
                const int kind = Int(0, 3);
                for (int i = 0; i < len && x < w; ++i, ++x) {
                    // Kind 0 gives a transparent run, kind 1 an opaque run, and kinds 2 and 3 use
                    // Alpha(), so half the runs are soft.
                    uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : Alpha();
                    image.SetPixel(x, y, (a << 24) | (Word() & 0xFFFFFFu));
                }
            }
        }
        return image;
    }
    MemoryImage Opaque(int w, int h) {
        MemoryImage image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.SetPixel(x, y, 0xFF000000u | Word());
        return image;
    }
    MemoryImage Destination(int w, int h, bool withAlpha) {
        MemoryImage image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.SetPixel(x, y, withAlpha ? Pixel() : Word());
        if (!withAlpha) image.SetNoAlpha(true);
        return image;
    }
    Color RandomColor() {
        // Half the colours are random in all four channels; the rest are plain white or white with
        // only a random alpha.
        switch (Int(0, 3)) {
        case 0: return Color::White();
        case 1: return Color(255, 255, 255, Int(0, 255));
        default: return Color(Int(0, 255), Int(0, 255), Int(0, 255), Int(0, 255));
        }
    }

private:
    std::mt19937 rng_;
};

// --- Span kernels against the per-pixel formulas.

class KernelTest : public ::testing::TestWithParam<const KernelSet*> {};

TEST_P(KernelTest, BlendAddAndFillFollowTheFormulas) {
    const KernelSet& k = *GetParam();
    Pictures p(1234);
    for (int round = 0; round < 400; ++round) {
        // n may be 0, so empty spans are exercised and must leave the buffer untouched.
        const int n = p.Int(0, 37);
        // One element past the span is a zero guard that no case ever assigns; the check after
        // each kernel run proves the kernel stopped at n.
        std::vector<uint32_t> src(size_t(n) + 1), dst(size_t(n) + 1);
        for (int i = 0; i < n; ++i) { src[size_t(i)] = p.Pixel(); dst[size_t(i)] = p.Pixel(); }
        // One round in three uses the default Modulation; the rest tint with a random colour.
        const Modulation m = p.Int(0, 2) == 0 ? Modulation() : Modulation(p.RandomColor().ToInt());
        // Fill alpha is drawn from 1..254, so fills always take the partial-alpha formula rather
        // than the 0 or 255 cases.
        const uint32_t fill = (uint32_t(p.Int(1, 254)) << 24) | (p.Word() & 0xFFFFFFu);
        // The kernels for destinations without alpha only ever see alpha 255 there.
        const bool opaqueDest[] = {true, false, false, true, false, false};
        struct Case {
            const char* name;
            std::function<void(uint32_t*)> fast;
            std::function<uint32_t(uint32_t, uint32_t)> plain;
        } cases[] = {
            {"blendOpaque", [&](uint32_t* d) { k.blendOpaque(d, src.data(), n, m); },
             [&](uint32_t d, uint32_t s) { return ReferenceBlendOpaqueDest(d, s, m); }},
            {"blendAlpha", [&](uint32_t* d) { k.blendAlpha(d, src.data(), n, m); },
             [&](uint32_t d, uint32_t s) { return ReferenceBlendAlphaDest(d, s, m); }},
            {"add", [&](uint32_t* d) { k.add(d, src.data(), n, m); },
             [&](uint32_t d, uint32_t s) { return ReferenceAdd(d, s, m); }},
            {"fillOpaque", [&](uint32_t* d) { k.fillOpaque(d, n, fill); },
             [&](uint32_t d, uint32_t) { return ReferenceFill(d, fill, true, 0); }},
            {"fillAlpha", [&](uint32_t* d) { k.fillAlpha(d, n, fill); },
             [&](uint32_t d, uint32_t) { return ReferenceFill(d, fill, false, 0); }},
            {"fillAdd", [&](uint32_t* d) { k.fillAdd(d, n, fill); },
             [&](uint32_t d, uint32_t) { return ReferenceFill(d, fill, false, 1); }},
        };
        // opaqueDest is indexed by case position, so its entries must stay in the same order as
        // cases: blendOpaque and fillOpaque are the two entries set to true.
        for (size_t ci = 0; ci < std::size(cases); ++ci) {
            const Case& c = cases[ci];
            // Each case starts from a fresh copy of dst, so no case sees another's output; for
            // opaque-destination kernels alpha 255 is forced onto the span only, leaving the guard
            // at 0.
            std::vector<uint32_t> before = dst;
            if (opaqueDest[ci])
                for (int i = 0; i < n; ++i) before[size_t(i)] |= 0xFF000000u;
            std::vector<uint32_t> out = before;
            c.fast(out.data());
            for (int i = 0; i < n; ++i) {
                // The expected value is built from the adjusted destination; the fill formulas
                // ignore the source argument.
                const uint32_t want = c.plain(before[size_t(i)], src[size_t(i)]);
                // The message prints the unadjusted dst value, so for opaque cases its alpha byte
                // may differ from what the kernel actually received.
                ASSERT_LE(MaxChannelDifference(out[size_t(i)], want), 1)
                    << k.name << " " << c.name << " n=" << n << " i=" << i << std::hex
                    << " d=" << dst[size_t(i)] << " s=" << src[size_t(i)] << " got "
                    << out[size_t(i)] << " want " << want;
            }
            // The guard in before and out is still the zero copied from dst, so any write past n
            // shows here.
            ASSERT_EQ(out[size_t(n)], dst[size_t(n)]) << c.name << " wrote past the span";
        }
    }
}

TEST_P(KernelTest, FilteringFollowsTheFormulas) {
    const KernelSet& k = *GetParam();
    Pictures p(99);
    for (int round = 0; round < 200; ++round) {
        // At least one pixel per round, because the column check reads the pixel to the right of
        // each chosen position.
        const int n = p.Int(1, 29);
        // r0 and r1 hold n + 1 pixels, all of them filled, so an index of n - 1 plus one still
        // lies inside.
        std::vector<uint32_t> r0(size_t(n) + 1), r1(size_t(n) + 1), out(static_cast<size_t>(n));
        for (int i = 0; i <= n; ++i) { r0[size_t(i)] = p.Pixel(); r1[size_t(i)] = p.Pixel(); }
        const uint32_t fy = uint32_t(p.Int(0, 255));
        // lerpRows is compared with a bilinear sample whose two columns are equal and fx is 0,
        // which reduces it to a vertical blend of r0 and r1 by fy.
        k.lerpRows(out.data(), r0.data(), r1.data(), n, fy);
        for (int i = 0; i < n; ++i)
            ASSERT_LE(MaxChannelDifference(out[size_t(i)], ReferenceBilinear(r0[size_t(i)], r0[size_t(i)], r1[size_t(i)], r1[size_t(i)], 0, fy)), 1);

        std::vector<int32_t> x0(static_cast<size_t>(n));
        std::vector<uint16_t> weights(size_t(n) * 8);
        std::vector<uint32_t> fx(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // x0 ranges over 0..n-1, so x0 + 1 is at most n, the last valid index of r0.
            x0[size_t(i)] = p.Int(0, n - 1);
            fx[size_t(i)] = uint32_t(p.Int(0, 255));
            // Each pixel gets eight weights: four copies of 256 - fx, then four of fx, always
            // summing to 256; for fx = 64 that is 192 four times and 64 four times.
            for (int c = 0; c < 4; ++c) {
                weights[size_t(8 * i + c)] = uint16_t(256 - fx[size_t(i)]);
                weights[size_t(8 * i + 4 + c)] = uint16_t(fx[size_t(i)]);
            }
        }
        k.lerpColumns(out.data(), r0.data(), x0.data(), weights.data(), n);
        for (int i = 0; i < n; ++i) {
            // The reference repeats the same pair in both rows with fy 0, so it reduces to a
            // horizontal blend of a and b by fx.
            const uint32_t a = r0[size_t(x0[size_t(i)])], b = r0[size_t(x0[size_t(i)] + 1)];
            ASSERT_LE(MaxChannelDifference(out[size_t(i)], ReferenceBilinear(a, b, a, b, fx[size_t(i)], 0)), 1);
        }
    }
    // Linear samples along lines that cross the edges of a window.
    MemoryImage image = p.Sprite(13, 9);
    // The base pointer skips one 13-pixel row and one more pixel, so the window starts at pixel
    // (1, 1) of the sprite.
    const SourceWindow w{image.GetBits() + 13 + 1, 13, 11, 7};
    for (int round = 0; round < 300; ++round) {
        // Coordinates carry 16 fractional bits: u spans -3..14 pixels and v -3..10, well past the
        // window on both sides, so edge handling is sampled often.
        const int64_t u = p.Int(-3 << 16, 14 << 16), v = p.Int(-3 << 16, 10 << 16);
        // Steps of up to 90000, about 1.37 pixels, in either direction let lines cross several
        // edges within twenty samples.
        const int64_t du = p.Int(-90000, 90000), dv = p.Int(-90000, 90000);
        const int n = p.Int(1, 20);
        std::vector<uint32_t> out(static_cast<size_t>(n));
        // The kernel walks n samples from (u, v) by (du, dv); each is compared with the scalar
        // SampleLinear at the same stepped position.
        k.sampleLinear(out.data(), w, u, v, du, dv, n);
        for (int i = 0; i < n; ++i)
            ASSERT_LE(MaxChannelDifference(out[size_t(i)], SampleLinear(w, u + i * du, v + i * dv)), 1);
    }
}

// One instance per kernel set the processor supports, named after the set so a failure shows which
// one.
INSTANTIATE_TEST_SUITE_P(AllKernelSets, KernelTest, ::testing::ValuesIn(SupportedKernelSets()),
                         [](const auto& info) { return std::string(info.param->name); });

// --- Whole drawing operations against the reference renderer.

class BlitOperationTest : public ::testing::TestWithParam<const KernelSet*> {
protected:
    // Selection must succeed, otherwise every operation in the test would run with whatever set
    // was active before.
    void SetUp() override { ASSERT_TRUE(SelectKernels(GetParam()->isa)); }
    void TearDown() override { SelectKernels(previous_); }
    // Initialised when the fixture is constructed, which happens before SetUp switches sets, so it
    // records the set to put back in TearDown.
    Isa previous_ = ActiveKernels().isa;
};

TEST_P(BlitOperationTest, EveryPrimitiveMatchesTheReference) {
    Pictures p(4242);
    for (int round = 0; round < 60; ++round) {
        // One round in three draws onto a destination with alpha; the rest onto an opaque one.
        const bool destAlpha = round % 3 == 0;
        const MemoryImage start = p.Destination(p.Int(20, 90), p.Int(20, 70), destAlpha);
        const int sw = p.Int(1, 60), sh = p.Int(1, 50);
        // Rounds 1, 5, 9 and so on use a fully opaque source, the others a sprite with gaps and
        // soft areas.
        MemoryImage src = (round % 4 == 1) ? p.Opaque(sw, sh) : p.Sprite(sw, sh);
        const Rect srcRect(p.Int(0, sw - 1), p.Int(0, sh - 1), 0, 0);
        // Width runs from 1 to sw - x and height likewise, so the part always lies inside the
        // source and is never empty.
        const Rect part(srcRect.x, srcRect.y, p.Int(1, sw - srcRect.x), p.Int(1, sh - srcRect.y));
        const Color color = p.RandomColor();
        const int mode = p.Int(0, 2) == 0 ? kDrawModeAdditive : kDrawModeNormal;
        const bool linear = p.Int(0, 1) == 1;
        // The clip may start off the top-left and may have zero width or height, in which case
        // nothing should be drawn.
        const Rect clip(p.Int(-5, 20), p.Int(-5, 20), p.Int(0, 100), p.Int(0, 80));
        // Positions run from 30 pixels off the top-left up to the far edge of the destination.
        const int x = p.Int(-30, start.GetWidth()), y = p.Int(-30, start.GetHeight());
        const Rect destRect(x, y, p.Int(1, 120), p.Int(1, 90));
        // One round in eight uses an angle of exactly 0; otherwise the angle runs over about one
        // turn either way in steps of 0.01 radians.
        const double angle = (p.Int(0, 7) == 0) ? 0.0 : (p.Int(-628, 628) / 100.0);
        // The centre may sit anywhere from the part's corner to its far edge, both ends included.
        const float cx = float(p.Int(0, part.width)), cy = float(p.Int(0, part.height));
        Matrix3 m;
        // Each of the four linear entries runs over -2..2 in steps of 0.01, so mirrored, sheared
        // and even singular matrices occur.
        m.m[0][0] = p.Int(-200, 200) / 100.0f; m.m[0][1] = p.Int(-200, 200) / 100.0f;
        m.m[1][0] = p.Int(-200, 200) / 100.0f; m.m[1][1] = p.Int(-200, 200) / 100.0f;
        m.m[0][2] = float(p.Int(-10, 10)); m.m[1][2] = float(p.Int(-10, 10));

        struct Op {
            const char* name;
            std::function<void(MemoryImage&)> fast, plain;
        } ops[] = {
            {"fill", [&](MemoryImage& d) { d.FillRect(destRect, color, mode); },
             [&](MemoryImage& d) { Reference::FillRect(d, destRect, color, mode); }},
            {"blit", [&](MemoryImage& d) { d.Blit(&src, x, y, part, color, mode); },
             [&](MemoryImage& d) { Reference::Blit(d, src, x, y, part, color, mode); }},
            {"mirror", [&](MemoryImage& d) { d.BlitMirror(&src, x, y, part, clip, color, mode); },
             [&](MemoryImage& d) { Reference::BlitMirror(d, src, x, y, part, clip, color, mode); }},
            {"stretch",
             [&](MemoryImage& d) { d.StretchBlit(&src, destRect, part, clip, color, mode, linear); },
             [&](MemoryImage& d) {
                 Reference::StretchBlit(d, src, destRect, part, clip, color, mode, linear);
             }},
            // The third stretch of one size draws the copy kept from the second.
            {"stretch kept",
             [&](MemoryImage& d) {
                 // Two stretches of the same size land on throwaway copies of start, so the one
                 // into d is the third and the reference still draws plainly.
                 for (int i = 0; i < 2; ++i) {
                     MemoryImage before = start;
                     before.StretchBlit(&src, destRect, part, clip, color, mode, linear);
                 }
                 d.StretchBlit(&src, destRect, part, clip, color, mode, linear);
             },
             [&](MemoryImage& d) {
                 Reference::StretchBlit(d, src, destRect, part, clip, color, mode, linear);
             }},
            {"rotated",
             [&](MemoryImage& d) {
                 d.BlitRotated(&src, float(x), float(y), clip, color, mode, angle, cx, cy, part, linear);
             },
             [&](MemoryImage& d) {
                 Reference::BlitRotated(d, src, float(x), float(y), clip, color, mode, angle, cx, cy,
                                        part, linear);
             }},
            {"matrix",
             [&](MemoryImage& d) { d.BlitMatrix(&src, float(x), float(y), m, clip, color, mode, part, linear); },
             [&](MemoryImage& d) {
                 Reference::BlitMatrix(d, src, float(x), float(y), m, clip, color, mode, part, linear);
             }},
        };
        // Every operation in every round starts from its own two copies of the same destination.
        for (const Op& op : ops) {
            MemoryImage fast = start, plain = start;
            op.fast(fast);
            op.plain(plain);
            ASSERT_TRUE(WithinOneUnit(fast, plain))
                << GetParam()->name << " " << op.name << " round " << round << " mode " << mode
                << " linear " << linear << " destAlpha " << destAlpha;
        }
    }
}

TEST_P(BlitOperationTest, LargeStretchesAndRotationsMatchTheReference) {
    // Sizes like the game's: a background shrunk, sprites grown, particles turned.
    Pictures p(7);
    // A 256 by 192 opaque background is shrunk to 172 by 129, and a 71 by 71 sprite is grown to
    // 140 by 90, starting 20 pixels off the left edge.
    MemoryImage background = p.Opaque(256, 192);
    MemoryImage sprite = p.Sprite(71, 71);
    // Each pass starts from a fresh destination; the three draws accumulate on both images before
    // the single comparison.
    for (bool linear : {false, true}) {
        MemoryImage fast = p.Destination(200, 150, false), plain = fast;
        const Rect clip = fast.GetRect();
        fast.StretchBlit(&background, Rect(3, 2, 172, 129), background.GetRect(), clip,
                         Color::White(), 0, linear);
        Reference::StretchBlit(plain, background, Rect(3, 2, 172, 129), background.GetRect(), clip,
                               Color::White(), 0, linear);
        fast.StretchBlit(&sprite, Rect(-20, 40, 140, 90), sprite.GetRect(), clip,
                         Color(200, 100, 50, 128), 0, linear);
        Reference::StretchBlit(plain, sprite, Rect(-20, 40, 140, 90), sprite.GetRect(), clip,
                               Color(200, 100, 50, 128), 0, linear);
        fast.BlitRotated(&sprite, 60, 30, clip, Color(255, 255, 255, 128), 1, 0.7, 35.5f, 35.5f,
                         sprite.GetRect(), linear);
        Reference::BlitRotated(plain, sprite, 60, 30, clip, Color(255, 255, 255, 128), 1, 0.7,
                               35.5f, 35.5f, sprite.GetRect(), linear);
        EXPECT_TRUE(WithinOneUnit(fast, plain)) << "linear " << linear;
    }
}

// A picture stretched to one size again and again keeps a copy of that size from the second
// time on; the copy goes when the picture changes, and a size too large is never kept.
TEST(ScaledCopiesTest, ACopyIsKeptFromTheSecondTimeAndGoesWhenThePictureChanges) {
    MemoryImage picture(40, 30);
    picture.Clear(0xFFFF0000u);
    MemoryImage screen(200, 150);
    screen.Clear(0xFF000000u);
    // PixelsHeld is read relative to this starting value, since copies kept elsewhere may already
    // count towards it.
    const long before = ScaledCopies::PixelsHeld();
    const auto stretch = [&](const Rect& dest) {
        screen.StretchBlit(&picture, dest, picture.GetRect(), screen.GetRect(), Color::White(),
                           kDrawModeNormal, true);
    };
    // The first stretch of a size keeps nothing.
    stretch(Rect(0, 0, 36, 27));
    EXPECT_EQ(ScaledCopies::PixelsHeld(), before);
    stretch(Rect(0, 0, 36, 27));
    // The second keeps one copy of 36 by 27, adding 972 pixels.
    EXPECT_EQ(ScaledCopies::PixelsHeld(), before + 36 * 27);
    picture.Clear(0xFF0000FFu);
    // Clearing the picture drops its copy at once, before any further stretch.
    EXPECT_EQ(ScaledCopies::PixelsHeld(), before);
    stretch(Rect(0, 0, 36, 27));
    stretch(Rect(0, 0, 36, 27));
    stretch(Rect(0, 0, 36, 27));
    // The copy kept after the change must show the new blue, not the red held before it.
    EXPECT_EQ(screen.GetPixel(20, 20), 0xFF0000FFu);
    // However often it repeats, the 3000 by 2000 size is never kept, so only the one 36 by 27 copy
    // remains.
    for (int i = 0; i < 3; ++i) stretch(Rect(0, 0, 3000, 2000));
    EXPECT_EQ(ScaledCopies::PixelsHeld(), before + 36 * 27);
}

// The operation tests run once per supported kernel set, named after the set.
INSTANTIATE_TEST_SUITE_P(AllKernelSets, BlitOperationTest,
                         ::testing::ValuesIn(SupportedKernelSets()),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
