// The game drawn at the window's own resolution, on the headless platform over the built game
// folder: every screen of the game tour at 1600 x 1200 lies where the 800 x 600 one does, a
// click at a real position of a 1440 x 1080 window (through the SDL back-end's mapping) hits
// the item the logical one hits, and the main menu's texts at 1600 x 1200 are drawn from the
// 2x font, as sharp as its glyphs, not the 800 x 600 frame enlarged.
#include "support/AppDriver.h"
#include "support/GameTour.h"
#include "support/TestSupport.h"

#include "framework/display/HeadlessDisplay.h"
#include "framework/platform/sdl/SdlPlatform.h"
#include "game/AppStates.h"
#include "game/BrindloGame.h"
#include "menu/CMenu.h"

#include <SDL2/SDL.h>   // the tests do not get the library's own include path
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

using Orvane::MemoryImage;

// A run of the game in a folder of its own (the game's data linked in), on the headless
// platform with its manual clock; the display's output has the given size (0 x 0: logical).
class GameRun {
public:
    GameRun(int outputW, int outputH)
        : linked_(TestSupport::LinkGameFolder(TestSupport::GameDir(), dir_.Path())),
          cwd_(dir_.Path()),
          platform_(Orvane::HeadlessPlatform::ClockMode::Manual, dir_ / "config") {
        platform_.SetDisplayOutputSize(outputW, outputH);
        Orvane::SetPlatform(&platform_);
    }
    ~GameRun() { Orvane::SetPlatform(nullptr); }

    bool Linked() const { return linked_; }
    Orvane::HeadlessPlatform& Platform() { return platform_; }
    const TestSupport::ScopedTempDir& Dir() const { return dir_; }

    // Runs script in a new game application from its main menu.
    void FromMainMenu(const std::function<void(DrivenGameApp&, AppDriver&)>& script) {
        ASSERT_TRUE(linked_);
        DrivenGameApp app(0, nullptr);
        app.SetDrawEvery(4);
        bool reached = false;
        app.SetScript([&](DrivenGameApp& a) {
            AppDriver driver(platform_, a);
            reached = driver.WaitForState(APPSTATE_MAIN_MENU, 30.0);
            if (reached) script(a, driver);
        });
        ASSERT_TRUE(app.Run());
        ASSERT_TRUE(reached);
    }

private:
    TestSupport::ScopedTempDir dir_;
    bool linked_;
    TestSupport::ScopedCwd cwd_;
    Orvane::HeadlessPlatform platform_;
};

// The frame on the screen now, after a few frames drawn in full.
MemoryImage ShownFrame(DrivenGameApp& app, AppDriver& driver) {
    app.SetDrawEvery(1);
    driver.RunFor(0.1);
    auto* display = static_cast<Orvane::HeadlessDisplay*>(app.GetDisplay());
    MemoryImage frame;
    if (display) frame.SetPixels(display->PresentedWidth(), display->PresentedHeight(), display->LastPresented());
    return frame;
}

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// Halves a picture of even size, each pixel the mean of its 2 x 2 block (a box filter).
MemoryImage Reduce2x(const MemoryImage& big) {
    const int w = big.GetWidth() / 2, h = big.GetHeight() / 2;
    const uint32_t* in = big.GetBits();
    const size_t stride = static_cast<size_t>(big.GetWidth());
    std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = in + 2 * static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            const uint32_t p[4] = {row[2 * x], row[2 * x + 1], row[stride + 2 * x], row[stride + 2 * x + 1]};
            uint32_t mean = 0xFF000000u;
            for (int shift : {16, 8, 0}) {
                const int sum = Channel(p[0], shift) + Channel(p[1], shift) + Channel(p[2], shift) + Channel(p[3], shift);
                mean |= static_cast<uint32_t>((sum + 2) / 4) << shift;
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = mean;
        }
    }
    MemoryImage small;
    small.SetPixels(w, h, std::move(out));
    return small;
}

// How far two frames of one size differ, in levels of 255 per colour channel: over the whole
// frame, and over the worst square block (where something that moved shows, however small).
struct Difference {
    double mean = 0.0;
    double worstBlock = 0.0;
    int blockX = 0, blockY = 0;
};

