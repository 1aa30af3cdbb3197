/*
 * Plays sounds through an AudioDevice's channels, one instance per channel. The manager keeps
 * kMaxSounds slots, each with decoded PCM and a buffer the device prepared from it. CreateInstance
 * gives each new instance a shared reference to both, so freeing a slot does not cut off a sound
 * that is playing. A loading thread fills slots through LoadSound or AdoptSound while the main
 * thread creates and plays instances, and mutex_ guards the slots and the instance array. Each
 * instance combines its own volume and pan with the slot's defaults and the manager's volume
 * before sending gains to its channel.
 */
#include "framework/sound/ChannelSoundManager.h"

#include "framework/platform/Platform.h"
#include "framework/sound/SoundLoader.h"

#include <algorithm>
#include <cmath>

namespace Orvane {

namespace {
// The twelfth root of 2: each step of ShiftPitch multiplies the frequency by this, so 12 steps
// turn 22050 Hz into 44100 Hz.
constexpr double kSemitone = 1.0594630943592953;
constexpr int kMinFrequency = 100;
constexpr int kMaxFrequency = 100000;
// ReleaseFinishedInstances sweeps at most once per this many milliseconds.
constexpr uint32_t kSweepIntervalMs = 1000;
}  // namespace

// ---------------------------------------------------------------- ChannelSoundInstance

ChannelSoundInstance::ChannelSoundInstance(ChannelSoundManager& manager, AudioDevice* device,
                                           int channel, std::shared_ptr<const PcmSound> source,
                                           std::shared_ptr<DeviceSound> buffer)
    : manager_(manager), device_(device), channel_(channel), source_(std::move(source)),
      buffer_(std::move(buffer)) {
    // Without a source the frequencies stay 0 and ShiftPitch does nothing. With one, the sound
    // starts at its own sample rate, so Play prepares nothing new until the pitch is shifted.
    if (source_) defaultFrequency_ = frequency_ = bufferRate_ = source_->sampleRate;
}

ChannelSoundInstance::~ChannelSoundInstance() {
    // Stopping here leaves the channel silent for the next instance made in the same slot.
    if (device_ && buffer_) device_->Stop(channel_);
}

void ChannelSoundInstance::Release() {
    if (device_ && buffer_) device_->Stop(channel_);
    released_ = true;
}

void ChannelSoundInstance::SetDefaultVolume(double volume) {
    baseVolume_ = volume;
    ApplyGains();
}

void ChannelSoundInstance::SetDefaultPan(int pan) {
    basePan_ = pan;
    ApplyGains();
}

void ChannelSoundInstance::ShiftPitch(double steps) {
    if (!source_) return;
    // For example, defaultFrequency_ 22050 and steps -12 give 11025. The new rate is only heard
    // from the next Play.
    const double wanted = defaultFrequency_ * std::pow(kSemitone, steps);
    // A non-finite result, whether overflow or NaN, becomes kMaxFrequency. The clamp runs before
    // the cast truncates, so the rate ends between 100 and 100000.
    frequency_ = static_cast<int>(std::clamp(std::isfinite(wanted) ? wanted : kMaxFrequency,
                                             double{kMinFrequency}, double{kMaxFrequency}));
}

void ChannelSoundInstance::SetVolume(double volume) {
    volume_ = volume;
    ApplyGains();
}

void ChannelSoundInstance::SetPan(int pan) {
    pan_ = pan;
    ApplyGains();
}

void ChannelSoundInstance::ApplyGains() {
    if (!device_ || !buffer_) return;
    // The three volumes multiply before conversion, so an instance at 0.5 under a manager at 0.5
    // gets the attenuation of 0.25.
    const double gain = AttenuationToGain(VolumeToAttenuation(volume_ * baseVolume_ * manager_.Volume()));
    // Sum in 64 bits: two extreme pans must not overflow.
    const long long pan = static_cast<long long>(pan_) + basePan_;
    double left = 1.0;
    double right = 1.0;
    // An out-of-range sum is clamped before conversion, e.g. pan 8000 plus base pan 5000 gives
    // 10000.
    PanToGains(static_cast<int>(std::clamp(pan, -10000LL, 10000LL)), &left, &right);
    device_->SetChannelGains(channel_, gain, left, right);
}

bool ChannelSoundInstance::Play(bool looping, bool autoRelease) {
    // These flags are set even when nothing can play, so IsReleased can later auto-release a
    // silent instance.
    hasPlayed_ = true;
    autoRelease_ = autoRelease;
    if (!device_ || !buffer_) return false;
    // The mixer cannot change the pitch of a running channel: a shifted sound is prepared anew
    // at its playback rate, and that is heard from this start on.
    if (frequency_ != bufferRate_) {
        auto shifted = device_->Prepare(*source_, frequency_);
        // If preparing fails, the old buffer plays at its previous rate. bufferRate_ then still
        // differs from frequency_, so the next Play tries again.
        if (shifted) {
            buffer_ = std::move(shifted);
            bufferRate_ = frequency_;
        }
    }
    // Already playing with the same looping: it goes on from where it is.
    if (device_->IsPlaying(channel_) && looping == looping_) return true;
    looping_ = looping;
    ApplyGains();
    // Gains go to the channel before it starts, so it begins at the current volume and pan.
    return device_->Play(channel_, buffer_, looping);
}

void ChannelSoundInstance::Stop() {
    if (device_ && buffer_) device_->Stop(channel_);
    // With autoRelease_ cleared, a stopped instance stays alive for its caller, because neither
    // the sweep nor CreateInstance will free it.
    autoRelease_ = false;
}

bool ChannelSoundInstance::IsPlaying() {
    // Before the first Play this is false, whatever the channel still holds from an earlier
    // instance.
    if (!hasPlayed_ || !device_ || !buffer_) return false;
    return device_->IsPlaying(channel_);
}

bool ChannelSoundInstance::IsReleased() {
    // Asking is what releases an auto-release instance that has finished. Its channel is stopped,
    // and released_ stays true from then on.
    if (!released_ && autoRelease_ && hasPlayed_ && !IsPlaying()) Release();
    return released_;
}

// ---------------------------------------------------------------- ChannelSoundManager

ChannelSoundManager::ChannelSoundManager(std::unique_ptr<AudioDevice> device)
    : device_(std::move(device)) {}

ChannelSoundManager::~ChannelSoundManager() {
    // Instances stop their channels; they must go before the device.
    for (auto& instance : instances_) instance.reset();
}

// Returns a slot whose file name matches exactly (an empty name never matches). Otherwise it
// returns the highest-numbered slot with no buffer, or -1 when every slot holds a sound.
int ChannelSoundManager::FindSoundId(const std::string& fileName) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int id = 0; id < kMaxSounds; ++id)
        if (sounds_[id].fileName == fileName && !fileName.empty()) return id;
    for (int id = kMaxSounds - 1; id >= 0; --id)
        if (!sounds_[id].buffer) return id;
    return -1;
}

