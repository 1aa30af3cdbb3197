/*
 * Keeps a picture's resampled copies under two limits: its own budget of twice its pixels plus a
 * fixed allowance, and an atomic total shared by every picture. A key is only remembered on its
 * first request and is built on the second. The oldest copies are dropped when the picture's
 * budget runs short.
 */
#include "framework/graphics/ScaledCopies.h"

#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <atomic>

namespace Orvane {

namespace {

// Keys remembered as asked for once, per picture.
constexpr size_t kSeenKeys = 64;
// A small picture may keep a few copies however small it is (a glyph sheet's cells).
constexpr long kSmallAllowance = 64L * 1024;

std::atomic<long>& TotalHeld() {
    static std::atomic<long> total{0};
    return total;
}

}  // namespace

// Returns this picture's pixels to the shared total.
ScaledCopies::~ScaledCopies() { TotalHeld() -= held_; }

long ScaledCopies::PixelsHeld() { return TotalHeld().load(); }

void ScaledCopies::Drop(size_t index) {
    const long pixels = static_cast<long>(copies_[index].key.width) * copies_[index].key.height;
    held_ -= pixels;
    TotalHeld() -= pixels;
    copies_.erase(copies_.begin() + static_cast<std::ptrdiff_t>(index));
}

MemoryImage* ScaledCopies::Find(const Key& key, const std::function<void(MemoryImage&)>& make) {
    for (const Copy& copy : copies_) {
        if (copy.key == key) return copy.image.get();
    }
    const long pixels = static_cast<long>(key.width) * key.height;
    if (key.width <= 0 || key.height <= 0 || pixels > kLargestCopy) return nullptr;
    const auto seen = std::find(seen_.begin(), seen_.end(), key);
    if (seen == seen_.end()) {
        // At most 64 keys are remembered, and the oldest is forgotten first.
        if (seen_.size() >= kSeenKeys) seen_.erase(seen_.begin());
        seen_.push_back(key);
        return nullptr;
    }
    // Asked for again: kept, the oldest copies making room.
    const long budget = 2 * ownPixels_ + kSmallAllowance;
    if (pixels > budget) return nullptr;
    while (!copies_.empty() && held_ + pixels > budget) Drop(0);
    if (TotalHeld().load() + pixels > kTotalPixels) return nullptr;
    seen_.erase(seen);
    auto image = std::make_unique<MemoryImage>(key.width, key.height);
    // A key with a side above kMaxSide gives an empty image, and the copy is then not kept.
    if (image->GetWidth() != key.width) return nullptr;
    make(*image);
    image->Prepare();
    held_ += pixels;
    TotalHeld() += pixels;
    copies_.push_back({key, std::move(image)});
    return copies_.back().image.get();
}

}  // namespace Orvane
