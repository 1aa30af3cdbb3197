// FieldBackdrop: the bottom layers of the playing screen (the level's background and the
// lines' overlapping tiles), drawn once into a picture and copied from it while they stay as
// they are, so that a frame costs one copy of them instead of some forty blended pictures.
// What they look like is named by a key (the background, each line's place, tint, tile and
// glow). At a whole real scale the picture is the screen's own drawing of them (on black, in
// the same drawing context), so a copy of it is exactly what drawing them would give, and a
// key that changed since the last frame (lines sliding or fading) is drawn directly. At any
// other real scale they are always drawn into a picture at the scale of the lines' art, which
// is then filtered to the screen: the lines' tiles meet without seams. On a screen where each
// picture costs a few vertices (the graphics card blends it) the layers are drawn directly,
// but for that seamless picture at a scale that is not whole, made once the field stays.
#pragma once

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/PlayField.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CSpriteManager;

class FieldBackdrop {
public:
    struct Line {
        float x = 0.0f;
        uint32_t colour = 0;
        Orvane::Image* tile = nullptr;
        Orvane::Image* glow = nullptr;
        bool operator==(const Line&) const = default;
    };
    struct Key {
        Orvane::Image* background = nullptr;
        std::array<Line, Field::kLineCount> lines{};   // a line not drawn is all zero
        bool operator==(const Key&) const = default;
    };

    // Draws the layers: a copy of the kept picture when it shows key, else drawLayers (which
    // draws them through sprites' drawing context), into the picture first when key is the
    // one of the last frame too.
    void Draw(CSpriteManager& sprites, const Key& key, const std::function<void()>& drawLayers);
    // True when Draw with key copies the kept picture, which covers the whole screen: the
    // screen need not be cleared before.
    bool WillCover(const CSpriteManager& sprites, const Key& key) const;
    bool Kept() const { return kept_; }

private:
    // The drawing context's part that decides the pixels: the screen's size and density and
    // how pictures are filtered. Only a context on a whole, opaque screen is kept.
    struct Context {
        int width = 0, height = 0;
        float density = 0.0f;
        bool accelerated = false, fastStretch = false, linearBlend = false;
        bool operator==(const Context&) const = default;
    };
    static bool Keepable(const Orvane::Graphics* g, Context& context);
    // The scale the picture is drawn at for a screen of that density.
    static int PictureScale(float density, const Key& key);

    std::unique_ptr<Orvane::MemoryImage> picture_;
    bool kept_ = false;
    Key keptKey_;
    Context keptContext_;
    bool hasLast_ = false;
    Key lastKey_;
    Context lastContext_;
};
