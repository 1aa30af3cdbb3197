// Adding effects, advancing them by the clock, and clearing the list.
#include "engine/effects/Effect2d.h"

#include "engine/audio/SoundEvents.h"
#include "engine/log/Log.h"
#include "framework/core/Random.h"
#include "framework/platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr float kPi = 3.14159265f;

void CopyText(char (&dest)[EffectRecord::kTextSize], const std::string& text) {
    // Cuts the text at 255 characters and always terminates it; longer text loses its tail.
    const size_t n = std::min(text.size(), EffectRecord::kTextSize - 1);
    std::memcpy(dest, text.data(), n);
    dest[n] = '\0';
}

float RandomUnit() {
    // Rand15 over Random15::kMax, so a draw of kMax gives exactly 1.
    return static_cast<float>(Orvane::Rand15()) / static_cast<float>(Orvane::Random15::kMax);
}

}  // namespace

uint32_t WhiteAtOpacity(float a) {
    // The negated test also turns NaN into 0, which a plain a < 0 would not.
    if (!(a > 0.0f)) a = 0.0f;
    if (a > 1.0f) a = 1.0f;
    // a = 0.5 gives 127 + 1 = 128, so white is 0x80FFFFFF. a = 0 gives alpha 1, 0x01FFFFFF. a = 1
    // gives 256, whose shift leaves 0 in the top byte.
    const uint32_t alpha = static_cast<uint32_t>(static_cast<int>(a * 255.0f) + 1);
    return (alpha << 24) | 0xFFFFFFu;
}

CEffect2d::CEffect2d(CSpriteManager& sprites, SoundPlayer soundPlayer)
    : sprites_(sprites), soundPlayer_(std::move(soundPlayer)) {
    // Sets the clock's epoch to now, so the first Update measures from construction.
    Clear();
}

CEffect2d::~CEffect2d() = default;

CEffect2d& EffectList() {
    // The program's list plays its timed sounds through the audio manager's sound events.
    static CEffect2d instance(SpriteManager(), PlaySoundEventOnce);
    // Built on the first call to EffectList or SetEffectDensity.
    return instance;
}

void SetEffectDensity(bool hardware3D) { EffectList().SetDensity(hardware3D); }

void CEffect2d::SetSoundPlayer(SoundPlayer player) { soundPlayer_ = std::move(player); }

float CEffect2d::Now() const {
    // Unsigned subtraction stays right when the 32-bit millisecond counter wraps: 5 ms after the
    // wrap, an epoch of 4294967290 gives 6 + 5 = 11.
    const uint32_t elapsed = Orvane::GetPlatform().TimeMs() - epochMs_;
    return static_cast<float>(static_cast<double>(elapsed) * 0.001);
}

void CEffect2d::Clear() {
    // The epoch moves first because Now() reads it. lastUpdate_ then starts near 0, and the next
    // Update's dt counts from this call.
    epochMs_ = Orvane::GetPlatform().TimeMs();
    lastUpdate_ = Now();
    // The records themselves stay in the array; Append resets each one before it is reused.
    count_ = 0;
    seen_ = 0;
}

// --- Adding -----------------------------------------------------------------------------

EffectRecord* CEffect2d::Append(int kind, int layer, float delay, float duration) {
    const bool seen = layer >= 0;
    // A seen effect needs room both in the array and under the 150 seen limit; an invisible one
    // needs room only in the array. With 150 seen effects, invisible ones still have the 150
    // records beyond, and with none seen they may take all 300.
    if (count_ >= kCapacity || (seen && seen_ >= kMaxEffects)) {
        char line[96];
        std::snprintf(line, sizeof line, "WARNING: effect list full (%d effects, %d seen): an effect of kind %d is dropped",
                      count_, seen_, kind);
        LogWrite(line, 0);
        return nullptr;
    }
    if (seen) ++seen_;
    EffectRecord& e = effects_[static_cast<size_t>(count_)];
    // Resets the whole record, so the particles, pointers or text of an earlier effect never carry
    // over.
    e = EffectRecord{};
    e.kind = kind;
    e.layer = layer;
    e.t = 0.0f;
    // The start is fixed now on the list's clock: a delay of 0.5 added at 12.0 s starts on the
    // first Update at or after 12.5 s.
    e.startTime = Now() + delay;
    e.duration = duration;
    e.pending = true;
    ++count_;
    // The pointer is into the array and stays valid only until a Remove shifts the records, so
    // callers fill it at once.
    return &e;
}

EffectRecord* CEffect2d::AppendAt(int kind, int layer, float delay, float duration, float x, float y) {
    EffectRecord* e = Append(kind, layer, delay, duration);
    if (e == nullptr) return nullptr;
    e->x = x;
    e->y = y;
    return e;
}

