/*
 * Gives the countdown beeps already due and the elapsed time that is shown.
 */
#include "game/RoundClock.h"

#include <cmath>

namespace RoundClock {

int BeepsDue(float timeLeft) {
    if (std::isnan(timeLeft)) return 0;
    // For example, timeLeft 7.3 gives ceil(2.7) = 3 beeps, and NaN gives 0. Only values from 1 to
    // 9 reach the cast.
    const float behind = std::ceil(static_cast<float>(kTimeOutBeeps) - timeLeft);
    if (behind <= 0.0f) return 0;
    if (behind >= static_cast<float>(kTimeOutBeeps)) return kTimeOutBeeps;
    return static_cast<int>(behind);
}

float ShownElapsed(float levelTime, float timeLeft) { return levelTime - timeLeft; }

}  // namespace RoundClock
