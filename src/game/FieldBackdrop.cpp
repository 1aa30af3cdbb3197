#include "game/FieldBackdrop.h"

#include "engine/sprites/SpriteManager.h"

bool FieldBackdrop::Keepable(const Orvane::Graphics* g, Context& context) {
    if (g == nullptr) return false;
    Orvane::Image* dest = g->GetDestImage();
    Orvane::MemoryImage* screen = dest != nullptr ? dest->AsMemoryImage() : nullptr;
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
    if (!(kept_ && key == keptKey_ && context == keptContext_)) {
        if (!steady) {
            drawLayers();
            return;
        }
        // Drawn into the picture as into the screen after its clear to black.
        if (!picture_) picture_ = std::make_unique<Orvane::MemoryImage>();
        if (picture_->GetWidth() != context.width || picture_->GetHeight() != context.height) {
            picture_->Create(context.width, context.height);
        }
        picture_->SetDensity(context.density);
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
    g->GetDestImage()->Blit(picture_.get(), 0, 0, picture_->GetRect(), Orvane::Color::White(),
                            Orvane::kDrawModeNormal);
}
