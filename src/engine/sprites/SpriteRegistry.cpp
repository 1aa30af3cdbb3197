// Registration, look-up and release of the registry's pictures, the drawing context and the
// environment the registry works in.
#include "engine/sprites/SpriteManager.h"

#include "engine/config/Config.h"
#include "engine/log/Log.h"
#include "framework/app/OrvaneAppBase.h"
#include "framework/graphics/ImageLoader.h"
#include "framework/pak/PakInterface.h"

#include <cstdio>
#include <thread>

CSpriteManager::CSpriteManager() = default;

CSpriteManager::~CSpriteManager() = default;

CSpriteManager& SpriteManager() {
    static CSpriteManager instance;
    return instance;
}

// --- Environment -----------------------------------------------------------------------

void CSpriteManager::SetImageLoader(ImageLoader loader) { imageLoader_ = std::move(loader); }

void CSpriteManager::SetAccelerationQuery(AccelerationQuery query) {
    accelerationQuery_ = std::move(query);
}

void CSpriteManager::SetTextLookup(TextLookup lookup) { textLookup_ = std::move(lookup); }

void CSpriteManager::SetRealScaleQuery(RealScaleQuery query) {
    realScaleQuery_ = std::move(query);
}

float CSpriteManager::RealScale() const {
    if (realScaleQuery_) return realScaleQuery_();
    const Orvane::OrvaneAppBase* app = Orvane::GetApp();
    return app != nullptr ? app->RealScale() : 1.0f;
}

int CSpriteManager::ArtScaleFor(float realScale) { return realScale > kTwiceArtAbove ? 2 : 1; }

std::string CSpriteManager::TwiceName(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t separator = name.find_last_of("\\/");
    if (dot == std::string::npos || dot == 0 || (separator != std::string::npos && dot < separator))
        return "";
    return name.substr(0, dot) + "@2x" + name.substr(dot);
}

int CSpriteManager::DecodingThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return cores > 0 ? cores : 1;
}

bool CSpriteManager::IsTwiceName(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && dot >= 3 && name.compare(dot - 3, 3, "@2x") == 0;
}

std::unique_ptr<Orvane::Image> CSpriteManager::LoadPicture(const std::string& path) const {
    if (imageLoader_) return imageLoader_(path);
    if (Orvane::OrvaneAppBase* app = Orvane::GetApp()) return app->LoadImageFile(path, true);
    return Orvane::LoadImageFile(path);
}

bool CSpriteManager::IsAccelerated() const {
    if (accelerationQuery_) return accelerationQuery_();
    const Orvane::OrvaneAppBase* app = Orvane::GetApp();
    return app != nullptr && app->IsHardwareAccelerated();
}

std::string CSpriteManager::Translate(const std::string& key) const {
    return textLookup_ ? textLookup_(key) : LangText(key);
}

// --- Drawing context -------------------------------------------------------------------

void CSpriteManager::SetDrawContext(uint32_t window, Orvane::Graphics* g) {
    window_ = window;
    graphics_ = g;
}

CSpriteManager::ScreenRect CSpriteManager::GetScreenRect() const {
    ScreenRect rect;
    rect.width = kLogicalWidth;
    rect.height = kLogicalHeight;
    if (const Orvane::OrvaneAppBase* app = Orvane::GetApp()) {
        if (app->mWidth > 0 && app->mHeight > 0) {
            rect.width = app->mWidth;
            rect.height = app->mHeight;
        }
    }
    // Everything is placed on the logical screen: the drawing context scales it to the real
    // size and the pointer is mapped back, so the client area counts in logical units too.
    rect.clientWidth = rect.width;
    rect.clientHeight = rect.height;
    return rect;
}

CSpriteManager::ImageSize CSpriteManager::GetImageSize(const Orvane::Image* image) {
    if (image == nullptr) return {};
    return {image->LogicalWidth(), image->LogicalHeight()};
}

// --- Registry --------------------------------------------------------------------------

int CSpriteManager::Find(const std::string& name) const {
    const int count = textureCount_.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        if (textures_[static_cast<size_t>(i)].name == name) return i;
    }
    return -1;
}

void CSpriteManager::LoadImage(const std::string& folder, const std::string& file) {
    Register(folder + file);
}

CSpriteManager::DecodedPicture CSpriteManager::Decode(const std::string& path, int artScale) const {
    // A name the table cannot hold is never registered (it could not be told apart). At a
    // real scale that calls for it the 2x version is taken when there is one; a picture
    // without one (or whose 2x file does not decode) is the 1x picture, drawn scaled.
    DecodedPicture decoded;
    decoded.artScale = artScale;
    if (path.size() > kMaxNameLength) return decoded;
    const std::string twiceName = artScale == 2 ? TwiceName(path) : "";
    if (!twiceName.empty() && Orvane::FileExists(twiceName)) {
        decoded.image = LoadPicture(twiceName);
        if (decoded.image && decoded.image->GetWidth() > 0 && decoded.image->GetHeight() > 0) {
            decoded.image->SetDensity(2.0f);
            decoded.twice = true;
        } else {
            decoded.image.reset();
        }
    }
    if (!decoded.image) decoded.image = LoadPicture(path);
    return decoded;
}

