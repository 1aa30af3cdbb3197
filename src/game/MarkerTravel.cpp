/*
 * Moves the marker in a straight line. For example, 1.75 s after start gives t = (1.75 - 0.5) /
 * 2.5 = 0.5, which is halfway.
 */
#include "game/MarkerTravel.h"

#include <algorithm>

void MarkerTravel::PositionAt(double now, float& x, float& y) const {
    const double t = std::clamp((now - start - kDelay) / kDuration, 0.0, 1.0);
    const float f = static_cast<float>(t);
    x = t >= 1.0 ? toX : (1.0f - f) * fromX + f * toX;
    y = t >= 1.0 ? toY : (1.0f - f) * fromY + f * toY;
}
