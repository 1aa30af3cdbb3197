/*
 * Keeps a table of up to 100 sound file names, whose index is also the slot the application's
 * sound manager holds each sound in, and up to 100 sound events read from an ini script, each
 * naming up to 10 of those files with a volume. LoadMusicFile registers a file: it takes the sound
 * decoded ahead by DecodeSoundFolderAhead when there is one, and loads it on the spot otherwise.
 * GetSoundId registers any name it cannot find. PlaySoundEvent turns an event into a file id with
 * the event's volume set on it, and PlaySound plays an id.
 */
#include "engine/audio/OggManager.h"

#include "engine/config/Config.h"
#include "engine/config/ConfigFiles.h"
#include "engine/config/NumberText.h"
#include "engine/log/Log.h"
#include "framework/core/Random.h"
#include "framework/ini/IniDocument.h"
#include "framework/pak/PakInterface.h"
#include "framework/sound/SoundLoader.h"
#include "framework/sound/SoundManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kExtensionLength = 4;   // ".ogg", ".wav"
constexpr size_t kSectionListBuffer = 10000;   // the section names are read into this much

// Section names in file order, as many as the name list holds (each name and its terminator,
// then the list's terminator).
std::vector<std::string> ListedSections(const Orvane::IniDocument& script) {
    std::vector<std::string> names;
    size_t used = 0;
    for (std::string& name : script.SectionNames()) {
        // Stops at the first name that would pass the 9999 usable characters, since one is kept
        // for the list's terminator. Names of 4999 and 4998 characters use 5000 + 4999 = 9999, so
        // both fit. A third name of any length, and every name after it, is dropped.
        if (used + name.size() + 1 > kSectionListBuffer - 1) break;
        used += name.size() + 1;
        names.push_back(std::move(name));
    }
    return names;
}

// The library-generator draw the gameplay uses: floor(r / 32767 x (hi + 1)) + lo, drawn again
// until it lies in [lo, hi].
int RandomIndex(int lo, int hi) {
    // For an event of three files (lo 0, hi 2), r = 20000 gives floor(20000 / 32767 x 3) =
    // floor(1.83) = 1. Only r of 32767 or more reaches 3, which lies outside the range and is
    // drawn again.
    for (;;) {
        const int r = Orvane::Rand15();
        const int v = static_cast<int>(std::floor(r / 32767.0 * (hi + 1))) + lo;
        if (v >= lo && v <= hi) return v;
    }
}

// A name must leave room for its terminator: 59 characters fit, 60 do not.
bool FitsName(const std::string& text) { return text.size() < static_cast<size_t>(COggManager::kNameSize); }