bool ChannelSoundManager::ClearSlot(int id, const std::string& fileName) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The sound goes; its base volume and pan stay with the id.
    SoundSlot& slot = sounds_[id];
    slot.source.reset();
    slot.buffer.reset();
    slot.fileName.clear();
    // Without a device the slot keeps no file name, so FindSoundId will not match it.
    if (!device_) return false;
    slot.fileName = fileName;
    return true;
}

bool ChannelSoundManager::FillSlot(int id, PcmSound pcm) {
    // The device prepares the buffer outside the lock, so playing on the main thread is not held
    // up. Only the store into the slot is locked. This is reached only after ClearSlot found a
    // device.
    auto source = std::make_shared<const PcmSound>(std::move(pcm));
    auto buffer = device_->Prepare(*source, source->sampleRate);
    if (!buffer) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    sounds_[id].source = std::move(source);
    sounds_[id].buffer = std::move(buffer);
    return true;
}

bool ChannelSoundManager::LoadSound(int id, const std::string& fileName) {
    if (!ValidId(id)) return false;
    // With no device there is nothing to load, so the call reports success.
    if (!ClearSlot(id, fileName)) return true;
    // Decoding takes a while; the main thread goes on playing meanwhile.
    PcmSound pcm;
    if (LoadSoundFile(fileName, &pcm) == SoundOrigin::None) return false;
    pcm.name = fileName;
    return FillSlot(id, std::move(pcm));
}

bool ChannelSoundManager::AdoptSound(int id, const std::string& fileName, PcmSound decoded) {
    if (!ValidId(id)) return false;
    if (!ClearSlot(id, fileName)) return true;
    decoded.name = fileName;
    return FillSlot(id, std::move(decoded));
}

