// The GPU renderer's primitives against the software blitters: each case draws the same
// calls through Graphics into a software screen image and into the GPU renderer's frame, and
// the two pictures must agree within a unit or two per channel (filtering and rounding differ,
// never a shape). Also: textures follow their pictures (made once, copied again only when the
// pixels change, handed back when the picture goes), and a device reset makes every one again.
#include "GpuTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/platform/sdl/SdlGpuRenderer.h"
#include "support/FrameCompare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace Orvane;

// A cut-out with soft edges and a colour ramp: what sprites look like.
MemoryImage Blob(int w, int h, float density = 1.0f) {
    MemoryImage image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            const double r = std::sqrt(dx * dx + dy * dy);
            const int a = r >= 1.0 ? 0 : r < 0.7 ? 255 : static_cast<int>((1.0 - r) / 0.3 * 255);
            const uint32_t red = 255u * x / w, green = 255u * y / h, blue = 160;
            image.SetPixel(x, y, (uint32_t(a) << 24) | (red << 16) | (green << 8) | blue);
        }
    }
    image.SetDensity(density);
    return image;
}

struct Scene {
    const char* name;
    std::function<void(Graphics&, MemoryImage&)> draw;
};

const Scene kScenes[] = {
    {"opaque, translucent and additive fills",
     [](Graphics& g, MemoryImage&) {
         g.SetColor(Color(40, 90, 200));
         g.FillRect(10, 10, 120, 80);
         g.SetColor(Color(250, 200, 30, 128));
         g.FillRect(60, 40, 120, 80);
         g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
         g.SetColor(Color(100, 30, 30, 200));
         g.FillRect(30, 70, 100, 60);
     }},
    {"a picture pixel for pixel, plain and tinted",
     [](Graphics& g, MemoryImage& blob) {
         g.SetColor(Color(30, 120, 60));
         g.FillRect(0, 0, 256, 192);
         g.DrawImage(&blob, 10, 12);
         g.SetColorizeImages(true);
         g.SetColor(Color(255, 128, 64, 160));
         g.DrawImage(&blob, 90, 60);
     }},
    {"an additive tinted picture",
     [](Graphics& g, MemoryImage& blob) {
         g.SetColor(Color(60, 40, 90));
         g.FillRect(0, 0, 256, 192);
         g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
         g.SetColorizeImages(true);
         g.SetColor(Color(255, 220, 120, 200));
         g.DrawImage(&blob, 40, 30);
         g.DrawImage(&blob, 70, 50);
     }},
    {"stretched, mirrored and part of a picture",
     [](Graphics& g, MemoryImage& blob) {
         g.SetColor(Color(200, 200, 210));
         g.FillRect(0, 0, 256, 192);
         g.DrawImage(&blob, Rect(5, 5, 150, 100), blob.GetRect());
         g.DrawImageMirror(&blob, 150, 100);
         g.DrawImage(&blob, 170, 10, Rect(16, 8, 40, 30));
     }},
    {"turned and placed through a matrix",
     [](Graphics& g, MemoryImage& blob) {
         g.SetColor(Color(20, 20, 20));
         g.FillRect(0, 0, 256, 192);
         g.DrawImageRotated(&blob, 30, 40, 0.5);
         Transform2D t;
         t.RotateDegrees(-20.0f);
         t.Scale(1.5f, 0.8f);
         g.DrawImageWithTransform(&blob, t, 170.0f, 110.0f);
     }},
    {"an opaque picture, plain, stretched, turned and tinted",
     [](Graphics& g, MemoryImage& blob) {
         static MemoryImage tile = [] {
             MemoryImage t(40, 30);
             for (int y = 0; y < 30; ++y)
                 for (int x = 0; x < 40; ++x) t.SetPixel(x, y, 0xFF000000u | (x * 6u << 16) | (y * 8u << 8) | 90u);
             return t;
         }();
         tile.SetDensity(blob.Density());
         g.SetColor(Color(10, 60, 10));
         g.FillRect(0, 0, 256, 192);
         g.DrawImage(&tile, 5, 5);
         g.DrawImage(&tile, Rect(60, 10, 100, 70), tile.GetRect());
         g.DrawImageRotated(&tile, 150, 100, 0.7);
         g.SetColorizeImages(true);
         g.SetColor(Color(255, 255, 255, 128));
         g.DrawImage(&tile, 20, 120);
     }},
    {"clipped",
     [](Graphics& g, MemoryImage& blob) {
         g.SetColor(Color(90, 90, 90));
         g.FillRect(0, 0, 256, 192);
         g.ClipRect(40, 30, 90, 70);
         g.DrawImage(&blob, 20, 20);
         g.DrawImageRotated(&blob, 70, 50, 1.0);
         g.SetColor(Color(255, 255, 255, 90));
         g.FillRect(0, 0, 256, 192);
     }},
};

class GpuCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_GPU();
        window_ = std::make_unique<GpuTesting::HiddenWindow>(512, 384);
        ASSERT_NE(window_->Get(), nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_->Get(), -1,
                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        std::string reason;
        gpu_ = SdlGpuRenderer::Create(renderer_, reason);
        ASSERT_NE(gpu_, nullptr) << reason;
    }
    void TearDown() override {
        gpu_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
    }

    // The scene drawn both ways at the density (frame pixels per logical unit).
    TestSupport::FrameDifference DrawBoth(const Scene& scene, float density, MemoryImage& blob) {
        const int w = static_cast<int>(256 * density), h = static_cast<int>(192 * density);
        std::string error;
        EXPECT_TRUE(gpu_->MakeTarget(w, h, density, error)) << error;
        MemoryImage software(w, h);
        software.SetNoAlpha(true);
        software.Clear(0xFF000000u);
        software.SetDensity(density);
        for (Image* target : {static_cast<Image*>(&software), static_cast<Image*>(&gpu_->Canvas())}) {
            Graphics g(target);
            g.SetAccelerated(true);   // the drawing of hardware acceleration on both
            scene.draw(g, blob);
        }
        MemoryImage frame;
        EXPECT_TRUE(gpu_->ReadFrame(frame));
        return TestSupport::CompareFrames(software, frame);
    }

    std::unique_ptr<GpuTesting::HiddenWindow> window_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlGpuRenderer> gpu_;
};

TEST_F(GpuCanvas, EveryPrimitiveDrawsAsTheSoftwareRendererDoes) {
    // 1x pictures on a 1x frame, and 2x pictures on a frame of twice the size.
    for (const float density : {1.0f, 2.0f}) {
        MemoryImage blob = Blob(static_cast<int>(64 * density), static_cast<int>(48 * density), density);
        for (const Scene& scene : kScenes) {
            const TestSupport::FrameDifference d = DrawBoth(scene, density, blob);
            SCOPED_TRACE(std::string(scene.name) + " at density " + std::to_string(density));
            EXPECT_TRUE(d.sameSize);
            // Found here: means 0.04-0.16, 99th percentiles 1-2. The edges of a turned opaque
            // picture are the only larger differences (the blitters soften the border by
            // filtering against the outside, the card draws the polygon's edge): a few pixels.
            EXPECT_LE(d.mean, 0.5) << d.Describe();
            EXPECT_LE(d.percentile99, 3) << d.Describe();
            EXPECT_LE(d.shareAbove16, 0.002) << d.Describe();
        }
    }
}

TEST_F(GpuCanvas, TexturesFollowTheirPictures) {
    std::string error;
    ASSERT_TRUE(gpu_->MakeTarget(256, 192, 1.0f, error)) << error;
    SdlTextureStore& store = gpu_->Store();
    auto blob = std::make_unique<MemoryImage>(Blob(64, 48));

    // Handed over, it becomes a texture at the next frame; drawing it again uploads nothing.
    store.Commit(*blob);
    EXPECT_EQ(store.Uploads(), 0u);
    gpu_->BeginFrame();
    EXPECT_EQ(store.Uploads(), 1u);
    Graphics g(&gpu_->Canvas());
    for (int i = 0; i < 5; ++i) g.DrawImage(blob.get(), i * 10, 0);
    EXPECT_EQ(store.Uploads(), 1u);

    // Changed pixels are copied again once, at the next draw.
    blob->SetPixel(0, 0, 0xFFFF0000u);
    g.DrawImage(blob.get(), 0, 0);
    g.DrawImage(blob.get(), 0, 0);
    EXPECT_EQ(store.Uploads(), 2u);
    EXPECT_EQ(store.Refreshes(), 1u);
    EXPECT_EQ(store.LiveTextures(), 1u);

    // A reset makes every texture again; the picture still draws.
    gpu_->RestoreAfterDeviceReset();
    EXPECT_EQ(store.Uploads(), 3u);
    g.DrawImage(blob.get(), 0, 0);
    MemoryImage frame;
    ASSERT_TRUE(gpu_->ReadFrame(frame));
    EXPECT_EQ(frame.GetPixel(0, 0), 0xFFFF0000u);

    // A picture that goes hands its texture back; one destroyed on another thread too.
    blob.reset();
    EXPECT_EQ(store.LiveTextures(), 0u);
    auto other = std::make_unique<MemoryImage>(Blob(32, 32));
    g.DrawImage(other.get(), 0, 0);
    std::thread([&other] { other.reset(); }).join();
    gpu_->BeginFrame();
    EXPECT_EQ(store.LiveTextures(), 0u);
}

TEST(GpuPremultiply, ColourTimesAlphaRounded) {
    const uint32_t in[] = {0xFF102030u, 0x00FFFFFFu, 0x80FF8000u, 0x01FFFFFFu};
    uint32_t out[4];
    PremultiplyPixels(in, out, 4);
    EXPECT_EQ(out[0], 0xFF102030u);
    EXPECT_EQ(out[1], 0x00000000u);
    EXPECT_EQ(out[2], 0x80804000u);
    EXPECT_EQ(out[3], 0x01010101u);
}

}  // namespace
