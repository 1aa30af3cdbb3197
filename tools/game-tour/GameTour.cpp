// Plays the real game on the headless platform over a game folder (the game tour of
// tests/support/GameTour.h: every screen a player meets, the same every run) and writes a
// picture of each screen into a folder.
//
//   nookvale-game-tour --game <folder> --out <folder> [--pointer] [--language <section>] [--size WxH]
// (--language: the section of language.ini to play in, ENGLISH, GERMAN or FRENCH)
//
// --size draws the game at that real size (the largest area of the logical screen's shape
// in it), as a window or screen of that size shows it; the pictures have that size.
#include "ScreenPng.h"

#include "support/GameFolder.h"
#include "support/GameTour.h"

#include "engine/config/Config.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::string game;
    std::string out;
    bool pointer = false;
    std::string language;
    int sizeW = 0, sizeH = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--game") && i + 1 < argc) game = argv[++i];
        else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
        else if (!std::strcmp(argv[i], "--pointer")) pointer = true;
        else if (!std::strcmp(argv[i], "--language") && i + 1 < argc) language = argv[++i];
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &sizeW, &sizeH) != 2 || sizeW < 1 || sizeH < 1 ||
                sizeW > 8192 || sizeH > 8192) {
                game.clear();
            }
        }
    }
    if (game.empty() || out.empty()) {
        std::fprintf(stderr, "usage: nookvale-game-tour --game <folder> --out <folder> [--pointer] [--language <section>] [--size WxH]\n");
        return 2;
    }
    out = fs::absolute(out).string();
    fs::create_directories(out);
    // The run's own files go to a folder of its own; the game's data is linked in.
    std::string error;
    const std::string runDir = TestSupport::EnterRunFolder(game, "tour", error);
    if (runDir.empty()) {
        std::fprintf(stderr, "nookvale-game-tour: %s\n", error.c_str());
        return 1;
    }
    const fs::path dir = runDir;
    // The language as a player's config.ini names it.
    if (!language.empty()) ConfigSetString("LANGUAGE", "Name", language);

    Orvane::HeadlessPlatform platform(Orvane::HeadlessPlatform::ClockMode::Manual, (dir / "config").string());
    Orvane::SetPlatform(&platform);
    platform.SetDisplayOutputSize(sizeW, sizeH);
    // Each screen as a picture, the pointer marked where it rests when asked.
    int written = 0;
    RunGameTour(platform, GameTourOptions{}, [&](const std::string& name, const Orvane::MemoryImage& frame) {
        Orvane::MemoryImage image = frame;
        int x = 0;
        int y = 0;
        if (pointer && platform.GetCursorPosition(x, y)) {
            const float scale = static_cast<float>(image.GetWidth()) / 800.0f;
            DrawPointerMark(image, static_cast<int>(x * scale), static_cast<int>(y * scale));
        }
        std::string failure;
        const std::string path = out + "/" + name + ".png";
        if (WriteScreenPng(image, path, failure)) {
            ++written;
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "nookvale-game-tour: %s: %s\n", path.c_str(), failure.c_str());
        }
    });
    Orvane::SetPlatform(nullptr);
    TestSupport::RemoveRunFolder(runDir);
    std::printf("%d pictures\n", written);
    return written > 0 ? 0 : 1;
}
