// The level clock's small rules, over plain numbers: how many of the last ten seconds' beeps
// lie behind a clock showing some time left, and the elapsed time a clock shows.
#pragma once

namespace RoundClock {

// One beep as the time left passes each of 10, 9, ... 1 seconds.
inline constexpr int kTimeOutBeeps = 10;

// The beeps already due when the clock shows timeLeft seconds: none at ten seconds or more,
// one more for each second begun below ten, all ten at one second or less.
int BeepsDue(float timeLeft);

// The elapsed time as the player sees it: the level's time less the time the clock shows (a
// clock held for the tutorial shows the level's whole time however long the lesson takes).
float ShownElapsed(float levelTime, float timeLeft);

}  // namespace RoundClock
