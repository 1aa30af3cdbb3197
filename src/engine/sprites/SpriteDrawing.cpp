// Drawing in screen fractions: sprites (tinted, dimmed, additive, rotated, at natural size),
// frames of animated sheets, progress bars and rows of digits.
#include "engine/sprites/SpriteManager.h"

#include "framework/platform/Platform.h"

#include <cmath>
#include <cstring>

namespace {

// Float to int by truncation, safe for values no picture could reach (and for NaN).
int TruncToInt(float v) {
    // Values outside ±1e9 clamp to ±1,000,000,000. NaN fails both comparisons and becomes 0, so
    // the int cast below only sees values an int can hold.
    if (!(v > -1.0e9f && v < 1.0e9f)) return v > 0.0f ? 1000000000 : (v < 0.0f ? -1000000000 : 0);
    return static_cast<int>(v);
}

// Values beyond ±9e18, just inside the 64-bit range, and NaN give 0 rather than a clamped bound.
long long TruncToInt64(float v) {
    if (!(v > -9.0e18f && v < 9.0e18f)) return 0;
    return static_cast<long long>(v);
}

// Only the full 0..1 window counts, which lets a natural-size sprite use the draw call that takes
// no source rectangle.
bool IsWholeWindow(float uLeft, float vTop, float uRight, float vBottom) {
    return uLeft == 0.0f && vTop == 0.0f && uRight == 1.0f && vBottom == 1.0f;
}

}  // namespace

// Factors at or below 0, and NaN, become 0, and factors above 1 become 1. Each byte is truncated
// after scaling: red 0x80 with 0.8 gives 102.4, so 102 (0x66).
uint32_t DimColour(uint32_t colour, float factor) {
    if (!(factor > 0.0f)) factor = 0.0f;
    if (factor > 1.0f) factor = 1.0f;
    auto scale = [factor](uint32_t byte) {
        return static_cast<uint32_t>(static_cast<float>(byte) * factor);
    };
    const uint32_t a = scale((colour >> 24) & 0xFF);
    const uint32_t r = scale((colour >> 16) & 0xFF);
    const uint32_t g = scale((colour >> 8) & 0xFF);
    const uint32_t b = scale(colour & 0xFF);
    // In 32 bits: with a factor of 1 an alpha of 255 wraps to the byte 0, read as opaque.
    return ((a + 1u) << 24) | (r << 16) | (g << 8) | b;
}

// Frame f sits at column f % columns and row f / columns. Frame 5 of a 4 x 2 sheet is column 1,
// row 1, the window (0.25, 0.5, 0.5, 1.0). The bound is checked in 64 bits so columns * rows
// cannot overflow.
UvWindow AnimationCell(long long frame, int columns, int rows) {
    if (columns <= 0 || rows <= 0 || frame < 0 ||
        frame >= static_cast<long long>(columns) * rows) {
        return UvWindow{};
    }
    const long long column = frame % columns;
    const long long row = frame / columns;
    const float cols = static_cast<float>(columns);
    const float rws = static_cast<float>(rows);
    return UvWindow{static_cast<float>(column) / cols, static_cast<float>(row) / rws,
                    static_cast<float>(column + 1) / cols, static_cast<float>(row + 1) / rws};
}

// With 8 frames, fixed phase 0.5 gives 4, and phase 1 gives 8 % 8 = 0, the first frame again.
// Timed, 2600 ms at 2 cycles a second gives 41.6, so frame 41 % 8 = 1. Zero frames yield -1, an
// empty cell.
long long AnimationFrame(int frames, float rate, bool fixedPhase, uint32_t tickMs) {
    if (frames <= 0) return -1;
    const float f = static_cast<float>(frames);
    const float v = fixedPhase ? f * rate
                               : static_cast<float>(static_cast<double>(tickMs) * 0.001) * rate * f;
    // The remainder keeps the sign of v: a negative phase shows no cell.
    return TruncToInt64(v) % frames;
}

