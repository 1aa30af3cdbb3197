// Colour, drawing context and transform: positions, clipping, state, the blending formulas on
// single pixels, and where transformed pictures land.
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace Orvane;

// Checks exact pixel values for Color packing, Graphics positioning, clipping and state, the blend
// formulas on single pixels, Transform2D forms, and which drawing primitive a transformed draw
// reaches. The four constants are opaque, mutually distinct colours, so any misplaced pixel shows
// against the opaque black canvas that Screen returns. Picture fills a new image row by row from a
// list. PrimitiveLog wraps MemoryImage so that each primitive override records its name, position
// and filtering flag before drawing as usual. The last two tests sit outside the anonymous
// namespace but still use its helpers from the same translation unit.
constexpr uint32_t kA = 0xFF102030, kB = 0xFF405060, kC = 0xFF708090, kD = 0xFFA0B0C0;

// Every pixel starts as 0xFF000000, the value the tests compare against to mean untouched.
MemoryImage Screen(int w = 40, int h = 30) {
    MemoryImage screen(w, h);
    screen.Clear(0xFF000000u);
    return screen;
}

// Values are placed in row-major order, the column being i % w and the row i / w; a shorter list
// leaves the remaining pixels as constructed.
MemoryImage Picture(int w, int h, std::initializer_list<uint32_t> pixels) {
    MemoryImage image(w, h);
    int i = 0;
    for (uint32_t p : pixels) { image.SetPixel(i % w, i / w, p); ++i; }
    return image;
}

TEST(ColorTest, PackedAlphaOfZeroReadsAsOpaque) {
    // The packed value has alpha byte 0, yet the colour reads as fully opaque.
    const Color red(0x00FF0000u);
    EXPECT_EQ(red, Color(255, 0, 0, 255));
    EXPECT_EQ(Color(0x80112233u), Color(0x11, 0x22, 0x33, 0x80));
    EXPECT_EQ(Color(0x01FFFFFFu).a, 1);
    // 78, 12, 34 and 56 are 0x4E, 0x0C, 0x22 and 0x38, packed as alpha, red, green, blue.
    EXPECT_EQ(Color(12, 34, 56, 78).ToInt(), 0x4E0C2238u);
    EXPECT_EQ(Color(300, -5, 10).ToInt(), 0xFFFF000Au);   // channels are clamped when packed
    // Neutral means opaque white; 0x00FFFFFF counts because zero alpha reads as 255, while 254
    // does not.
    EXPECT_TRUE(Color(0xFFFFFFFFu).IsNeutral());
    EXPECT_TRUE(Color(0x00FFFFFFu).IsNeutral());
    EXPECT_FALSE(Color(255, 255, 255, 254).IsNeutral());
    EXPECT_EQ(Graphics().GetColor(), Color(0, 0, 0, 255));
}

TEST(GraphicsTest, PositionsAreTranslatedThenTruncated) {
    const MemoryImage dot = Picture(1, 1, {kA});
    struct Case { float tx, ty; int x, y; int wantX, wantY; } cases[] = {
        {0.5f, 0.5f, 3, 4, 3, 4},    // 3.5 -> 3
        {1.7f, 0.0f, 3, 4, 4, 4},    // 4.7 -> 4
        {-0.5f, 0.0f, 0, 4, 0, 4},   // -0.5 -> 0 (toward zero)
        {-1.5f, 0.0f, 0, 4, -1, 4},  // -1.5 -> -1: off screen
    };
    // Each translation gets a fresh screen and a fresh copy of the dot.
    for (const Case& c : cases) {
        MemoryImage screen = Screen();
        Graphics g(&screen);
        g.TranslateF(c.tx, c.ty);
        MemoryImage src = dot;
        g.DrawImage(&src, c.x, c.y);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                EXPECT_EQ(screen.GetPixel(x, y), (x == c.wantX && y == c.wantY) ? kA : 0xFF000000u)
                    << "translation " << c.tx << " at " << x << "," << y;
    }
}