EffectRecord* CEffect2d::AppendText(int kind, int layer, float delay, float duration, float x, float y,
                                    const std::string& text, bool digits) {
    EffectRecord* e = AppendAt(kind, layer, delay, duration, x, y);
    if (e == nullptr) return nullptr;
    CopyText(e->text, text);
    e->digits = digits;
    return e;
}

bool CEffect2d::AddRisingText(int layer, float delay, float duration, float x, float y,
                              const std::string& text, bool digits) {
    return AppendText(EFFECT_RISING_TEXT, layer, delay, duration, x, y, text, digits) != nullptr;
}

bool CEffect2d::AddScaledImage(int kind, int layer, float delay, float duration, float x, float y,
                               float w, float h, Orvane::Image* image) {
    EffectRecord* e = AppendAt(kind, layer, delay, duration, x, y);
    if (e == nullptr) return false;
    e->x2 = w;
    e->y2 = h;
    e->image = image;
    return true;
}

bool CEffect2d::AddGrowingImage(int layer, float delay, float duration, float x, float y,
                                float w, float h, Orvane::Image* image) {
    return AddScaledImage(EFFECT_GROWING_IMAGE, layer, delay, duration, x, y, w, h, image);
}

bool CEffect2d::AddFloatAnimation(float delay, float duration, float from, float to,
                                  float* target) {
    EffectRecord* e = Append(EFFECT_FLOAT_ANIMATION, -1, delay, duration);
    if (e == nullptr) {
        // Without room the value goes straight to where it was going.
        if (target != nullptr) *target = to;
        return false;
    }
    e->from = from;
    e->to = to;
    e->target = target;
    return true;
}

bool CEffect2d::AddSlidingText(int layer, float delay, float duration, float x, float y,
                               const std::string& text, float yOffset) {
    EffectRecord* e = AppendText(EFFECT_SLIDING_TEXT, layer, delay, duration, x, y, text, false);
    if (e == nullptr) return false;
    e->yOffset = yOffset;
    return true;
}

bool CEffect2d::AddShrinkingImage(int layer, float delay, float duration, float x, float y,
                                  float w, float h, Orvane::Image* image) {
    return AddScaledImage(EFFECT_SHRINKING_IMAGE, layer, delay, duration, x, y, w, h, image);
}

bool CEffect2d::AddTimedSound(float delay, const std::string& eventName) {
    // The duration is 1 second, because a zero duration never starts. The record stays about a
    // second after the sound plays and keeps the list non-empty meanwhile.
    EffectRecord* e = Append(EFFECT_TIMED_SOUND, -1, delay, 1.0f);
    if (e == nullptr) return false;
    CopyText(e->text, eventName);
    return true;
}

bool CEffect2d::AddFadingText(int layer, float delay, float duration, float x, float y,
                              const std::string& text, bool digits) {
    return AppendText(EFFECT_FADING_TEXT, layer, delay, duration, x, y, text, digits) != nullptr;
}

bool CEffect2d::AddAnimatedSprite(int layer, float delay, float duration, float x, float y,
                                  Orvane::Image* image, int columns, int rows, float speed) {
    EffectRecord* e = AppendAt(EFFECT_ANIMATED_SPRITE, layer, delay, duration, x, y);
    if (e == nullptr) return false;
    e->image = image;
    e->columns = columns;
    e->rows = rows;
    e->speed = speed;
    return true;
}

bool CEffect2d::AddParticleBurst(int layer, float delay, float duration, float x, float y,
                                 float particleSize, float radius, Orvane::Image* image,
                                 bool ring) {
    EffectRecord* e = AppendAt(EFFECT_PARTICLE_BURST, layer, delay, duration, x, y);
    if (e == nullptr) return false;
    e->particleSize = particleSize;
    e->radius = radius;
    e->image = image;
    // At most 10 particles, the size of the record's array. A density of 0 or below makes a burst
    // with no particles, and the loop, where the ring divides by n, never runs.
    const int n = std::clamp(density_, 0, EffectRecord::kMaxParticles);
    for (int p = 0; p < n; ++p) {
        EffectParticle& particle = e->particles[static_cast<size_t>(p)];
        particle.size = particleSize;
        // Each particle takes two draws here and, when scattered, two more below, so a burst draws
        // 2n times for a ring and 4n times otherwise.
        particle.spin = RandomUnit() * 2.0f - 1.0f;
        (void)Orvane::Rand15();   // drawn and unused: keeps the generator's sequence
        if (ring) {
            particle.speed = 1.0f;
            // Evenly spaced: with n = 5 the angles are 0, 72, 144, 216 and 288 degrees.
            particle.angle = 2.0f * kPi * static_cast<float>(p) / static_cast<float>(n);
        } else {
            // A scattered particle travels between half and all of the radius, at any angle.
            particle.speed = RandomUnit() * 0.5f + 0.5f;
            particle.angle = static_cast<float>(Orvane::Rand15()) * 2.0f * kPi /
                             static_cast<float>(Orvane::Random15::kMax);
        }
    }
    e->particleCount = n;
    return true;
}

