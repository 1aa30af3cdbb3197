// Counting and loading whole image folders, one file per step, so that the loading screen can
// show its progress between the steps, the folder's pictures decoded ahead on every core. Runs
// on the loading thread.
#include "engine/sprites/SpriteManager.h"

#include "engine/config/Config.h"
#include "framework/pak/PakInterface.h"

#include <cstdio>

namespace {

// The picture kinds a folder is scanned for, in this order.
constexpr std::array<const char*, 4> kImagePatterns = {"*.png", "*.jpg", "*.tga", "*.bmp"};

// Picture files (not folders) matching folder + pattern, in the file layer's order; the 2x
// versions are found through their 1x names, never by themselves.
template <typename Visit>
void ForEachImageFile(const std::string& folder, Visit visit) {
    for (const char* pattern : kImagePatterns) {
        for (const Orvane::FindEntry& entry : Orvane::FindAllFiles(folder + pattern)) {
            if (!entry.isDirectory && !CSpriteManager::IsTwiceName(entry.name)) visit(entry.name);
        }
    }
}

}  // namespace

void CSpriteManager::DecodeAhead(const std::string& folder) {
    // The pictures are decoded on every core while the steps register them in order. A loader
    // given by a test may not be safe on several threads: it decodes in the steps themselves.
    if (imageLoader_) return;
    std::vector<std::string> paths;
    paths.reserve(pendingFiles_.size());
    for (const std::string& name : pendingFiles_) paths.push_back(folder + name);
    const int artScale = ArtScaleFor(RealScale());
    decoder_.Start(std::move(paths), [this, artScale](const std::string& path) { return Decode(path, artScale); },
                   DecodingThreads());
}

int CSpriteManager::CountImageFiles(const std::string& folder) {
    int count = 0;
    ForEachImageFile(folder, [&count](const std::string&) { ++count; });
    return count;
}

bool CSpriteManager::LoadFolderStep(const std::string& folder, int kind) {
    // The brightness option is only written for the options file's sake; nothing reads it.
    std::string brightness;
    if (!ConfigGetString("VIDEO", "Brightness", brightness)) {
        char value[64];
        std::snprintf(value, sizeof value, "%f", static_cast<double>(brightness_));
        ConfigSetString("VIDEO", "Brightness", value);
    }

    if (kind & 1) {
        pendingFiles_.clear();
        pendingIndex_ = 0;
        ForEachImageFile(folder, [this](const std::string& name) { pendingFiles_.push_back(name); });
        DecodeAhead(folder);
        if (pendingIndex_ < pendingFiles_.size()) {
            ++pendingIndex_;
            LoadImage(folder, pendingFiles_[pendingIndex_ - 1]);
            return true;
        }
    }
    if (kind & 2) {
        if (pendingIndex_ < pendingFiles_.size()) {
            ++pendingIndex_;
            LoadImage(folder, pendingFiles_[pendingIndex_ - 1]);
            return true;
        }
    }
    return false;
}