Difference Compare(const MemoryImage& a, const MemoryImage& b, int block) {
    Difference d;
    double total = 0.0;
    const size_t stride = static_cast<size_t>(a.GetWidth());
    for (int by = 0; by + block <= a.GetHeight(); by += block) {
        for (int bx = 0; bx + block <= a.GetWidth(); bx += block) {
            long sum = 0;
            for (int y = by; y < by + block; ++y) {
                const size_t row = static_cast<size_t>(y) * stride;
                for (int x = bx; x < bx + block; ++x) {
                    const uint32_t pa = a.GetBits()[row + static_cast<size_t>(x)];
                    const uint32_t pb = b.GetBits()[row + static_cast<size_t>(x)];
                    for (int shift : {16, 8, 0}) sum += std::abs(Channel(pa, shift) - Channel(pb, shift));
                }
            }
            total += static_cast<double>(sum);
            const double mean = static_cast<double>(sum) / (3.0 * block * block);
            if (mean > d.worstBlock) d = {d.mean, mean, bx, by};
        }
    }
    d.mean = total / (3.0 * a.GetWidth() * a.GetHeight());
    return d;
}

// How steep a picture's edges are over a box: the mean of the squared brightness gradient
// (the change to the right and downwards), which a blurred edge of the same contrast lowers
// (an edge spread over two pixels instead of one gives half of it).
double GradientEnergy(const MemoryImage& image, const Orvane::Rect& box) {
    const auto luma = [&](int x, int y) {
        const uint32_t p = image.GetPixel(x, y);
        return (77 * Channel(p, 16) + 150 * Channel(p, 8) + 29 * Channel(p, 0)) / 256.0;
    };
    double sum = 0.0;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            const double gx = luma(x + 1, y) - luma(x, y), gy = luma(x, y + 1) - luma(x, y);
            sum += gx * gx + gy * gy;
        }
    }
    return sum / (static_cast<double>(box.width) * box.height);
}

// Layout cannot shift: every screen of the tour drawn at 1600 x 1200 and reduced to 800 x 600
// by a 2 x 2 box filter matches the 800 x 600 drawing. The 2x art is drawn from the same
// shapes, so the reduction differs only where the 1x art renders an edge or a photograph's
// detail differently (found: at most 2.6 levels over a frame, 15.9 in a block with a photo
// of an animal); a whole frame one pixel off gives 3.6 to 7 over the frame and 23 to 30 in
// its worst block, and the field's cells drawn one pixel off near the top gave 35.
constexpr double kMeanTolerance = 3.5;    // levels of 255 a channel, over the whole frame
constexpr double kBlockTolerance = 20.0;  // levels of 255 a channel, over any 40 x 40 block
constexpr int kBlock = 40;

TEST(RealSize, EveryScreenOfTheTourAtTwiceTheSizeLiesWhereTheLogicalScreenDoes) {
    const GameTourOptions options = TestTourOptions();
    std::map<std::string, MemoryImage> logical;
    {
        GameRun run(0, 0);
        ASSERT_TRUE(run.Linked());
        RunGameTour(run.Platform(), options, [&](const std::string& name, const MemoryImage& frame) {
            EXPECT_EQ(frame.GetWidth(), 800);
            logical[name] = frame;
        });
    }
    ASSERT_GE(logical.size(), 20u);

    int compared = 0;
    Difference worst;
    std::string worstMean, worstBlock;
    {
        GameRun run(1600, 1200);
        RunGameTour(run.Platform(), options, [&](const std::string& name, const MemoryImage& frame) {
            ASSERT_EQ(frame.GetWidth(), 1600);
            ASSERT_EQ(frame.GetHeight(), 1200);
            const auto it = logical.find(name);
            ASSERT_NE(it, logical.end()) << name << " only at 1600 x 1200";
            const Difference d = Compare(it->second, Reduce2x(frame), kBlock);
            EXPECT_LE(d.mean, kMeanTolerance) << name;
            EXPECT_LE(d.worstBlock, kBlockTolerance)
                << name << ": the block at " << d.blockX << ", " << d.blockY << " (logical pixels)";
            if (d.mean > worst.mean) worstMean = name;
            if (d.worstBlock > worst.worstBlock) worstBlock = name;
            worst.mean = std::max(worst.mean, d.mean);
            worst.worstBlock = std::max(worst.worstBlock, d.worstBlock);
            ++compared;
        });
    }
    EXPECT_EQ(compared, static_cast<int>(logical.size()));
    std::printf("%d screens: largest mean difference %.2f (%s), worst block %.1f (%s)\n", compared,
                worst.mean, worstMean.c_str(), worst.worstBlock, worstBlock.c_str());
}