TEST(GraphicsTest, ClipStateStackAndCopies) {
    MemoryImage screen = Screen();
    MemoryImage block = Picture(4, 4, {});
    block.Clear(kB);
    Graphics g(&screen);
    g.Translate(10, 10);
    g.SaveState();
    // Clip coordinates go through the translation of 10, so the clip becomes the screen rectangle
    // (11, 11, 2, 2).
    g.ClipRect(1, 1, 2, 2);            // screen pixels 11..12
    g.SetColor(Color(kC));
    EXPECT_EQ(g.GetClipRect(), Rect(11, 11, 2, 2));
    // The copy takes the current state, so its clip and colour match g, but later changes to g do
    // not reach it.
    Graphics copy(g);                  // copies the state
    // The 4 by 4 block lands on screen pixels 10..13, and the clip leaves only 11..12 in each
    // direction.
    copy.DrawImage(&block, 0, 0);
    g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
    EXPECT_EQ(copy.GetDrawMode(), Graphics::DRAWMODE_NORMAL);
    // The first restore undoes everything set after the save (clip, colour and draw mode), while
    // the translation made before the save stays.
    g.RestoreState();
    g.RestoreState();                  // nothing saved any more: no change
    EXPECT_EQ(g.GetClipRect(), screen.GetRect());
    EXPECT_EQ(g.GetDrawMode(), Graphics::DRAWMODE_NORMAL);
    EXPECT_EQ(g.GetColor(), Color::Black());
    EXPECT_FLOAT_EQ(g.GetTransX(), 10.0f);
    for (int y = 8; y < 16; ++y)
        for (int x = 8; x < 16; ++x) {
            const bool inside = x >= 11 && x < 13 && y >= 11 && y < 13;
            EXPECT_EQ(screen.GetPixel(x, y), inside ? kB : 0xFF000000u) << x << "," << y;
        }
}

TEST(GraphicsTest, SourceRectangleMustLieWithinTheImage) {
    MemoryImage screen = Screen();
    MemoryImage src = Picture(2, 2, {kA, kB, kC, kD});
    Graphics g(&screen);
    // Each of these four source rectangles runs past the 2 by 2 image on one side, so all four
    // draws must be rejected whole, not clipped.
    g.DrawImage(&src, 0, 0, Rect(1, 1, 2, 1));     // sticks out: nothing
    g.DrawImage(&src, 0, 0, Rect(-1, 0, 1, 1));
    g.DrawImage(&src, Rect(0, 0, 9, 9), Rect(0, 0, 3, 2));
    g.DrawImageRotated(&src, 5, 5, 1.0, Rect(0, 0, 2, 3));
    for (uint32_t p : screen.Pixels()) ASSERT_EQ(p, 0xFF000000u);
    // Column x = 1, rows 0 and 1, so kB lands above kD.
    g.DrawImage(&src, 5, 6, Rect(1, 0, 1, 2));     // the right column
    EXPECT_EQ(screen.GetPixel(5, 6), kB);
    EXPECT_EQ(screen.GetPixel(5, 7), kD);
    EXPECT_EQ(screen.GetPixel(6, 6), 0xFF000000u);
}

TEST(GraphicsTest, FillFollowsColourAndAlpha) {
    MemoryImage screen = Screen();
    Graphics g(&screen);
    g.SetColor(Color(200, 100, 0, 0));
    g.FillRect(0, 0, 5, 5);                         // alpha 0: nothing
    EXPECT_EQ(screen.GetPixel(2, 2), 0xFF000000u);
    g.SetColor(Color(200, 100, 0, 128));
    // Green works the same way: 100 x 128 / 256 = 50, which is 0x32.
    g.FillRect(0, 0, 5, 5);                         // (200 x 128 + 0) / 256 = 100
    EXPECT_EQ(screen.GetPixel(2, 2), 0xFF643200u);

    // An image with alpha accumulates it: Ao = Ad + (255 - Ad) x a / 255.
    MemoryImage layer(4, 4);
    Graphics h(&layer);
    h.SetColor(Color(255, 255, 255, 128));
    h.FillRect(0, 0, 4, 4);
    // The first fill on the fresh layer stores the colour's own alpha: 0 + 255 x 128 / 255 = 128.
    EXPECT_EQ(layer.GetPixel(1, 1) >> 24, 128u);
    h.FillRect(0, 0, 4, 4);
    // The second adds 127 x 128 / 255 = 63 in integers, giving alpha 191.
    EXPECT_EQ(layer.GetPixel(1, 1) >> 24, 128u + 127u * 128u / 255u);
    h.SetColor(Color(1, 2, 3));
    h.FillRect(0, 0, 4, 4);                         // opaque colour: stored as is
    EXPECT_EQ(layer.GetPixel(3, 3), 0xFF010203u);
}