int CSpriteManager::DrawSprite(Orvane::Image* image, float x, float y, float w, float h,
                               float uLeft, float vTop, float uRight, float vBottom,
                               uint32_t colour, int flags, float angle) {
    // Dimming happens before the tint test below, so a dimmed kNoTint (alpha 205 at 0.8) no longer
    // equals kNoTint and is drawn as a real tint.
    if (flags & SPRITE_DIM) colour = DimColour(colour, dimFactor_);

    const ScreenRect screen = GetScreenRect();
    const float W = static_cast<float>(screen.width);
    const float H = static_cast<float>(screen.height);
    const float cx = x * W;
    const float cy = y * H;
    float dw = w * W;
    float dh = h * H;
    // With natural size, the UV window times the picture's logical size replaces w and h; half the
    // width of a 200-unit picture draws 100 units wide.
    const bool natural = (flags & SPRITE_NATURAL_SIZE) != 0;
    if (natural && image != nullptr) {
        dw = (uRight - uLeft) * static_cast<float>(image->LogicalWidth());
        dh = (vBottom - vTop) * static_cast<float>(image->LogicalHeight());
    }
    const float left = cx - dw * 0.5f;
    const float top = cy - dh * 0.5f;

    Orvane::Graphics* g = graphics_;
    // This check comes before any context state is changed, so a failed call leaves the draw mode
    // and tint as they were.
    if (g == nullptr || image == nullptr) return kSpriteDrawFailed;

    if (flags & SPRITE_NORMAL) g->SetDrawMode(Orvane::kDrawModeNormal);
    if (flags & SPRITE_ADDITIVE) g->SetDrawMode(Orvane::kDrawModeAdditive);
    if (colour != kNoTint) {
        g->SetColor(Orvane::Color(colour));
        g->SetTintImages(true);
    } else {
        g->SetTintImages(false);
    }

    const int iw = image->GetWidth();
    const int ih = image->GetHeight();
    // A position or size that is not a number (a damaged menu or level file) draws nothing.
    const bool placeable = std::isfinite(left) && std::isfinite(top) && std::isfinite(dw) &&
                           std::isfinite(dh) && std::isfinite(angle);
    if (iw > 0 && ih > 0 && placeable) {
        const float fw = static_cast<float>(iw);
        const float fh = static_cast<float>(ih);
        const Orvane::Rect source(TruncToInt(uLeft * fw), TruncToInt(vTop * fh),
                                  TruncToInt((uRight - uLeft) * fw),
                                  TruncToInt((vBottom - vTop) * fh));
        // Rotation needs acceleration unless natural size is set. The scaled path turns angle from
        // radians into degrees (6.2831855 is 2π) and scales the logical size to dw x dh about the
        // centre.
        if ((IsAccelerated() || natural) && angle != 0.0f) {
            if (!natural) {
                Orvane::Transform2D transform;
                transform.RotateDegrees(angle / 6.2831855f * 360.0f);
                transform.Scale(dw / static_cast<float>(image->LogicalWidth()),
                                dh / static_cast<float>(image->LogicalHeight()));
                g->DrawImageWithTransform(image, transform, cx, cy);
            } else {
                g->DrawImageRotated(image, TruncToInt(left), TruncToInt(top), angle, source);
            }
        } else if (natural) {
            if (IsWholeWindow(uLeft, vTop, uRight, vBottom)) {
                g->DrawImage(image, TruncToInt(left), TruncToInt(top));
            } else {
                g->DrawImage(image, TruncToInt(left), TruncToInt(top), source);
            }
        } else {
            // Only the stretched path skips sprites wholly off screen, and it draws nothing when
            // either rectangle truncates to empty.
            const bool culled = left + dw <= 0.0f || top + dh <= 0.0f || left >= W || top >= H;
            if (!culled) {
                const Orvane::Rect dest(TruncToInt(left), TruncToInt(top), TruncToInt(dw),
                                        TruncToInt(dh));
                if (!dest.IsEmpty() && !source.IsEmpty()) g->DrawImage(image, dest, source);
            }
        }
    }

    // Every sprite leaves the context untinted and in normal mode.
    g->SetTintImages(false);
    g->SetDrawMode(Orvane::kDrawModeNormal);
    return 0;
}

int CSpriteManager::DrawAnimatedSprite(Orvane::Image* sheet, float x, float y, float w, float h,
                                       int flags, int columns, int rows, float rate,
                                       uint32_t colour) {
    const long long cells = static_cast<long long>(columns) * rows;
    // A sheet with no cells, or with more than a million, gets 0 frames and so an empty cell; the
    // tick count is read only when there are frames.
    const int frames = columns > 0 && rows > 0 && cells <= 1000000 ? static_cast<int>(cells) : 0;
    const long long frame = AnimationFrame(frames, rate, (flags & SPRITE_FIXED_PHASE) != 0,
                                           frames > 0 ? Orvane::GetPlatform().TickCount() : 0);
    const UvWindow cell = AnimationCell(frame, columns, rows);

    // With natural size, w and h become one cell in screen fractions: a sheet 400 units wide with
    // 4 columns, on a screen 800 wide, gives w = 0.125.
    if ((flags & SPRITE_NATURAL_SIZE) && sheet != nullptr && frames > 0) {
        const ScreenRect screen = GetScreenRect();
        w = static_cast<float>(sheet->LogicalWidth()) / static_cast<float>(columns) /
            static_cast<float>(screen.width);
        h = static_cast<float>(sheet->LogicalHeight()) / static_cast<float>(rows) /
            static_cast<float>(screen.height);
    }
    return DrawSprite(sheet, x, y, w, h, cell.left, cell.top, cell.right, cell.bottom, colour,
                      flags, 0.0f);
}