// The box of a menu button in logical pixels (its size is known once it has been drawn).
Orvane::Rect ButtonBox(const MenuButton& b) {
    const int left = static_cast<int>(std::lround((b.xc - b.width / 2.0f) * 800.0f));
    const int top = static_cast<int>(std::lround((b.yc - b.height / 2.0f) * 600.0f));
    return Orvane::Rect(left, top, static_cast<int>(std::lround(b.width * 800.0f)),
                        static_cast<int>(std::lround(b.height * 600.0f)));
}

// The name of the main menu's button under the pointer, "" for none.
std::string Hovered(const CMenu& menu) {
    for (int i = 0; i < menu.ButtonCount(); ++i) {
        if (menu.Button(i).hover) return menu.Button(i).name;
    }
    return "";
}

struct Probe {
    int x, y;          // logical pixels
    std::string hit;   // the button hovered there at the logical size
};

// A click at a real position of a 1440 x 1080 window hits what the logical position hits:
// the real position goes through the SDL back-end's mapping (the window's letterbox) into
// the records the game is given, and through the real widget tree to the main menu's hit
// test, with the buttons' sizes learned from the 2x pictures drawn at the real scale 1.8.
// The hand is put on each button's middle, just inside its corners and just outside its
// edges; the real position is a pixel that shows that logical pixel.
TEST(RealSize, AClickAtARealPositionHitsTheItemOfTheLogicalPosition) {
    std::vector<Probe> probes;
    std::vector<Orvane::Rect> boxes;
    {
        GameRun run(0, 0);
        run.FromMainMenu([&](DrivenGameApp& app, AppDriver& driver) {
            driver.RunFor(1.5);
            const CMenu& menu = app.Menu(MenuId::Main);
            for (int i = 0; i < menu.ButtonCount(); ++i) {
                const Orvane::Rect r = ButtonBox(menu.Button(i));
                boxes.push_back(r);
                const int cx = r.x + r.width / 2, cy = r.y + r.height / 2;
                const int right = r.x + r.width - 1, bottom = r.y + r.height - 1;
                for (const auto& [x, y] : {std::pair{cx, cy}, {r.x + 2, r.y + 2}, {right - 2, bottom - 2},
                                           {r.x - 3, cy}, {right + 3, cy}, {cx, r.y - 3}, {cx, bottom + 3}}) {
                    probes.push_back({x, y, ""});
                }
            }
            for (Probe& p : probes) {
                driver.MoveTo(p.x, p.y);
                p.hit = Hovered(menu);
            }
        });
    }
    ASSERT_EQ(boxes.size(), 7u);
    // Every button is hit at its middle, and some probes miss every button.
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_NE(probes[i * 7].hit, "") << i;
    EXPECT_TRUE(std::any_of(probes.begin(), probes.end(), [](const Probe& p) { return p.hit.empty(); }));

    GameRun run(1440, 1080);
    Orvane::SdlPlatform sdl(run.Dir() / "sdl");
    std::string error;
    ASSERT_TRUE(sdl.InitWindowSystem(error)) << error;
    Orvane::WindowSettings settings;
    settings.title = "real size";
    ASSERT_TRUE(sdl.CreateMainWindow(settings, error)) << error;
    SDL_SetWindowSize(sdl.Window(), 1440, 1080);
    std::vector<Orvane::WindowMessage> records;
    sdl.PumpMessages(records);
    // An event at a real position of the window, as the SDL back-end turns it into records
    // for the game.
    const auto send = [&](uint32_t type, int rx, int ry) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = sdl.MainWindowId();
            e.motion.x = rx;
            e.motion.y = ry;
        } else {
            e.button.windowID = sdl.MainWindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.clicks = 1;
            e.button.x = rx;
            e.button.y = ry;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        records.clear();
        sdl.PumpMessages(records);
        ASSERT_FALSE(records.empty());
        for (const Orvane::WindowMessage& r : records) {
            run.Platform().SetCursorPosition(r.x, r.y);
            run.Platform().QueueMessage(r);
        }
    };
    // The real pixel whose area holds the middle of a logical pixel.
    const auto real = [](int logical) { return static_cast<int>((logical + 0.5) * 1.8); };
    run.FromMainMenu([&](DrivenGameApp& app, AppDriver& driver) {
        driver.RunFor(1.5);
        ASSERT_EQ(app.GetDisplay()->ScreenImage()->GetWidth(), 1440);
        const CMenu& menu = app.Menu(MenuId::Main);
        for (int i = 0; i < menu.ButtonCount(); ++i) EXPECT_EQ(ButtonBox(menu.Button(i)), boxes[i]) << i;
        for (const Probe& p : probes) {
            send(SDL_MOUSEMOTION, real(p.x), real(p.y));
            driver.RunFor(0.05);
            EXPECT_EQ(Hovered(menu), p.hit) << "logical " << p.x << ", " << p.y;
        }
        // A click on "Options" at its real place opens the options.
        const Orvane::Rect options = boxes[3];
        const int rx = real(options.x + 5), ry = real(options.y + options.height - 4);
        send(SDL_MOUSEMOTION, rx, ry);
        driver.RunFor(0.05);
        send(SDL_MOUSEBUTTONDOWN, rx, ry);
        driver.RunFor(0.08);
        send(SDL_MOUSEBUTTONUP, rx, ry);
        driver.RunFor(0.1);
        EXPECT_EQ(app.AppState(), APPSTATE_OPTIONS);
    });
}