TEST(GraphicsTest, NormalBlendMatchesTheFormulasOnSinglePixels) {
    // Destination without alpha: c = (S' x a + D x (256 - a)) / 256.
    MemoryImage screen = Screen(2, 1);
    screen.SetPixel(0, 0, 0xFF204060u);
    MemoryImage src = Picture(1, 1, {0x80C86400u});   // (200, 100, 0) at alpha 128
    Graphics g(&screen);
    g.DrawImage(&src, 0, 0);
    // Red (200 x 128 + 0x20 x 128) / 256 = 116, green (100 x 128 + 64 x 128) / 256 = 82, blue 96 x
    // 128 / 256 = 48.
    EXPECT_EQ(screen.GetPixel(0, 0), Color(116, 82, 48, 255).ToInt());
    // Tinted: S' = S x C / 256, a = As x Ac / 255.
    screen.SetPixel(0, 0, 0xFF000000u);
    g.SetColor(Color(128, 255, 255, 255));
    // With colourised images on, the red tint of 128 gives S' red 200 x 128 / 256 = 100 and green
    // 100 x 255 / 256 = 99, while alpha stays 128 x 255 / 255 = 128.
    g.SetColorizeImages(true);
    g.DrawImage(&src, 0, 0);
    // On black: red 100 x 128 / 256 = 50 and green 99 x 128 / 256 = 49 in integers.
    EXPECT_EQ(screen.GetPixel(0, 0), Color(50, 49, 0, 255).ToInt());

    // Destination with alpha: Ao = Ad + (255 - Ad) x a / 255, w = a x 255 / Ao.
    MemoryImage layer(1, 1);
    layer.SetPixel(0, 0, 0x00000000u);
    Graphics h(&layer);
    // A fully transparent destination gets Ao = 255 x 128 / 255 = 128 and weight 128 x 255 / 128 =
    // 255, and the expected colour channels are each one below the source's.
    h.DrawImage(&src, 0, 0);
    EXPECT_EQ(layer.GetPixel(0, 0), Color(199, 99, 0, 128).ToInt());
}

TEST(GraphicsTest, AdditiveNeverChangesTheDestinationAlpha) {
    MemoryImage layer(16, 16);
    // The 256 pixels carry every alpha value 0..255 once, over the same colour.
    for (int i = 0; i < 256; ++i) layer.SetPixel(i % 16, i / 16, (uint32_t(i) << 24) | 0x203040u);
    const MemoryImage before = layer;
    MemoryImage src(16, 16);
    // Source alpha is 0xC0, that is 192.
    src.Clear(0xC0FFFFFFu);
    Graphics g(&layer);
    g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
    g.DrawImage(&src, 0, 0);
    g.SetColor(Color(255, 0, 0, 200));
    g.FillRect(0, 0, 16, 16);
    // With linear blend on, the rotated and stretched draws that follow are covered as well.
    g.SetLinearBlend(true);
    g.DrawImageRotated(&src, 0, 0, 0.5);
    g.DrawImage(&src, Rect(0, 0, 16, 16), Rect(0, 0, 5, 5));
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(layer.GetPixel(i % 16, i / 16) >> 24, before.GetPixel(i % 16, i / 16) >> 24);
        // After the four additive draws every pixel's colour bits must have grown, while its alpha
        // is unchanged.
        EXPECT_GT(layer.GetPixel(i % 16, i / 16) & 0xFFFFFFu, 0x203040u);
    }
    // c = min(255, D + S x As / 256): 0x20 + 255 x 192 / 256 = 0x20 + 191.
    EXPECT_EQ((before.GetPixel(0, 0) & 0xFF) + 191 + 0, (layer.GetPixel(0, 0) & 0xFF) - 0);
}

