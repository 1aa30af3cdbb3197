// Measures the real game as a player runs it: the GameApp on the headless platform with the
// real clock, over a game folder, drawn by the real Board into the screen image.
//
//   bench_game [--game <folder>] [--seconds N] [--size WxH] [--renderer gpu|software]
//
// --size draws at that real size (a window or screen of that size), with the art it calls for.
// It prints the time from start-up to the main menu, the median and worst frame time (the
// Board's whole draw, with the main thread's median processor time of a frame beside it,
// which other work on the machine does not stretch) of the main menu and of a level in play with its effects, the
// processor time a second while each runs at its own pace (60 frames a second), and the
// peak resident memory. The figures are for reading, not for checking.
//
// Without --renderer the frames go to the headless display (the software renderer, nothing
// shown). --renderer draws through the SDL display on a hidden window of the size, as the
// game does on a desktop (an X server is needed, e.g. under xvfb-run): "gpu" with hardware
// acceleration (the GPU renderer), "software" without. A frame's time is then the whole draw
// and present, and the main thread's own processor time a frame is given as well (with Mesa's
// software OpenGL the pixels are drawn by its worker threads, which the process's share of a
// core counts).
#include "support/AppDriver.h"
#include "support/GameFolder.h"
#include "support/ScriptedPlayer.h"

#include "framework/platform/sdl/SdlDisplay.h"
#include "framework/platform/sdl/SdlGpuRenderer.h"
#include "game/AppStates.h"
#include "game/BrindloGame.h"
#include "menu/CMenu.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The processor time of the calling thread, in milliseconds: what a frame cost, whatever
// else the machine runs meanwhile.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The application with every frame's draw timed, on the clock and in processor time.
class BenchApp : public DrivenGameApp {
public:
    BenchApp() : DrivenGameApp(0, nullptr) {}
    bool DrawDirtyWidgets() override {
        const auto start = Clock::now();
        const double cpu = ThreadCpuMs();
        const bool drew = DrivenGameApp::DrawDirtyWidgets();
        if (drew && timing_) {
            frames_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            threadMs_.push_back(ThreadCpuMs() - cpu);
        }
        return drew;
    }
    void StartTiming() {
        frames_.clear();
        threadMs_.clear();
        timing_ = true;
    }
    std::vector<double> StopTiming() {
        timing_ = false;
        return frames_;
    }
    const std::vector<double>& ThreadTimes() const { return threadMs_; }

private:
    bool timing_ = false;
    std::vector<double> frames_;
    std::vector<double> threadMs_;
};

struct Figures {
    double medianMs = 0.0;
    double worstMs = 0.0;
    double threadMedianMs = 0.0;   // the main thread's processor time a frame
    double batches = 0.0;          // the GPU renderer's draw calls a frame
    uint64_t uploads = 0;          // pictures the GPU renderer copied into textures meanwhile
    int frames = 0;
    double cpuPercent = 0.0;
    double seconds = 0.0;
};

// The GPU renderer's draw calls since the last call; 0 for the software renderer.
int TakeBatches(BenchApp& app) {
    auto* sdl = dynamic_cast<Orvane::SdlDisplay*>(app.GetDisplay());
    return sdl && sdl->Gpu() ? sdl->Gpu()->Canvas().TakeBatchCount() : 0;
}

// The GPU renderer's picture uploads so far; 0 for the software renderer.
uint64_t Uploads(BenchApp& app) {
    auto* sdl = dynamic_cast<Orvane::SdlDisplay*>(app.GetDisplay());
    return sdl && sdl->Gpu() ? sdl->Gpu()->Store().Uploads() : 0;
}

// Runs what run does, timing the app's frames and its processor time over it.
Figures Measure(BenchApp& app, const std::function<void()>& run) {
    TakeBatches(app);
    const uint64_t uploads = Uploads(app);
    app.StartTiming();
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    run();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    Figures f;
    f.seconds = wall;
    f.cpuPercent = (CpuSeconds() - cpu) / wall * 100.0;
    std::vector<double> frames = app.StopTiming();
    f.frames = static_cast<int>(frames.size());
    if (f.frames > 0) f.batches = static_cast<double>(TakeBatches(app)) / f.frames;
    f.uploads = Uploads(app) - uploads;
    if (!frames.empty()) {
        std::sort(frames.begin(), frames.end());
        f.medianMs = frames[frames.size() / 2];
        f.worstMs = frames.back();
        std::vector<double> thread = app.ThreadTimes();
        std::sort(thread.begin(), thread.end());
        f.threadMedianMs = thread[thread.size() / 2];
    }
    return f;
}