void ChannelSoundManager::FreeSound(int id) {
    if (!ValidId(id)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Playing instances hold their own reference and finish normally.
    sounds_[id].source.reset();
    sounds_[id].buffer.reset();
}

void ChannelSoundManager::SetVolume(double volume) {
    // volume_ is atomic and is read by ApplyGains; the lock guards the walk over instances_.
    volume_ = volume;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& instance : instances_)
        if (instance) instance->ApplyGains();
}

bool ChannelSoundManager::SetDefaultVolume(int id, double volume) {
    if (!ValidId(id)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    sounds_[id].baseVolume = volume;
    return true;
}

bool ChannelSoundManager::SetDefaultPan(int id, int pan) {
    if (!ValidId(id)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    sounds_[id].basePan = pan;
    return true;
}

void ChannelSoundManager::ReleaseFinishedInstances() {
    // Runs with mutex_ held. The unsigned subtraction stays correct when the millisecond clock
    // wraps.
    const uint32_t now = GetPlatform().TimeMs();
    if (sweptOnce_ && now - lastSweepMs_ < kSweepIntervalMs) return;
    sweptOnce_ = true;
    lastSweepMs_ = now;
    // Only instances that were played with auto-release and have since stopped are destroyed here.
    for (auto& instance : instances_)
        if (instance && instance->AutoRelease() && instance->IsReleased()) instance.reset();
}

SoundInstance* ChannelSoundManager::CreateInstance(int id) {
    if (!ValidId(id)) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    ReleaseFinishedInstances();

    int slot = -1;
    // The lowest index that is empty, or that holds a released instance, is taken. The index is
    // also the channel, so the new sound plays there.
    for (int i = 0; i < kMaxInstances && slot < 0; ++i) {
        if (!instances_[i]) {
            slot = i;
        } else if (instances_[i]->IsReleased()) {
            instances_[i].reset();
            slot = i;
        }
    }
    // When all kMaxInstances slots are busy, no instance is made.
    if (slot < 0) return nullptr;

    const SoundSlot& sound = sounds_[id];
    // With a device, an id whose slot holds no buffer gives no instance. Without a device, a
    // silent instance is made for any valid id.
    if (device_ && !sound.buffer) return nullptr;
    instances_[slot] = std::make_unique<ChannelSoundInstance>(*this, device_.get(), slot,
                                                              sound.source, sound.buffer);
    ChannelSoundInstance& instance = *instances_[slot];
    // The slot's defaults are copied once, so later changes to them on the manager reach only
    // instances made afterwards.
    instance.SetDefaultPan(sound.basePan);
    instance.SetDefaultVolume(sound.baseVolume);
    return &instance;
}

void ChannelSoundManager::FreeAllSounds() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (SoundSlot& sound : sounds_) {
        sound.source.reset();
        sound.buffer.reset();
    }
}

void ChannelSoundManager::FreeAllInstances() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& instance : instances_) instance.reset();
}

double ChannelSoundManager::GetSystemVolume() {
    // Without a device, the last value set is returned, so get and set still agree.
    return device_ ? device_->GetMasterGain() : systemVolume_;
}

void ChannelSoundManager::SetSystemVolume(double volume) {
    // NaN and infinities become 0, and anything else is clamped to 0..1, e.g. 1.5 gives 1.
    systemVolume_ = std::clamp(std::isfinite(volume) ? volume : 0.0, 0.0, 1.0);
    if (device_) device_->SetMasterGain(systemVolume_);
}

void ChannelSoundManager::StopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Stopping through the device keeps each instance's auto-release flag (Stop() would clear it).
    for (auto& instance : instances_)
        if (instance && device_) device_->Stop(static_cast<int>(&instance - instances_.data()));
}

int ChannelSoundManager::FirstFreeId() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Unlike FindSoundId's fallback, this searches from the lowest id upward.
    for (int id = 0; id < kMaxSounds; ++id)
        if (!sounds_[id].buffer) return id;
    return -1;
}

int ChannelSoundManager::LoadedCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(sounds_.begin(), sounds_.end(),
                                          [](const SoundSlot& s) { return s.buffer != nullptr; }));
}

SoundInstance* ChannelSoundManager::InstanceInSlot(int slot) {
    if (slot < 0 || slot >= kMaxInstances) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    return instances_[slot].get();
}

std::unique_ptr<SoundManager> CreateSoundManager(bool wantDevice) {
    // With wantDevice false, no device is opened and the manager plays nothing.
    return std::make_unique<ChannelSoundManager>(wantDevice ? GetPlatform().OpenAudioDevice() : nullptr);
}

}  // namespace Orvane
