#include "framework/platform/sdl/SdlTextureStore.h"

#include "framework/graphics/MemoryImage.h"

#include <SDL.h>

namespace Orvane {

// What the store and the copies it hands out share: a copy may outlive the store (a picture
// kept after the renderer went), and may die on any thread.
struct SdlTextureStore::Shared {
    std::mutex mutex;
    bool alive = true;                 // false once the store released its textures
    std::unordered_set<Copy*> live;     // every copy of this store
    std::unordered_set<Copy*> pending;  // copies whose picture was handed over, not yet made
    std::vector<SDL_Texture*> retired;  // textures of destroyed pictures, for the render thread
};

class SdlTextureStore::Copy : public ImageDeviceCopy {
public:
    Copy(std::shared_ptr<Shared> shared, const MemoryImage& image)
        : shared_(std::move(shared)), image_(&image) {}
    ~Copy() override {
        std::lock_guard<std::mutex> guard(shared_->mutex);
        shared_->live.erase(this);
        shared_->pending.erase(this);
        // SDL textures are destroyed on the renderer's thread, at its next frame.
        if (texture && shared_->alive) shared_->retired.push_back(texture);
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    bool BelongsTo(const Shared* shared) const { return shared_.get() == shared; }
    const MemoryImage& Image() const { return *image_; }

    SDL_Texture* texture = nullptr;
    uint64_t version = 0;   // the picture's content version the texture holds
    int width = 0;
    int height = 0;
    bool opaque = false;    // every pixel of the texture is opaque
    // Premultiplied pixels made by the thread that handed the picture over, so that the
    // renderer's thread only copies them; dropped once uploaded.
    std::vector<uint32_t> staged;
    uint64_t stagedVersion = 0;
    bool stagedOpaque = false;

private:
    std::shared_ptr<Shared> shared_;
    const MemoryImage* image_;
};

void PremultiplyPixels(const uint32_t* in, uint32_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = in[i];
        const uint32_t a = p >> 24;
        if (a == 255) {
            out[i] = p;
            continue;
        }
        if (a == 0) {
            out[i] = 0;
            continue;
        }
        const auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
        out[i] = (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) |
                 scale(p & 0xFF);
    }
}

SdlTextureStore::SdlTextureStore(SDL_Renderer* renderer)
    : renderer_(renderer), shared_(std::make_shared<Shared>()) {}

SdlTextureStore::~SdlTextureStore() { Release(); }

SdlTextureStore::Copy& SdlTextureStore::CopyOf(const MemoryImage& image) {
    if (auto* copy = dynamic_cast<Copy*>(image.DeviceCopy()); copy && copy->BelongsTo(shared_.get()))
        return *copy;
    auto fresh = std::make_unique<Copy>(shared_, image);
    Copy& copy = *fresh;
    {
        std::lock_guard<std::mutex> guard(shared_->mutex);
        shared_->live.insert(&copy);
    }
    // Replacing a copy of another (earlier) store hands its texture back to that store.
    image.SetDeviceCopy(std::move(fresh));
    return copy;
}

void SdlTextureStore::Commit(const MemoryImage& image) {
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0) return;
    Copy& copy = CopyOf(image);
    // The premultiplication is done here, on the handing thread; the picture is not drawn
    // yet, so nothing else touches its copy meanwhile.
    std::vector<uint32_t> staged(static_cast<size_t>(image.GetWidth()) * size_t(image.GetHeight()));
    PremultiplyPixels(image.GetBits(), staged.data(), staged.size());
    const bool opaque = !image.HasAlpha();
    std::lock_guard<std::mutex> guard(shared_->mutex);
    if (!shared_->alive) return;
    copy.staged = std::move(staged);
    copy.stagedVersion = image.ContentVersion();
    copy.stagedOpaque = opaque;
    shared_->pending.insert(&copy);
}

void SdlTextureStore::DestroyRetired() {
    for (SDL_Texture* texture : shared_->retired) SDL_DestroyTexture(texture);
    shared_->retired.clear();
}

void SdlTextureStore::BeginFrame() {
    // Held throughout: a picture destroyed meanwhile on another thread waits for its upload.
    std::lock_guard<std::mutex> guard(shared_->mutex);
    if (!shared_->alive) return;
    DestroyRetired();
    for (Copy* copy : shared_->pending) {
        if (copy->texture && copy->version == copy->Image().ContentVersion()) continue;
        Upload(*copy, copy->Image());
    }
    shared_->pending.clear();
}

SDL_Texture* SdlTextureStore::TextureFor(const MemoryImage& image, bool* opaque) {
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0 || !shared_->alive) return nullptr;
    Copy& copy = CopyOf(image);
    if (!copy.texture || copy.version != image.ContentVersion()) {
        if (!Upload(copy, image)) return nullptr;
    }
    if (opaque) *opaque = copy.opaque;
    return copy.texture;
}

bool SdlTextureStore::Upload(Copy& copy, const MemoryImage& image) {
    const int w = image.GetWidth(), h = image.GetHeight();
    if (copy.texture && copy.version != image.ContentVersion()) ++refreshes_;
    copy.version = image.ContentVersion();
    if (w <= 0 || h <= 0) return false;
    if (maxSide_ > 0 && (w > maxSide_ || h > maxSide_)) {
        lastRefusal_ = std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    if (copy.texture && (copy.width != w || copy.height != h)) {
        SDL_DestroyTexture(copy.texture);
        copy.texture = nullptr;
    }
    if (!copy.texture) {
        copy.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, w, h);
        if (!copy.texture) return false;
        copy.width = w;
        copy.height = h;
        SDL_SetTextureScaleMode(copy.texture, SDL_ScaleModeLinear);
    }
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    const uint32_t* pixels = nullptr;
    if (copy.staged.size() == count && copy.stagedVersion == copy.version) {
        pixels = copy.staged.data();
        copy.opaque = copy.stagedOpaque;
    } else {
        scratch_.resize(count);
        PremultiplyPixels(image.GetBits(), scratch_.data(), count);
        pixels = scratch_.data();
        copy.opaque = !image.HasAlpha();
    }
    const bool updated = SDL_UpdateTexture(copy.texture, nullptr, pixels, w * 4) == 0;
    std::vector<uint32_t>().swap(copy.staged);
    if (scratch_.size() > (size_t{1} << 22)) {
        // A very large picture leaves no large buffer behind.
        std::vector<uint32_t>().swap(scratch_);
    }
    if (!updated) return false;
    ++uploads_;
    uploadedBytes_ += count * 4;
    return true;
}

void SdlTextureStore::RestoreAll() {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    if (!shared_->alive) return;
    // After a reset the old textures hold nothing: every one is made again.
    for (SDL_Texture* texture : shared_->retired) SDL_DestroyTexture(texture);
    shared_->retired.clear();
    for (Copy* copy : shared_->live) {
        if (copy->texture) SDL_DestroyTexture(copy->texture);
        copy->texture = nullptr;
        Upload(*copy, copy->Image());
    }
    shared_->pending.clear();
}

void SdlTextureStore::Release() {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    if (!shared_->alive) return;
    DestroyRetired();
    for (Copy* copy : shared_->live) {
        if (copy->texture) SDL_DestroyTexture(copy->texture);
        copy->texture = nullptr;
    }
    shared_->pending.clear();
    shared_->alive = false;
}

size_t SdlTextureStore::LiveTextures() const {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    size_t n = 0;
    for (const Copy* copy : shared_->live) n += copy->texture ? 1 : 0;
    return n;
}

}  // namespace Orvane