TEST(Transform2DTest, SimpleFormsSwitchToTheMatrixWhenMixed) {
    Transform2D t;
    EXPECT_EQ(t.GetForm(), Transform2D::Form::Identity);
    t.RotateRadians(0.25f);
    // Rotations add up while the form stays Rotation: 0.25 + 0.5 = 0.75.
    t.RotateRadians(0.5f);
    EXPECT_EQ(t.GetForm(), Transform2D::Form::Rotation);
    EXPECT_FLOAT_EQ(t.GetRotation(), 0.75f);
    // A scale after a rotation cannot be kept in either simple form, so the transform switches to
    // the matrix.
    t.Scale(2.0f, 3.0f);
    ASSERT_EQ(t.GetForm(), Transform2D::Form::Matrix);
    const Matrix3 m = t.Matrix();   // S x R
    const float c = std::cos(0.75f), s = std::sin(0.75f);
    // The first row is scaled by 2 and the second by 3, over the rotation's cos and sin terms.
    EXPECT_NEAR(m.m[0][0], 2 * c, 1e-6);
    EXPECT_NEAR(m.m[0][1], 2 * s, 1e-6);
    EXPECT_NEAR(m.m[1][0], -3 * s, 1e-6);
    EXPECT_NEAR(m.m[1][1], 3 * c, 1e-6);
    // Translation goes into the third column.
    t.Translate(5, 7);
    EXPECT_FLOAT_EQ(t.Matrix().m[0][2], 5.0f);
    EXPECT_FLOAT_EQ(t.Matrix().m[1][2], 7.0f);

    Transform2D scales;
    scales.Scale(2, 2);
    // Successive scales multiply and keep the Scale form: 2 x -0.5 = -1.
    scales.Scale(-0.5f, 1);
    EXPECT_EQ(scales.GetForm(), Transform2D::Form::Scale);
    EXPECT_FLOAT_EQ(scales.GetScaleX(), -1.0f);
    Transform2D degrees;
    degrees.RotateDegrees(90.0f);
    // Exact equality: degrees are converted with this float value of pi.
    EXPECT_EQ(degrees.GetRotation(), 90.0f * 3.1415927f / 180.0f);
}

// A 2 x 2 picture [A B; C D] drawn through transforms centred on (10, 10).
class TransformDrawTest : public ::testing::Test {
protected:
    MemoryImage screen = Screen();
    MemoryImage quad = Picture(2, 2, {kA, kB, kC, kD});
    Graphics g{&screen};
    // Centred on (10, 10), the 2 by 2 picture covers pixels 9..10 in each direction, and exactly
    // four pixels may differ from black.
    void ExpectQuad(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br) {
        EXPECT_EQ(screen.GetPixel(9, 9), tl);
        EXPECT_EQ(screen.GetPixel(10, 9), tr);
        EXPECT_EQ(screen.GetPixel(9, 10), bl);
        EXPECT_EQ(screen.GetPixel(10, 10), br);
        int drawn = 0;
        for (uint32_t p : screen.Pixels()) drawn += p != 0xFF000000u;
        EXPECT_EQ(drawn, 4);
    }
};

TEST_F(TransformDrawTest, IdentityDrawsPlainlyAboutTheCentre) {
    g.DrawImageWithTransform(&quad, Transform2D(), 10, 10);
    ExpectQuad(kA, kB, kC, kD);
}

TEST_F(TransformDrawTest, ScaleOfMinusOneMirrors) {
    Transform2D t;
    t.Scale(-1, 1);
    g.DrawImageWithTransform(&quad, t, 10, 10);
    // A horizontal mirror swaps the columns: B A over D C.
    ExpectQuad(kB, kA, kD, kC);
}

TEST_F(TransformDrawTest, VerticalMirrorGoesThroughTheMatrix) {
    Transform2D t;
    t.Scale(1, -1);
    g.DrawImageWithTransform(&quad, t, 10, 10);
    // A vertical mirror swaps the rows: C D over A B.
    ExpectQuad(kC, kD, kA, kB);
}

TEST_F(TransformDrawTest, RotationTurnsCounterClockwiseOnScreen) {
    for (bool matrix : {false, true}) {
        screen.Clear(0xFF000000u);
        Transform2D t;
        t.RotateRadians(float(M_PI / 2));
        // The extra zero translation leaves the turn unchanged, and both loop passes must give the
        // same result.
        if (matrix) t.Translate(0, 0);   // same turn, drawn through the matrix
        g.DrawImageWithTransform(&quad, t, 10, 10);
        // A quarter turn puts B at the top-left and D at the top-right, with A and C below.
        ExpectQuad(kB, kD, kA, kC);
    }
    screen.Clear(0xFF000000u);
    // A half turn about its own centre reverses the picture through its middle point.
    g.DrawImageRotated(&quad, 9, 9, M_PI);   // about its own centre
    ExpectQuad(kD, kC, kB, kA);
}