int CSpriteManager::Register(const std::string& path) {
    // A picture of the folder being loaded was decoded ahead, outside the lock.
    std::optional<DecodedPicture> ahead = decoder_.Take(path);
    std::lock_guard<std::mutex> lock(registerMutex_);
    const int count = textureCount_.load(std::memory_order_relaxed);
    if (count >= kMaxTextures) {
        LogWrite("Overflow error: maximum textures count", 0);
        return Find(path);
    }
    // Only this thread appends while the lock is held, so the search sees every entry.
    const int existing = Find(path);
    if (existing >= 0) return existing;

    DecodedPicture decoded = ahead ? std::move(*ahead) : Decode(path, ArtScaleFor(RealScale()));
    if (!decoded.image) {
        LogWrite("Loading image: '" + path + "' ... FAILED", 0);
        return -1;
    }

    TextureEntry& entry = textures_[static_cast<size_t>(count)];
    entry.image = std::move(decoded.image);
    entry.name = path;
    entry.artScale = decoded.artScale;
    entry.twice = decoded.twice;
    // Published last: readers see the entry only once it is complete.
    textureCount_.store(count + 1, std::memory_order_release);

    char line[400];
    std::snprintf(line, sizeof line, "Loading image: '%s' ... OK (%d loaded) (%s)", path.c_str(),
                  count + 1, decoded.twice ? "32 bit, 2x" : "32 bit");
    LogWrite(line, 0);
    return count;
}

int CSpriteManager::MatchArtScale(float realScale) {
    const int art = ArtScaleFor(realScale);
    std::vector<std::string> stale;
    std::vector<int> indices;
    {
        std::lock_guard<std::mutex> lock(registerMutex_);
        const int count = textureCount_.load(std::memory_order_relaxed);
        for (int i = 0; i < count; ++i) {
            TextureEntry& entry = textures_[static_cast<size_t>(i)];
            if (entry.artScale == art || !entry.image || !entry.image->AsMemoryImage()) continue;
            // Only a picture whose other version exists changes; the rest just belongs to the set.
            const bool other = art == 2 ? Orvane::FileExists(TwiceName(entry.name)) : entry.twice;
            if (!other) {
                entry.artScale = art;
                continue;
            }
            stale.push_back(entry.name);
            indices.push_back(i);
        }
    }
    if (stale.empty()) return 0;
    // Decoded on every core (a loader given by a test on this thread only); the lock is held
    // only to put each picture in place.
    Orvane::DecodeAhead<DecodedPicture> batch;
    if (!imageLoader_) {
        batch.Start(stale, [this, art](const std::string& path) { return Decode(path, art); }, DecodingThreads());
    }
    int changed = 0;
    for (size_t k = 0; k < stale.size(); ++k) {
        std::optional<DecodedPicture> ahead = batch.Take(stale[k]);
        DecodedPicture decoded = ahead ? std::move(*ahead) : Decode(stale[k], art);
        Orvane::MemoryImage* fresh = decoded.image ? decoded.image->AsMemoryImage() : nullptr;
        std::lock_guard<std::mutex> lock(registerMutex_);
        TextureEntry& entry = textures_[static_cast<size_t>(indices[k])];
        entry.artScale = art;   // a picture that does not decode any more keeps what it shows
        if (fresh == nullptr || entry.name != stale[k] || !entry.image) continue;
        *entry.image->AsMemoryImage() = std::move(*fresh);
        entry.twice = decoded.twice;
        ++changed;
    }
    LogWrite("Pictures for the real scale: " + std::to_string(changed) + " loaded again for the " +
                 (art == 2 ? "2x" : "1x") + " set",
             0);
    return changed;
}

Orvane::Image* CSpriteManager::GetTexture(const std::string& name) {
    return TextureByHandle(GetTextureHandle(name));
}

int CSpriteManager::GetTextureHandle(const std::string& name) {
    const int found = Find(name);
    if (found >= 0) return found;
    // A miss loads the file; a name that cannot be loaded is tried again on every look-up.
    return Register(name);
}

Orvane::Image* CSpriteManager::TextureByHandle(int handle) const {
    if (handle < 0 || handle >= TextureCount()) return nullptr;
    return textures_[static_cast<size_t>(handle)].image.get();
}

void CSpriteManager::DeleteAllTextures() {
    decoder_.Stop();
    {
        std::lock_guard<std::mutex> lock(registerMutex_);
        const int count = textureCount_.load(std::memory_order_relaxed);
        textureCount_.store(0, std::memory_order_release);
        for (int i = 0; i < count; ++i) {
            TextureEntry& entry = textures_[static_cast<size_t>(i)];
            entry.image.reset();
            entry.name.clear();
        }
    }
    {
        // The font's picture was one of them.
        std::unique_lock<std::shared_mutex> lock(fontMutex_);
        symbolTexture_ = nullptr;
    }
    LogWrite("CSpriteManager::DeleteAllTextures()", 0);
}

std::string CSpriteManager::TextureName(int i) const {
    if (i < 0 || i >= TextureCount()) return "";
    return textures_[static_cast<size_t>(i)].name;
}
