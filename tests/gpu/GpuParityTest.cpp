// Both renderers draw the same game: every screen of the game tour, played the same way twice
// (manual clock, seeded generator), drawn once by the software renderer and once by the GPU
// renderer, with hardware acceleration's drawing on both (linear filtering, the denser
// effects), at 800 x 600 and at 1600 x 1200. Each pair must agree within a unit or two a
// channel: filtering and rounding differ, never a shape.
#include "GpuTestSupport.h"

#include "support/FrameCompare.h"
#include "support/GameFolder.h"
#include "support/GameTour.h"
#include "support/TestSupport.h"

#include "framework/platform/sdl/SdlDisplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using Orvane::MemoryImage;

// The tolerances, a channel's levels of 255. Found here: the worst screen's mean 0.49 at
// 800 x 600 and 0.47 at 1600 x 1200, its 99th percentile 5 and 3 (the edges of turned
// pictures, where the blitters soften the border and the card does not, and half a unit of
// rounding everywhere else). A shape drawn elsewhere, a lost tint or a wrong blend mode gives
// tens.
constexpr double kMeanTolerance = 1.0;
constexpr int kPercentile99Tolerance = 8;

using Frames = std::map<std::string, MemoryImage>;

// The tour's screens at a real size, drawn by the software renderer (the headless display) or
// by the GPU renderer on a hidden window of that size.
Frames Tour(int width, int height, bool gpu) {
    Frames frames;
    TestSupport::ScopedTempDir dir;
    if (!TestSupport::LinkGameFolder(TestSupport::GameDir(), dir.Path())) {
        ADD_FAILURE() << "the game folder could not be linked";
        return frames;
    }
    // In a window: a hidden window is never locked to a display's refresh, so in full screen the
    // two displays would pace the frame loop differently.
    TestSupport::WriteFile(dir / "config.ini", "[LANGUAGE]\nName=ENGLISH\n[OPTIONS]\nbtnFullScreen=0\n");
    TestSupport::ScopedCwd cwd(dir.Path());
    Orvane::HeadlessPlatform platform(Orvane::HeadlessPlatform::ClockMode::Manual, dir / "config");
    Orvane::SetPlatform(&platform);
    std::unique_ptr<GpuTesting::HiddenWindow> window;
    if (gpu) {
        window = std::make_unique<GpuTesting::HiddenWindow>(width, height);
        SDL_Window* handle = window->Get();
        platform.SetDisplayFactory([handle] {
            return std::make_unique<Orvane::SdlDisplay>([handle] { return handle; });
        });
    } else {
        platform.SetDisplayOutputSize(width, height);
    }
    const GameTourOptions options = TestTourOptions();
    RunGameTour(platform, options, [&](const std::string& name, const MemoryImage& frame) {
        frames[name] = frame;
    });
    Orvane::SetPlatform(nullptr);
    return frames;
}

class GpuParity : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(GpuParity, EveryScreenOfTheTourDrawsAsTheSoftwareRendererDrawsIt) {
    SKIP_WITHOUT_GPU();
    const auto [width, height] = GetParam();
    const Frames software = Tour(width, height, false);
    const Frames gpu = Tour(width, height, true);
    ASSERT_GE(software.size(), 20u);
    EXPECT_EQ(gpu.size(), software.size());
    double worstMean = 0.0;
    int worstPercentile = 0;
    for (const auto& [name, frame] : software) {
        const auto it = gpu.find(name);
        if (it == gpu.end()) {
            ADD_FAILURE() << name << " missing from the GPU renderer's tour";
            continue;
        }
        ASSERT_EQ(it->second.GetWidth(), width) << name;
        const TestSupport::FrameDifference d = TestSupport::CompareFrames(frame, it->second);
        EXPECT_LE(d.mean, kMeanTolerance) << name << ": " << d.Describe();
        EXPECT_LE(d.percentile99, kPercentile99Tolerance) << name << ": " << d.Describe();
        worstMean = std::max(worstMean, d.mean);
        worstPercentile = std::max(worstPercentile, d.percentile99);
    }
    std::printf("%d x %d, %zu screens: worst mean %.3f, worst 99th percentile %d\n", width, height,
                software.size(), worstMean, worstPercentile);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GpuParity,
                         ::testing::Values(std::pair{800, 600}, std::pair{1600, 1200}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