TEST_F(TransformDrawTest, OtherScalesStretchAboutTheCentre) {
    Transform2D t;
    t.Scale(2, 2);
    g.SetFastStretch(true);
    g.DrawImageWithTransform(&quad, t, 10, 10);
    // Scaled by 2 about (10, 10), the picture covers 8..11 and each source pixel becomes a 2 by 2
    // block.
    EXPECT_EQ(screen.GetPixel(8, 8), kA);
    EXPECT_EQ(screen.GetPixel(9, 9), kA);
    EXPECT_EQ(screen.GetPixel(10, 8), kB);
    EXPECT_EQ(screen.GetPixel(11, 11), kD);
    EXPECT_EQ(screen.GetPixel(12, 12), 0xFF000000u);
}

TEST_F(TransformDrawTest, RotationThenScaleDrawsThroughTheMatrix) {
    // The sprite registry's rotated sprites: a rotation (here none) and then a scale.
    Transform2D t;
    t.RotateDegrees(0.0f);
    t.Scale(2.0f, 2.0f);
    // Even a zero-degree rotation followed by a scale yields the Matrix form.
    ASSERT_EQ(t.GetForm(), Transform2D::Form::Matrix);
    g.DrawImageWithTransform(&quad, t, 10, 10);
    for (int y = 6; y < 14; ++y)
        for (int x = 6; x < 14; ++x) {
            uint32_t want = 0xFF000000u;
            if (x >= 8 && x < 12 && y >= 8 && y < 12)
                want = y < 10 ? (x < 10 ? kA : kB) : (x < 10 ? kC : kD);
            EXPECT_EQ(screen.GetPixel(x, y), want) << x << "," << y;
        }
}

// Which primitive a transformed draw reaches, and where.
struct PrimitiveLog : MemoryImage {
    // Each override records the call and then forwards to MemoryImage, so pixels are drawn as
    // usual and last holds the most recent primitive.
    PrimitiveLog() : MemoryImage(40, 30) {}
    std::string last;
    float x = 0.0f, y = 0.0f;
    bool linear = false;
    void Blit(Image* src, int px, int py, const Rect& r, const Color& c, int mode) override {
        Note("plain", px, py, false);
        MemoryImage::Blit(src, px, py, r, c, mode);
    }
    void BlitMirror(Image* src, int px, int py, const Rect& r, const Rect& clip, const Color& c,
                    int mode) override {
        Note("mirror", px, py, false);
        MemoryImage::BlitMirror(src, px, py, r, clip, c, mode);
    }
    void BlitRotated(Image* src, float px, float py, const Rect& clip, const Color& c, int mode,
                     double angle, float cx, float cy, const Rect& r, bool lin) override {
        Note("rotated", px, py, lin);
        MemoryImage::BlitRotated(src, px, py, clip, c, mode, angle, cx, cy, r, lin);
    }
    void StretchBlit(Image* src, const Rect& dest, const Rect& r, const Rect& clip,
                     const Color& c, int mode, bool lin) override {
        // A stretch is recorded at the integer corner of its destination rectangle.
        Note("stretch", static_cast<float>(dest.x), static_cast<float>(dest.y), lin);
        MemoryImage::StretchBlit(src, dest, r, clip, c, mode, lin);
    }
    void BlitMatrix(Image* src, float px, float py, const Matrix3& m, const Rect& clip,
                    const Color& c, int mode, const Rect& r, bool lin) override {
        Note("matrix", px, py, lin);
        MemoryImage::BlitMatrix(src, px, py, m, clip, c, mode, r, lin);
    }
    // Overwrites the previous record, so only the final primitive of a draw is seen.
    void Note(const char* what, float px, float py, bool lin) {
        last = what;
        x = px;
        y = py;
        linear = lin;
    }
};

