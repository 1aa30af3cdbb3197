// ScaledCopies: a picture's resampled copies, kept for reuse. A picture drawn at a size other
// than its own (a 2x picture on a screen of real scale 1.8, a background stretched onto its
// place) is resampled every time it is drawn; a copy asked for a second time at one size is
// kept, so that drawing it is a plain blit from then on. A picture keeps copies of about
// twice its own pixels at most (the oldest go first), and all pictures together a bounded
// amount, so that sizes that keep changing (an animation) cost no memory.
#pragma once

#include "framework/graphics/Rect.h"

#include <functional>
#include <memory>
#include <vector>

namespace Orvane {

class MemoryImage;

class ScaledCopies {
public:
    // What a copy is: which part of the picture, resampled to which size, how.
    struct Key {
        Rect source;
        int width = 0;
        int height = 0;
        bool linear = false;
        bool operator==(const Key& o) const {
            return source == o.source && width == o.width && height == o.height && linear == o.linear;
        }
    };
    // Pixels all kept copies may hold together, and the largest single copy kept.
    static constexpr long kTotalPixels = 32L * 1024 * 1024;
    static constexpr long kLargestCopy = 4L * 1024 * 1024;

    explicit ScaledCopies(long ownPixels) : ownPixels_(ownPixels) {}
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // The copy kept for key, made by make (which fills a picture of the key's size) when key
    // was asked for before and the budgets allow; none otherwise.
    MemoryImage* Find(const Key& key, const std::function<void(MemoryImage&)>& make);

    // Pixels held by the copies of every picture (for tests and figures).
    static long PixelsHeld();

private:
    struct Copy {
        Key key;
        std::unique_ptr<MemoryImage> image;
    };
    void Drop(size_t index);

    long ownPixels_;
    long held_ = 0;
    std::vector<Copy> copies_;   // oldest first
    std::vector<Key> seen_;      // asked for once, oldest first
};

}  // namespace Orvane
