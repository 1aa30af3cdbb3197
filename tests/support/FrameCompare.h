// Comparing two frames of the same size channel by channel: the mean difference, a percentile
// and the largest, over the whole frame or a part of it. Used where two renderers, or two sizes
// of the same screen, must draw the same picture.
#pragma once

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"

#include <string>

namespace TestSupport {

struct FrameDifference {
    double mean = 0.0;        // mean absolute difference per colour channel (0..255)
    int percentile99 = 0;     // 99 % of the channel differences are at most this
    int largest = 0;
    double shareAbove16 = 0.0;   // the share of channel differences above 16 (0..1)
    bool sameSize = false;
    std::string Describe() const;
};

// The difference of a and b within area (the whole frame when empty); colour channels only.
FrameDifference CompareFrames(const Orvane::MemoryImage& a, const Orvane::MemoryImage& b,
                              const Orvane::Rect& area = Orvane::Rect());

}  // namespace TestSupport
