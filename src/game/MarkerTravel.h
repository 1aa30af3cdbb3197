// The level map's marker travelling from the stage before to the stage reached: a plain record
// of where and when, with where the marker stands at a moment and whether the new stage's
// animal has called yet. A stage the player chooses meanwhile ends the travel.
#pragma once

#include <string>

struct MarkerTravel {
    static constexpr double kDelay = 0.5;      // seconds before the marker sets off
    static constexpr double kDuration = 2.5;   // seconds on the way
    static constexpr double kCallAt = 2.5;     // the new stage's animal calls then

    bool active = false;
    bool called = false;
    float fromX = 0.0f;
    float fromY = 0.0f;
    float toX = 0.0f;
    float toY = 0.0f;
    double start = 0.0;        // seconds of the game clock
    std::string callEvent;     // the sound event of the call

    // Where the marker stands at now: at the start point until it sets off, then along the
    // straight way, then at the end.
    void PositionAt(double now, float& x, float& y) const;
    // Whether the call is due at now and has not sounded yet.
    bool CallDue(double now) const { return active && !called && now - start >= kCallAt; }
    // Whether both the way and the call are behind it at now.
    bool Over(double now) const { return called && now - start >= kDelay + kDuration; }
};