// Accelerated, every transformed draw goes through the matrix at its exact float position,
// filtered; otherwise simple transforms take their own paths at the truncated position.
TEST(GraphicsTest, AcceleratedTransformsAlwaysTakeTheMatrixAtTheirFloatPosition) {
    MemoryImage quad = Picture(2, 2, {kA, kB, kC, kD});
    Transform2D identity, turn, stretch, mirror, turnThenStretch;
    turn.RotateRadians(0.5f);
    stretch.Scale(2.0f, 2.0f);
    mirror.Scale(-1.0f, 1.0f);
    turnThenStretch.RotateRadians(0.5f);
    turnThenStretch.Scale(2.0f, 2.0f);
    struct Case {
        const Transform2D* transform;
        const char* plainPath;
    };
    // Each transform is paired with the primitive it must reach when acceleration is off.
    const Case cases[] = {{&identity, "plain"}, {&turn, "rotated"}, {&stretch, "stretch"},
                          {&mirror, "mirror"}, {&turnThenStretch, "matrix"}};
    for (const Case& c : cases) {
        for (const bool accelerated : {false, true}) {
            SCOPED_TRACE(std::string(c.plainPath) + (accelerated ? ", accelerated" : ""));
            PrimitiveLog screen;
            Graphics g(&screen);
            // Turning acceleration on also turns linear blending on and fast stretching off, as
            // the next two checks require.
            g.SetAccelerated(accelerated);
            EXPECT_EQ(g.GetLinearBlend(), accelerated);
            EXPECT_EQ(g.GetFastStretch(), !accelerated);
            g.TranslateF(0.25f, 0.0f);
            g.DrawImageWithTransform(&quad, *c.transform, 10.5f, 10.25f);
            if (accelerated) {
                EXPECT_EQ(screen.last, "matrix");
                // The float position includes the translation: 10.5 + 0.25 = 10.75, and y keeps
                // 10.25.
                EXPECT_FLOAT_EQ(screen.x, 10.75f);
                EXPECT_FLOAT_EQ(screen.y, 10.25f);
                EXPECT_TRUE(screen.linear);
            } else {
                EXPECT_EQ(screen.last, c.plainPath);
                // Without acceleration only x is checked, and it must be a whole pixel.
                EXPECT_EQ(screen.x, std::trunc(screen.x));   // a whole pixel
            }
        }
    }
}

TEST(GraphicsTest, MirroredDrawIsClippedFromTheOtherSide) {
    MemoryImage screen = Screen();
    MemoryImage row = Picture(3, 1, {kA, kB, kC});
    Graphics g(&screen);
    // Mirrored, the row reads C B A from x = -1, so C falls off the left edge and only B and A are
    // drawn.
    g.DrawImageMirror(&row, -1, 0);     // C B A, the C column off screen
    EXPECT_EQ(screen.GetPixel(0, 0), kB);
    EXPECT_EQ(screen.GetPixel(1, 0), kA);
    EXPECT_EQ(screen.GetPixel(2, 0), 0xFF000000u);
}

TEST(GraphicsTest, ScaleTurnsPlainDrawsIntoStretchedOnes) {
    MemoryImage screen = Screen();
    MemoryImage dot = Picture(1, 1, {kA});
    Graphics g(&screen);
    g.SetFastStretch(true);
    // Scale 3 by 2 about (10, 10): x = 10 + (12 - 10) x 3 = 16 and y = 10, and the dot grows to 3
    // by 2 pixels, covering 16..18 and 10..11.
    g.SetScale(3, 2, 10, 10);
    g.DrawImage(&dot, 12, 10);          // x: 10 + (12 - 10) x 3 = 16
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(screen.GetPixel(x, y), (x >= 16 && x < 19 && y >= 10 && y < 12) ? kA : 0xFF000000u);
}

TEST(GraphicsTest, HostileArgumentsDrawNothingAndNeverCrash) {
    MemoryImage screen = Screen();
    MemoryImage src = Picture(2, 2, {kA, kB, kC, kD});
    // Default-constructed, so there are no pixels to read from or draw into.
    Image bare;                           // an image without pixels
    Graphics g(&screen);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    g.DrawImage(nullptr, 0, 0);
    g.DrawImage(&bare, 0, 0);
    g.DrawImage(&src, std::numeric_limits<int>::max(), std::numeric_limits<int>::min());
    // The position plus the width exceeds the largest int, so the end of the rectangle cannot be
    // computed naively.
    g.DrawImage(&src, Rect(std::numeric_limits<int>::max() - 1, 0, std::numeric_limits<int>::max(), 5),
                src.GetRect());
    g.DrawImageRotatedF(&src, nan, 0, 1.0, 1, 1, src.GetRect());
    g.DrawImageRotated(&src, 5, 5, std::numeric_limits<double>::infinity());
    Transform2D squash;
    // A zero scale squashes the picture to nothing.
    squash.Scale(0, 0);
    g.DrawImageWithTransform(&src, squash, 5, 5);
    Matrix3 m;
    m.m[0][0] = inf;
    g.DrawImageMatrix(&src, m, 5, 5, src.GetRect());
    // The NaN and infinite translation applies to every later draw through g, including the line,
    // and none of them may touch a pixel.
    g.TranslateF(nan, inf);
    g.DrawImage(&src, 0, 0);
    g.FillRect(0, 0, 10, 10);
    g.DrawLine(0, 0, 1000000, 3);
    for (uint32_t p : screen.Pixels()) ASSERT_EQ(p, 0xFF000000u);
    // Drawing onto the pixel-less image must simply return.
    Graphics onBare(&bare);
    onBare.DrawImage(&src, 0, 0);
    onBare.FillRect(0, 0, 4, 4);
}