void Print(const char* what, const Figures& f) {
    std::printf("%-28s median %6.2f ms  worst %6.2f ms  main thread %5.2f ms  %5.1f frames/s  "
                "processor %5.1f %% of a core",
                what, f.medianMs, f.worstMs, f.threadMedianMs, f.frames / f.seconds, f.cpuPercent);
    if (f.batches > 0.0) {
        std::printf("  %.0f draw calls a frame, %llu pictures uploaded", f.batches,
                    static_cast<unsigned long long>(f.uploads));
    }
    std::printf("\n");
}

// The hidden window an SDL display draws into for --renderer.
struct BenchWindow {
    SDL_Window* window = nullptr;
    ~BenchWindow() {
        if (window) SDL_DestroyWindow(window);
    }
    bool Open(int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        window = SDL_CreateWindow("bench_game", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        return window != nullptr;
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string game = std::getenv("NOOKVALE_GAME_DIR") ? std::getenv("NOOKVALE_GAME_DIR") : "build/game";
    double seconds = 10.0;
    int sizeW = 0, sizeH = 0;
    std::string renderer;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--game") && i + 1 < argc) game = argv[++i];
        else if (!std::strcmp(argv[i], "--renderer") && i + 1 < argc) renderer = argv[++i];
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc &&
                 (std::sscanf(argv[++i], "%dx%d", &sizeW, &sizeH) != 2 || sizeW < 1 || sizeH < 1)) {
            std::fprintf(stderr, "bench_game: --size takes WxH\n");
            return 2;
        }
    }
    if (!renderer.empty() && renderer != "gpu" && renderer != "software") {
        std::fprintf(stderr, "bench_game: --renderer takes gpu or software\n");
        return 2;
    }
    // A folder of its own for the run's files, the game's data linked in.
    std::string error;
    const std::string runDir = TestSupport::EnterRunFolder(game, "bench", error);
    if (runDir.empty()) {
        std::fprintf(stderr, "bench_game: %s\n", error.c_str());
        return 1;
    }
    const fs::path dir = runDir;

    Orvane::HeadlessPlatform platform(Orvane::HeadlessPlatform::ClockMode::Real, (dir / "config").string());
    Orvane::SetPlatform(&platform);
    platform.SetDisplayOutputSize(sizeW, sizeH);
    BenchWindow window;
    if (!renderer.empty()) {
        if (!window.Open(sizeW > 0 ? sizeW : 800, sizeH > 0 ? sizeH : 600)) {
            std::fprintf(stderr, "bench_game: no window for --renderer: %s\n", SDL_GetError());
            return 1;
        }
        SDL_Window* handle = window.window;
        platform.SetDisplayFactory([handle] {
            return std::make_unique<Orvane::SdlDisplay>([handle] { return handle; });
        });
        const std::string config = std::string("[LANGUAGE]\nName=ENGLISH\n[OPTIONS]\nbtnFullScreen=0\n") +
                                   "btn3DHardware=" + (renderer == "gpu" ? "1" : "0") + "\n";
        if (FILE* f = std::fopen((dir / "config.ini").c_str(), "wb")) {
            std::fwrite(config.data(), 1, config.size(), f);
            std::fclose(f);
        }
    }
    int status = 0;
    {
        const auto start = Clock::now();
        BenchApp app;
        Orvane::SetApp(&app);
        app.SetScript([&](DrivenGameApp&) {
            AppDriver driver(platform, app);
            if (!driver.WaitForState(APPSTATE_MAIN_MENU, 60.0)) {
                std::fprintf(stderr, "bench_game: the main menu never came\n");
                status = 1;
                return;
            }
            std::printf("start to main menu           %.0f ms (%d pictures)\n",
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count(), app.ImagesLoaded());
            std::printf("renderer                     %s, %d x %d\n", app.GetDisplay()->RendererDescription().c_str(),
                        app.GetDisplay()->RealWidth(), app.GetDisplay()->RealHeight());
            driver.RunFor(1.0);
            Print("main menu", Measure(app, [&] { driver.RunFor(seconds); }));

            driver.Click(MenuId::Main, "btnClassicGame");
            if (app.AppState() == APPSTATE_CONTINUE_CONFIRMATION) driver.Click(MenuId::ContinueConfirmation, "btnNew");
            driver.RunFor(1.0);
            driver.Click(MenuId::Map, "btnStart");
            driver.RunFor(4.0);
            // A player at a steady pace keeps the effects going.
            ScriptedPlayer::Options pace;
            pace.placementInterval = 1.0;
            Print("level in play", Measure(app, [&] { driver.PlayLevel(pace, seconds); }));
            if (const ScriptedPlayer* player = driver.LastPlayer()) {
                std::printf("  (%d placements, %d bonuses while measured)\n", player->Placements(), player->BonusesUsed());
            }
        });
        app.Init();
        if (app.mInitialized) app.Start();
        Orvane::SetApp(nullptr);
    }
    std::printf("peak resident memory         %.1f MB\n", PeakKilobytes() / 1024.0);
    Orvane::SetPlatform(nullptr);
    TestSupport::RemoveRunFolder(runDir);
    return status;
}