// Enlarges a picture twice by bilinear filtering, as a presentation's filter would show it.
MemoryImage EnlargeBilinear2x(MemoryImage& small) {
    MemoryImage big(small.GetWidth() * 2, small.GetHeight() * 2);
    big.Clear(0xFF000000u);
    big.StretchBlit(&small, big.GetRect(), small.GetRect(), big.GetRect(), Orvane::Color::White(),
                    Orvane::kDrawModeNormal, true);
    return big;
}

// Sharpness: the main menu's captions at 1600 x 1200 are drawn from the 2x font at the real
// size, their edges as steep as its glyphs, where the 800 x 600 frame enlarged by a
// presentation's bilinear filter spreads each edge over two pixels. Measured as the gradient
// energy over each caption's line (the middle of its button): found 2.73 to 2.84 times that
// of the enlarged frame; the 1x art drawn at 1600 x 1200 (filtered onto its place) gives 1.00.
constexpr double kSharperAtLeast = 2.0;

TEST(RealSize, TheMainMenusTextsAtTwiceTheSizeAreAsSharpAsThe2xFont) {
    MemoryImage logical, twice;
    std::vector<Orvane::Rect> captions;
    for (const int scale : {1, 2}) {
        GameRun run(800 * scale, 600 * scale);
        run.FromMainMenu([&](DrivenGameApp& app, AppDriver& driver) {
            driver.RunFor(1.5);
            (scale == 1 ? logical : twice) = ShownFrame(app, driver);
            const CMenu& menu = app.Menu(MenuId::Main);
            captions.clear();
            for (int i = 0; i < menu.ButtonCount(); ++i) {
                // The caption's line across the middle of its button, in real pixels of 2x.
                const Orvane::Rect b = ButtonBox(menu.Button(i));
                const int line = static_cast<int>(menu.Button(i).captionHeight * 600.0f);
                captions.push_back(Orvane::Rect(2 * (b.x + b.width / 8), 2 * (b.y + (b.height - line) / 2),
                                                2 * (b.width * 3 / 4), 2 * line));
            }
        });
    }
    ASSERT_EQ(twice.GetWidth(), 1600);
    ASSERT_EQ(captions.size(), 7u);
    const MemoryImage enlarged = EnlargeBilinear2x(logical);
    double lowest = 1e9;
    for (const Orvane::Rect& box : captions) {
        const double ratio = GradientEnergy(twice, box) / GradientEnergy(enlarged, box);
        EXPECT_GE(ratio, kSharperAtLeast) << box.x << ", " << box.y;
        lowest = std::min(lowest, ratio);
    }
    std::printf("captions at 1600 x 1200: at least %.2f times the gradient energy of the enlarged 800 x 600 frame\n", lowest);
}

}  // namespace