TEST(GraphicsTest, DrawingAnImageIntoItselfReadsTheOldPixels) {
    MemoryImage image = Picture(3, 1, {kA, kB, kC});
    Graphics g(&image);
    // Source and destination overlap: columns 0..1 are copied onto 1..2, and reading the old
    // pixels gives A A B rather than A A A.
    g.DrawImage(&image, 1, 0, Rect(0, 0, 2, 1));
    EXPECT_EQ(image.GetPixel(0, 0), kA);
    EXPECT_EQ(image.GetPixel(1, 0), kA);
    EXPECT_EQ(image.GetPixel(2, 0), kB);
}

TEST(MemoryImageTest, AlphaFactsFollowThePixels) {
    MemoryImage image(4, 2);
    // A freshly constructed image reports transparency before any pixel has been set.
    EXPECT_TRUE(image.HasTransparency());
    image.Clear(0xFF123456u);
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_FALSE(image.HasTransparency());
    // Drawing into an image refreshes what it knows about itself as a source.
    Graphics g(&image);
    g.SetColor(Color(0, 0, 0, 255));
    g.FillRect(0, 0, 1, 1);
    MemoryImage screen = Screen(4, 2);
    Graphics s(&screen);
    s.DrawImage(&image, 0, 0);
    // The opaque black fill shows up at (0, 0) when the image is used as a source, while its
    // neighbour keeps the cleared colour.
    EXPECT_EQ(screen.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(screen.GetPixel(1, 0), 0xFF123456u);
    // Index 5 is pixel (1, 1) of the 4-wide image; the direct write is followed by BitsChanged
    // before transparency is queried again.
    image.GetBits()[5] = 0x00FFFFFFu;
    image.BitsChanged();
    EXPECT_TRUE(image.HasTransparency());

    // A zero width is rejected, as is a side one past kMaxSide, and after these failures the image
    // has width 0.
    EXPECT_FALSE(image.Create(0, 5));
    EXPECT_FALSE(image.Create(MemoryImage::kMaxSide + 1, 1));
    EXPECT_EQ(image.GetWidth(), 0);
    // Three values cannot fill a 2 by 2 image, so SetPixels refuses them.
    EXPECT_FALSE(image.SetPixels(2, 2, std::vector<uint32_t>(3)));
    MemoryImage surface(2, 2);
    surface.SetNoAlpha(true);
    // A fresh surface marked with SetNoAlpha reads as opaque black.
    EXPECT_EQ(surface.GetPixel(1, 1), 0xFF000000u);
    EXPECT_TRUE(surface.IsOpaqueDestination());
}

}  // namespace

TEST(GraphicsTest, AdditiveFadesWithTheColourAlpha) {
    // A fading additive effect is drawn tinted with a falling alpha: half alpha adds half.
    MemoryImage screen(8, 1);
    screen.Clear(0xFF000000u);
    MemoryImage src(8, 1);
    // Each channel is 0xC8, that is 200.
    src.Clear(0xFFC8C8C8u);
    Graphics g(&screen);
    g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
    g.SetColorizeImages(true);
    g.SetColor(Color(255, 255, 255, 128));
    g.DrawImage(&src, 0, 0);
    // a = 255 x 128 / 255 = 128; S' = 200 x 255 / 256 = 199; 199 x 128 / 256 = 99.
    for (int x = 0; x < 8; ++x) EXPECT_NEAR(int(screen.GetPixel(x, 0) & 0xFF), 99, 1) << x;
}

