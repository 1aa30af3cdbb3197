/*
 * Compares two frames channel by channel over the whole frame or a clipped area. CompareFrames
 * takes the absolute difference of each pixel's low three bytes and counts each difference in a
 * 256-bin histogram, with the sum giving the mean. A single pass over the histogram then yields
 * the 99th percentile, the largest value and the share above 16. Describe formats the result as
 * one line.
 */
#include "support/FrameCompare.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace TestSupport {

std::string FrameDifference::Describe() const {
    char text[128];
    std::snprintf(text, sizeof text, "mean %.3f, 99th percentile %d, largest %d, %.3f %% above 16%s",
                  mean, percentile99, largest, shareAbove16 * 100.0, sameSize ? "" : " (sizes differ)");
    return text;
}

FrameDifference CompareFrames(const Orvane::MemoryImage& a, const Orvane::MemoryImage& b,
                              const Orvane::Rect& area) {
    FrameDifference d;
    d.sameSize = a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
    // Frames of different sizes, or of zero width, return all zeros with sameSize false.
    if (!d.sameSize || a.GetWidth() <= 0) return d;
    const Orvane::Rect box = area.IsEmpty() ? a.GetRect() : area.Intersection(a.GetRect());
    std::array<uint64_t, 256> histogram{};
    uint64_t sum = 0, count = 0;
    for (int y = box.y; y < box.Bottom(); ++y) {
        for (int x = box.x; x < box.Right(); ++x) {
            const uint32_t p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                const int diff = std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                          static_cast<int>((q >> shift) & 0xFF));
                ++histogram[diff];
                sum += static_cast<uint64_t>(diff);
                ++count;
            }
        }
    }
    // An area lying outside the frame leaves count at zero, and the result stays all zeros.
    if (count == 0) return d;
    d.mean = static_cast<double>(sum) / static_cast<double>(count);
    uint64_t seen = 0, above16 = 0;
    bool percentileFound = false;
    for (int v = 0; v < 256; ++v) {
        if (histogram[v] == 0) continue;
        seen += histogram[v];
        if (v > 16) above16 += histogram[v];
        // Bins are visited in rising order, so the last non-empty bin is the largest.
        d.largest = v;
        // Integer cross-multiplication finds the first bin where the running count reaches 99 %.
        // For example, with 1000 differences (985 at 0 and 15 at 20), 98500 < 99000 at 0 and
        // 100000 >= 99000 at 20, so the percentile is 20.
        if (!percentileFound && seen * 100 >= count * 99) {
            d.percentile99 = v;
            percentileFound = true;
        }
    }
    d.shareAbove16 = static_cast<double>(above16) / static_cast<double>(count);
    return d;
}

}  // namespace TestSupport
