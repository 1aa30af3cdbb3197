#include "game/FieldBackdrop.h"

#include "engine/sprites/SpriteManager.h"

#include <algorithm>
#include <cmath>

bool FieldBackdrop::Keepable(const Orvane::Graphics* g, Context& context) {
    if (g == nullptr) return false;
    // The screen, in memory or the display's own drawing surface.
    const Orvane::Image* screen = g->GetDestImage();
    // The picture is drawn as the screen is: no offset, no scale, nothing clipped away, and
    // blended by the formulas of an opaque destination.
    const Orvane::GraphicsState& s = g->State();
    if (screen == nullptr || !screen->IsOpaqueDestination() || s.transX != 0.0f || s.transY != 0.0f ||
        s.scaleX != 1.0f || s.scaleY != 1.0f || !(s.clipRect == screen->GetRect())) {
        return false;
    }
    context = {screen->GetWidth(), screen->GetHeight(), screen->Density(), s.accelerated, s.fastStretch,
               s.linearBlend};
    return true;
}

bool FieldBackdrop::WillCover(const CSpriteManager& sprites, const Key& key) const {
    Context context;
    return kept_ && Keepable(sprites.GetDrawContext(), context) && key == keptKey_ && context == keptContext_;
}

int FieldBackdrop::PictureScale(float density, const Key& key) {
    // A whole real scale draws the picture at the screen's own size; another one draws it at
    // the scale of the lines' art and filters the whole of it to the screen, so that their
    // tiles meet there as they do in the art, instead of each tile's edge being filtered on
    // its own (where two filtered edges meet, the background shows through in a thin line).
    const float whole = std::round(density);
    if (whole >= 1.0f && std::fabs(density - whole) < 1e-3f) return static_cast<int>(whole);
    for (const Line& line : key.lines) {
        if (line.tile) return std::max(1, static_cast<int>(std::lround(line.tile->Density())));
    }
    return CSpriteManager::ArtScaleFor(density);
}

void FieldBackdrop::Draw(CSpriteManager& sprites, const Key& key, const std::function<void()>& drawLayers) {
    Orvane::Graphics* g = sprites.GetDrawContext();
    Context context;
    const bool keepable = Keepable(g, context);
    const bool steady = keepable && hasLast_ && key == lastKey_ && context == lastContext_;
    hasLast_ = keepable;
    lastKey_ = key;
    lastContext_ = context;
    if (!keepable) {
        drawLayers();
        return;
    }
    const int scale = PictureScale(context.density, key);
    const bool filtered = static_cast<float>(scale) != context.density;
    // Where layers cost little to draw, the picture is only worth its making to join the
    // tiles at a scale that is not whole, and only once the field stays as it is.
    const bool cheapLayers = g->GetDestImage()->DrawsLayersCheaply();
    if (cheapLayers && !filtered) {
        drawLayers();
        return;
    }
    if (!(kept_ && key == keptKey_ && context == keptContext_)) {
        if (!steady && (!filtered || cheapLayers)) {
            drawLayers();
            return;
        }
        // Drawn into the picture as into the screen after its clear to black.
        const CSpriteManager::ScreenRect screen = sprites.GetScreenRect();
        const int width = filtered ? screen.width * scale : context.width;
        const int height = filtered ? screen.height * scale : context.height;
        if (!picture_) picture_ = std::make_unique<Orvane::MemoryImage>();
        if (picture_->GetWidth() != width || picture_->GetHeight() != height) picture_->Create(width, height);
        picture_->SetDensity(static_cast<float>(scale));
        picture_->Clear(0xFF000000u);
        Orvane::Graphics inPicture(*g);
        inPicture.SetDestImage(picture_.get());
        sprites.SetDrawContext(sprites.DrawWindow(), &inPicture);
        drawLayers();
        sprites.SetDrawContext(sprites.DrawWindow(), g);
        kept_ = true;
        keptKey_ = key;
        keptContext_ = context;
    }
    if (!filtered) {
        g->GetDestImage()->Blit(picture_.get(), 0, 0, picture_->GetRect(), Orvane::Color::White(),
                                Orvane::kDrawModeNormal);
        return;
    }
    // Filtered onto the whole screen (a copy of that size is kept once it has been asked for
    // twice, so a steady field is a plain copy from then on).
    g->SaveState();
    g->SetColorizeImages(false);
    g->SetDrawMode(Orvane::kDrawModeNormal);
    g->DrawImage(picture_.get(), 0, 0);
    g->RestoreState();
}