// Real size: a destination whose density is the real scale takes logical coordinates; each
// edge lands at its scaled value, so neighbouring rectangles tile at any scale, and a picture
// of the destination's density is copied pixel for pixel.
TEST(GraphicsRealSizeTest, LogicalPlacesScaleToTheRealSize) {
    struct Case {
        float scale;
        int width, height, edge;
        Rect clip;
    };
    // 1440 / 800 as the display computes it.
    for (const Case& c : {Case{1440.0f / 800.0f, 72, 54, 12, Rect(18, 18, 9, 9)},
                          Case{2.0f, 80, 60, 14, Rect(20, 20, 10, 10)}}) {
        const float scale = c.scale;
        MemoryImage screen = Screen(c.width, c.height);
        screen.SetDensity(scale);
        Graphics g(&screen);
        EXPECT_EQ(g.GetDeviceScale(), scale);
        g.SetColor(Color(kA));
        g.FillRect(0, 0, 7, 30);
        g.SetColor(Color(kB));
        // The second rectangle starts exactly where the first ends, at logical 7, and covers the
        // rest of the width.
        g.FillRect(7, 0, 33, 30);
        // Column by column: the first colour up to 7 x scale, the second after it, no gap.
        const int edge = c.edge;
        for (int x = 0; x < screen.GetWidth(); ++x) {
            EXPECT_EQ(screen.GetPixel(x, 5), x < edge ? kA : kB) << scale << " column " << x;
        }
        // A clip set in logical units is the scaled rectangle.
        g.ClipRect(10, 10, 5, 5);
        EXPECT_EQ(g.GetClipRect(), c.clip);
    }

    // At scale 2 a 2x picture is copied exactly; a 1x picture fills the same (doubled) place.
    MemoryImage screen = Screen(80, 60);
    screen.SetDensity(2.0f);
    Graphics g(&screen);
    MemoryImage twice = Picture(4, 2, {kA, kB, kC, kD, kD, kC, kB, kA});
    twice.SetDensity(2.0f);
    // At logical (3, 4) the 2x picture lands on device (6, 8), and its 4 by 2 pixels are copied
    // one to one.
    g.DrawImage(&twice, 3, 4);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(screen.GetPixel(6 + i % 4, 8 + i / 4), twice.GetPixel(i % 4, i / 4)) << i;
    }
    // Device x 10 = 6 + 4 lies just past the copied picture.
    EXPECT_EQ(screen.GetPixel(10, 8), 0xFF000000u);   // the picture is 2 logical units wide
    MemoryImage once(2, 1);
    once.Clear(kC);
    // The 1x 2 by 1 picture at logical (10, 10) is doubled to 4 by 2 pixels from (20, 20), so it
    // ends before x 24 and y 22.
    g.DrawImage(&once, 10, 10);
    for (int y = 20; y < 22; ++y)
        for (int x = 20; x < 24; ++x) EXPECT_EQ(screen.GetPixel(x, y), kC) << x << "," << y;
    EXPECT_EQ(screen.GetPixel(24, 20), 0xFF000000u);
    EXPECT_EQ(screen.GetPixel(20, 22), 0xFF000000u);

    // Turned and mirrored pictures keep their logical place too: an unturned 1x picture
    // through the rotation path covers its doubled box, and a mirrored one as well (filtered:
    // the edges blend, the inside and what lies beyond the edge's pixel do not).
    MemoryImage turned = Screen(80, 60);
    turned.SetDensity(2.0f);
    Graphics t(&turned);
    MemoryImage block(4, 4);
    block.Clear(kD);
    // An angle of 1e-7 takes the rotation path without a visible turn; the 4 by 4 block at logical
    // 5 covers device 10..17, and the mirrored one at logical 20 covers 40..47.
    t.DrawImageRotated(&block, 5, 5, 1e-7);
    t.DrawImageMirror(&block, 20, 5);
    for (const int left : {10, 40}) {
        // Checks lie inside the box, past its right edge by two pixels and before its left edge by
        // two, avoiding the blended edge pixels.
        EXPECT_EQ(turned.GetPixel(left + 1, 11), kD) << left;
        EXPECT_EQ(turned.GetPixel(left + 6, 16), kD) << left;
        EXPECT_EQ(turned.GetPixel(left + 10, 11), 0xFF000000u) << left;
        EXPECT_EQ(turned.GetPixel(left - 2, 11), 0xFF000000u) << left;
    }
}