int CSpriteManager::DrawProgressBar(Orvane::Image* background, Orvane::Image* fill, float x,
                                    float y, float w, float h, int percent, int flags) {
    int drawFlags = 0;
    // Here the bar is sized from the fill picture, and both pictures draw at natural size, so
    // DrawSprite takes their sizes from the pictures.
    if (flags & BAR_NATURAL_SIZE) {
        const ScreenRect screen = GetScreenRect();
        if (fill != nullptr) {
            w = static_cast<float>(fill->LogicalWidth()) / static_cast<float>(screen.width);
            h = static_cast<float>(fill->LogicalHeight()) / static_cast<float>(screen.height);
        }
        drawFlags = SPRITE_NATURAL_SIZE;
    }
    int result = DrawSprite(background, x, y, w, h, 0.0f, 0.0f, 1.0f, 1.0f, kNoTint, drawFlags,
                            0.0f);

    // A fill beyond its picture would read outside it.
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    const float p = static_cast<float>(percent) / 100.0f;
    // The fill keeps its bottom edge at y + h/2 and shows the bottom part p of the picture. At 25%
    // with h = 0.2 it is 0.05 high, centred at y + 0.075, and reads v 0.75..1.
    if (flags & BAR_FILL_UP) {
        result = DrawSprite(fill, x, y + h * 0.5f - (p * h) * 0.5f, w, p * h, 0.0f, 1.0f - p, 1.0f,
                            1.0f, kNoTint, drawFlags, 0.0f);
    }
    // The rightward fill keeps its left edge at x - w/2 and reads u 0..p. With both flags both
    // fills are drawn, and the result is that of the last draw.
    if (flags & BAR_FILL_RIGHT) {
        result = DrawSprite(fill, x - w * 0.5f + (p * w) * 0.5f, y, p * w, h, 0.0f, 0.0f, p, 1.0f,
                            kNoTint, drawFlags, 0.0f);
    }
    return result;
}

void CSpriteManager::DrawDigits(Orvane::Image* strip, float x, float y, float spacing,
                                uint32_t colour, const std::string& digits, float scale) {
    if (strip == nullptr) return;
    static constexpr char kDigits[] = "0123456789";
    const ScreenRect screen = GetScreenRect();
    const float dw = static_cast<float>(strip->LogicalWidth()) / 10.0f /
                     static_cast<float>(screen.width) * scale;
    const float dh = static_cast<float>(strip->LogicalHeight()) /
                     static_cast<float>(screen.height) * scale;
    const size_t n = digits.size();
    // The first digit starts (n - 1) half-cells left of x, so with spacing 1 three digits land at
    // x - dw, x and x + dw.
    float offset = -static_cast<float>(n > 0 ? n - 1 : 0) * dw * 0.5f;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) offset += dw * spacing;
        const char c = digits[i];
        // strchr would match the terminator for '\0', so that byte is excluded first. A digit's
        // index k selects the cell k/10..(k+1)/10, so '7' reads 0.7..0.8.
        const char* hit = c != '\0' ? std::strchr(kDigits, c) : nullptr;
        if (hit == nullptr) continue;   // not a digit: its place stays empty
        const float k = static_cast<float>(hit - kDigits);
        DrawSprite(strip, x + offset, y, dw, dh, k / 10.0f, 0.0f, (k + 1.0f) / 10.0f, 1.0f, colour,
                   SPRITE_NORMAL, 0.0f);
    }
}

void CSpriteManager::AdvanceClamped(float* value, float rate, float dt) {
    // A null pointer is ignored; a NaN sum fails both comparisons below and stays NaN.
    if (value == nullptr) return;
    *value += rate * dt;
    if (*value > 1.0f) {
        *value = 1.0f;
    } else if (*value < 0.0f) {
        *value = 0.0f;
    }
}