bool CEffect2d::AddFollowingImage(int layer, float delay, float duration, const float* px,
                                  const float* py, Orvane::Image* image) {
    EffectRecord* e = Append(EFFECT_FOLLOWING_IMAGE, layer, delay, duration);
    if (e == nullptr) return false;
    e->px = px;
    e->py = py;
    e->image = image;
    return true;
}

bool CEffect2d::AddFlyingText(int layer, float delay, float duration, float x, float y,
                              float x2, float y2, const std::string& text, bool digits) {
    EffectRecord* e = AppendText(EFFECT_FLYING_TEXT, layer, delay, duration, x, y, text, digits);
    if (e == nullptr) return false;
    e->x2 = x2;
    e->y2 = y2;
    return true;
}

bool CEffect2d::AddTitleText(int layer, float delay, float duration, float x, float y,
                             const std::string& text) {
    return AppendText(EFFECT_TITLE_TEXT, layer, delay, duration, x, y, text, false) != nullptr;
}

bool CEffect2d::AddTimedAddition(float delay, int amount, int32_t* target) {
    EffectRecord* e = Append(EFFECT_TIMED_ADDITION, -1, delay, 1.0f);
    if (e == nullptr) {
        // Without room the points are added now rather than lost.
        EffectRecord now;
        now.intTarget = target;
        now.amount = amount;
        now.kind = EFFECT_TIMED_ADDITION;
        Start(now);
        return false;
    }
    e->amount = amount;
    e->intTarget = target;
    return true;
}

// --- Running ----------------------------------------------------------------------------

void CEffect2d::Start(EffectRecord& e) {
    switch (e.kind) {
    case EFFECT_FLOAT_ANIMATION:
        // The target jumps to its start value when the effect starts, not when it is added, so a
        // delayed animation leaves the value alone until then.
        if (e.target != nullptr) *e.target = e.from;
        break;
    case EFFECT_TIMED_ADDITION:
        if (e.intTarget != nullptr) {
            // Saturating: a score never wraps round to a negative value.
            const int64_t sum = static_cast<int64_t>(*e.intTarget) + e.amount;
            *e.intTarget = static_cast<int32_t>(
                std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max()));
        }
        break;
    case EFFECT_TIMED_SOUND:
        // An empty name is skipped, and the player's return value is not used.
        if (soundPlayer_ && e.text[0] != '\0') soundPlayer_(e.text);
        break;
    default:
        break;
    }
}

void CEffect2d::Remove(int index) {
    // Keeps seen_ matching the count that Append raised for the visible kinds.
    if (effects_[static_cast<size_t>(index)].layer >= 0) --seen_;
    // Shifting keeps the drawing order: every record after index moves down one place.
    for (int i = index; i + 1 < count_; ++i) {
        effects_[static_cast<size_t>(i)] = effects_[static_cast<size_t>(i + 1)];
    }
    --count_;
}

void CEffect2d::Update() {
    const float now = Now();
    // One dt serves the whole pass, so every running effect advances by the same time.
    const float dt = now - lastUpdate_;
    lastUpdate_ = now;

    for (int i = 0; i < count_;) {
        EffectRecord& e = effects_[static_cast<size_t>(i)];
        // A duration of exactly 0 never starts (and stays until Clear).
        if (e.duration == 0.0f || e.startTime > now) {
            ++i;
            continue;
        }
        if (e.pending) {
            // The update that starts an effect runs its start action only.
            e.pending = false;
            // Progress stays 0 on this update and begins on the next one, which adds only the time
            // since this update. Time between startTime and this update is not counted.
            Start(e);
            ++i;
            continue;
        }
        if (e.t == 0.0f) e.finished = false;
        // An effect that finished on the last update was drawn at t = 1 and is removed now. i
        // stays as it is because the next record has moved into place i.
        if (e.finished) {
            Remove(i);   // the next effect moved into place i
            continue;
        }
        // Progress is a share of the duration: with 2 s and a dt of 0.016 s, t grows by 0.008.
        e.t += dt / e.duration;
        // A negative or undefined duration would never end and hold up the game: end it.
        if (e.t >= 1.0f || !(e.duration > 0.0f) || std::isnan(e.t)) {
            e.t = 1.0f;
            e.finished = true;
        }
        if (e.kind == EFFECT_FLOAT_ANIMATION && e.target != nullptr) {
            *e.target = e.finished ? e.to : (1.0f - e.t) * e.from + e.t * e.to;
        }
        ++i;
    }
}
