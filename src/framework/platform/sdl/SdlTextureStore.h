// The textures of the GPU renderer: one per picture, kept with the picture (as its device
// copy) and made on the thread that owns the renderer. The loading thread only hands a decoded
// picture over (Commit); the next frame turns every handed-over picture into a texture, and a
// picture drawn before that is turned at once. A picture whose pixels change is copied again
// the next time it is drawn, never otherwise. When the renderer loses its textures (a device
// reset) every texture is made again from its picture.
//
// Textures hold premultiplied colour, so that filtering never darkens the edges of a cut-out
// and the blend modes can be composed from "one" and "one minus source alpha".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Orvane {

class MemoryImage;

class SdlTextureStore {
public:
    // Textures for renderer (which must outlive the store's Release).
    explicit SdlTextureStore(SDL_Renderer* renderer);
    ~SdlTextureStore();
    SdlTextureStore(const SdlTextureStore&) = delete;
    SdlTextureStore& operator=(const SdlTextureStore&) = delete;

    // From any thread: the picture is to become a texture at the next frame.
    void Commit(const MemoryImage& image);
    // On the renderer's thread, once a frame: textures for the pictures handed over, and the
    // textures of pictures destroyed since handed back to the renderer.
    void BeginFrame();
    // The picture's texture, made or brought up to date now; none for an empty picture or one
    // larger than the renderer's textures can be. opaque, when given, says whether every
    // pixel of the picture is opaque (it may then be drawn without blending).
    SDL_Texture* TextureFor(const MemoryImage& image, bool* opaque = nullptr);

    // The renderer lost every texture: each live picture's texture is made again now.
    void RestoreAll();
    // Destroys every texture (before the renderer goes); pictures drawn afterwards get none.
    void Release();

    // The largest side of a texture (0: not known, no limit applied).
    void SetMaxTextureSide(int side) { maxSide_ = side; }
    // Figures for the log and the tests.
    size_t LiveTextures() const;
    uint64_t Uploads() const { return uploads_; }
    // Uploads of pictures whose texture held older pixels (a picture drawn into or changed).
    uint64_t Refreshes() const { return refreshes_; }
    uint64_t UploadedBytes() const { return uploadedBytes_; }
    // Pictures skipped because they were larger than a texture can be ("w x h" of the last).
    const std::string& LastRefusal() const { return lastRefusal_; }

private:
    struct Shared;
    class Copy;

    // The copy of image that belongs to this store, made when it has none.
    Copy& CopyOf(const MemoryImage& image);
    bool Upload(Copy& copy, const MemoryImage& image);
    void DestroyRetired();

    SDL_Renderer* renderer_;
    std::shared_ptr<Shared> shared_;
    std::vector<uint32_t> scratch_;   // premultiplied pixels on their way to a texture
    int maxSide_ = 0;
    uint64_t uploads_ = 0;
    uint64_t refreshes_ = 0;
    uint64_t uploadedBytes_ = 0;
    std::string lastRefusal_;
};

// Premultiplies 0xAARRGGBB pixels: each colour channel times alpha over 255, rounded.
void PremultiplyPixels(const uint32_t* in, uint32_t* out, size_t count);

}  // namespace Orvane
