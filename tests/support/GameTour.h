// The game tour: the real game played on the headless platform as a player would (the pointer,
// the buttons, the keys) through every screen a player meets, each screen's frame handed to
// the caller: the loading screen, the main menu with a mode's panel, the instructions, the
// options, the map, a level's intro, the tutorial, play with an animal in hand, a line
// vanishing, the pause menu, a finished level, the game over, a saved game offered, the high
// scores, the end of the game.
//
// A tour plays the same every time at any real size: the clock is manual, the generator is
// seeded from it, and the loading thread's work is awaited with the clock standing still
// (held once for the loading screen's picture), so two tours differ only in how they draw.
#pragma once

#include "framework/graphics/MemoryImage.h"
#include "framework/platform/HeadlessPlatform.h"

#include <functional>
#include <string>

struct GameTourOptions {
    // One frame drawn in every drawEvery between the screens (every frame just before each
    // picture): a cheaper tour, still the same every time. 1 draws as the game does.
    int drawEvery = 1;
};

// The cheap tour of the tests that compare whole tours: one frame in 8 drawn, one in 32 in a
// sanitizer build (whose drawing is many times slower).
GameTourOptions TestTourOptions();

// Called with each screen's name ("02-main-menu") and its last presented frame (real size).
using TourShot = std::function<void(const std::string& name, const Orvane::MemoryImage& frame)>;

// Plays the tour in a new game application over the game data of the working folder, on
// platform (its clock manual; its display output size is the real size drawn at). The number
// of screens handed to shot; 0 when the game did not start.
int RunGameTour(Orvane::HeadlessPlatform& platform, const GameTourOptions& options, const TourShot& shot);