void CopyName(char (&field)[COggManager::kNameSize], const std::string& text) {
    // Cuts the text to 59 characters, so a caller that needs an exact match later must check
    // FitsName first.
    const size_t length = std::min(text.size(), sizeof field - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// Parses a decimal floating number from the start of the text (as the ini helpers do).
bool ParseVolume(const std::string& text, float* out) {
    // An empty value yields false and the caller keeps its default; any other text gives whatever
    // DecimalPrefix reads from its start.
    if (text.empty()) return false;
    *out = static_cast<float>(NumberText::DecimalPrefix(text.c_str()));
    return true;
}

}  // namespace

COggManager::COggManager(Orvane::AudioHost* host) : host_(host) {}

COggManager::~COggManager() = default;

// Resolved on each call, so a manager built without a host uses whatever process-wide host is
// current at that moment.
Orvane::AudioHost* COggManager::Host() const { return host_ ? host_ : Orvane::GetAudioHost(); }

// ---------------------------------------------------------------- sound file registry

bool COggManager::LoadMusicFile(const char* fileName, float /*extra*/) {
    const std::string name = fileName ? fileName : "";
    // A full table refuses before anything is loaded, so no sound reaches the sound manager
    // without an id of its own.
    if (soundFileCount_ >= kMaxSoundFiles) {
        LogWrite("WARNING: COggManager::LoadMusicFile(): too many sound files", 0);
        return false;
    }
    bool loaded = false;
    // A name that does not fit an entry could never be found again: it is refused.
    if (FitsName(name) && name.size() > kExtensionLength && name[name.size() - kExtensionLength] == '.') {
        Orvane::AudioHost* host = Host();
        Orvane::SoundManager* sounds = host ? host->GetSoundManager() : nullptr;
        // Only the dot's position is checked, not the extension's letters. "Sound\hit.ogg" passes,
        // the sound manager gets "Sound\hit", and the table keeps the full name with its
        // extension.
        const std::string base = name.substr(0, name.size() - kExtensionLength);
        if (sounds != nullptr) {
            // The outer optional is empty when nothing was decoded ahead for this name, and the
            // sound manager then loads it itself. An empty inner one means the ahead decode
            // failed, which fails registration without a second load.
            std::optional<std::optional<Orvane::PcmSound>> decoded = ahead_.Take(base);
            if (!decoded) {
                // The sound's slot in the sound manager is the next free id, so the table index
                // and the id stay the same.
                loaded = sounds->LoadSound(soundFileCount_, base);
            } else {
                loaded = decoded->has_value() && sounds->AdoptSound(soundFileCount_, base, std::move(**decoded));
            }
        }
    }
    char line[400];
    // A failure takes no id: the count grows only on success, so the next file gets the same slot.
    if (!loaded) {
        std::snprintf(line, sizeof line, "Loading sound: '%s' ... FAILED", name.c_str());
        LogWrite(line, 0);
        return false;
    }
    CopyName(soundFiles_[soundFileCount_].name, name);
    ++soundFileCount_;
    std::snprintf(line, sizeof line, "Loading sound: '%s' ... OK", name.c_str());
    LogWrite(line, 0);
    return true;
}

// The prefix is joined to the patterns and file names as it stands, so a folder must end with its
// separator, as "Sound\" does.
std::vector<std::string> COggManager::SoundFolderFiles(const std::string& prefix) {
    std::vector<std::string> files;
    for (const char* pattern : {"*.ogg", "*.wav"}) {
        for (const Orvane::FindEntry& entry : Orvane::FindAllFiles(prefix + pattern)) {
            if (!entry.isDirectory) files.push_back(prefix + entry.name);
        }
    }
    return files;
}

void COggManager::DecodeSoundFolderAhead(const char* folder) {
    Orvane::AudioHost* host = Host();
    Orvane::SoundManager* sounds = host ? host->GetSoundManager() : nullptr;
    if (sounds == nullptr || !sounds->IsReady()) return;
    // By name without extension, as the sound manager loads them.
    std::vector<std::string> bases;
    for (const std::string& file : SoundFolderFiles(folder ? folder : "")) {
        // Names of four characters or fewer are left out; the cut drops the four characters that
        // the ".ogg" or ".wav" pattern matched.
        if (file.size() > static_cast<size_t>(kExtensionLength)) bases.push_back(file.substr(0, file.size() - kExtensionLength));
    }
    // Each result is kept under its base name for the Take in LoadMusicFile. A file that
    // LoadSoundFile cannot read is kept as an empty result rather than left out, so LoadMusicFile
    // fails it without trying again.
    ahead_.Start(std::move(bases), [](const std::string& base) -> std::optional<Orvane::PcmSound> {
        Orvane::PcmSound pcm;
        if (Orvane::LoadSoundFile(base, &pcm) == Orvane::SoundOrigin::None) return std::nullopt;
        return pcm;
    }, 1);
}

void COggManager::LoadSoundFolder(const char* folder, const std::function<bool()>& stop) {
    for (const std::string& file : SoundFolderFiles(folder ? folder : "")) {
        if (stop && stop()) break;
        LoadMusicFile(file.c_str(), 0);
    }
    // Ends the decoding ahead both when the folder runs out and when stop ends the loop early.
    ahead_.Stop();
}

int COggManager::GetSoundId(const char* fileName) {
    if (!fileName) return -1;
    for (int id = 0; id < soundFileCount_; ++id)
        if (std::strcmp(soundFiles_[id].name, fileName) == 0) return id;
    // On a miss the name is registered now. LoadMusicFile has just raised the count, so the new id
    // is the count minus one.
    return LoadMusicFile(fileName, 0) ? soundFileCount_ - 1 : -1;
}

bool COggManager::PlaySound(int id, int /*extra*/) {
    // The unsigned cast moves every negative id, -1 included, above any count, so one comparison
    // covers both ends.
    if (static_cast<unsigned>(id) >= static_cast<unsigned>(soundFileCount_)) return false;
    if (Orvane::AudioHost* host = Host()) host->PlaySoundEffect(id, 0);
    return true;
}

int COggManager::FreeMusicManager() {
    Orvane::AudioHost* host = Host();
    // Only the sounds are released; soundFileCount_ and the names stay, so GetSoundId keeps
    // returning the old ids without loading again.
    if (Orvane::SoundManager* sounds = host ? host->GetSoundManager() : nullptr) sounds->FreeAllSounds();
    LogWrite("COggManager::FreeMusicManager()", 0);
    return 0;
}

const char* COggManager::GetSoundFileName(int id) const {
    return id >= 0 && id < soundFileCount_ ? soundFiles_[id].name : nullptr;
}

// ---------------------------------------------------------------- sound events

bool COggManager::InitSounds() {
    // Starts from the defaults, so a key missing from config.ini never leaves an earlier value in
    // place. Resetting the file count makes later lookups register names again from id 0.
    musicVolume_ = 0.8f;
    sfxVolume_ = 0.75f;
    soundFileCount_ = 0;
    float value = 0.0f;
    if (ConfigGetFloat("OPTIONS", "MusicVolume", &value)) musicVolume_ = value;
    if (ConfigGetFloat("OPTIONS", "SfxVolume", &value)) sfxVolume_ = value;
    LoadSoundEvents("sound.ini");
    return true;
}

void COggManager::LoadSoundEvents(const char* fileName) {
    // The script lies in the working folder; a missing or unreadable one holds no events.
    const auto loaded = ConfigFiles::LoadDataFile(fileName ? fileName : "");
    // A missing script falls back to one static empty document, so the loop sees no sections and
    // the event count ends at 0.
    static const Orvane::IniDocument kNoScript;
    const Orvane::IniDocument& script = loaded ? *loaded : kNoScript;

    soundEventCount_ = 0;
    for (const std::string& section : ListedSections(script)) {
        if (soundEventCount_ >= kMaxSoundEvents) break;
        // Sections past the hundredth are left out. The record is reset, so nothing from an
        // earlier load remains in it.
        SoundEvent& event = soundEvents_[soundEventCount_++];
        event = SoundEvent{};
        CopyName(event.name, section);   // longer names are cut to the field

        float volume = 1.0f;
        event.volume = ParseVolume(script.GetString(section, "volume"), &volume) ? volume : 1.0f;
        // Keys are read as file0, file1 and so on up to file9, and the first empty one ends the
        // list: with file0 and file2, only file0 is read. A name that is too long is logged and
        // skipped, but it still uses up its key number.
        for (int k = 0; k < kMaxFilesPerEvent; ++k) {
            const std::string file = script.GetString(section, "file" + std::to_string(k));
            if (file.empty()) break;
            if (!FitsName(file)) {
                LogWrite("WARNING: sound event '" + section + "': file name too long - " + file, 0);
                continue;
            }
            CopyName(event.files[event.fileCount++], file);
        }
    }
    char line[128];
    std::snprintf(line, sizeof line, "Loading sound events script: %d events parsed", soundEventCount_);
    LogWrite(line, 0);
}

int COggManager::PlaySoundEvent(const char* eventName) {
    const char* name = eventName ? eventName : "";
    const SoundEvent* match = nullptr;
    // There is no break, so when two event names are the same after cutting, the later one wins.
    for (int i = 0; i < soundEventCount_; ++i)
        if (std::strcmp(soundEvents_[i].name, name) == 0) match = &soundEvents_[i];

    if (!match || match->fileCount < 1) {
        LogWrite(std::string("Warning: couldn't find sound event - ") + name, 0);
        return -1;
    }
    // An event with one file needs no draw, which leaves the generator's sequence untouched;
    // otherwise RandomIndex picks among 0 .. fileCount - 1.
    const int k = match->fileCount == 1 ? 0 : RandomIndex(0, match->fileCount - 1);
    const int id = GetSoundId(match->files[k]);
    if (id == -1) return -1;
    Orvane::AudioHost* host = Host();
    if (Orvane::SoundManager* sounds = host ? host->GetSoundManager() : nullptr)
        sounds->SetDefaultVolume(id, static_cast<double>(match->volume));
    return id;
}

bool COggManager::SetMusicVolume(float volume) {
    // The value is stored even without a host, so GetMusicVolume reports it later.
    if (Orvane::AudioHost* host = Host()) host->SetMusicVolume(static_cast<double>(volume));
    musicVolume_ = volume;
    return true;
}

bool COggManager::SetSfxVolume(float volume) {
    if (Orvane::AudioHost* host = Host()) host->SetSfxVolume(static_cast<double>(volume));
    sfxVolume_ = volume;
    return true;
}

const COggManager::SoundEvent* COggManager::GetSoundEvent(int index) const {
    return index >= 0 && index < soundEventCount_ ? &soundEvents_[index] : nullptr;
}

COggManager& GetOggManager() {
    // Built on first use without a host, so it follows the process-wide host through Host().
    static COggManager manager;
    return manager;
}
