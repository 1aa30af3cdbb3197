// The audio manager: its file registry, the sound events of sound.ini, the volumes passed to
// the application and the play-by-name helpers, over a recording application and sound manager.
#include "engine/audio/OggManager.h"
#include "engine/audio/SoundEvents.h"
#include "framework/core/Random.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundManager.h"
#include "framework/SoundTestFiles.h"
#include "support/HostileInputs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

using TestSupport::ScopedCwd;
using TestSupport::ScopedTempDir;

namespace {

// A sound manager that loads the names it is told exist.
class RecordingSoundManager : public Orvane::SoundManager {
public:
    std::set<std::string> existing;                 // base names that load
    std::vector<std::pair<int, std::string>> loads;  // every LoadSound call
    std::map<int, double> baseVolumes;
    int freeAllCalls = 0;

    bool IsReady() override { return true; }
    int FindSoundId(const std::string&) override { return -1; }
    bool LoadSound(int id, const std::string& name) override {
        loads.emplace_back(id, name);
        return existing.count(name) > 0;
    }
    std::vector<std::pair<int, size_t>> adopted;   // id and frames of every decoded sound taken
    bool AdoptSound(int id, const std::string&, Orvane::PcmSound decoded) override {
        adopted.emplace_back(id, decoded.FrameCount());
        return true;
    }
    void FreeSound(int) override {}
    void SetVolume(double) override {}
    bool SetDefaultVolume(int id, double v) override {
        baseVolumes[id] = v;
        return true;
    }
    bool SetDefaultPan(int, int) override { return true; }
    Orvane::SoundInstance* CreateInstance(int) override { return nullptr; }
    void FreeAllSounds() override { ++freeAllCalls; }
    void FreeAllInstances() override {}
    double GetSystemVolume() override { return 1.0; }
    void SetSystemVolume(double) override {}
    void Flush() override {}
    void SetCooperativeWindow(void*, bool) override {}
    void StopAll() override {}
    int FirstFreeId() override { return 0; }
    int LoadedCount() override { return static_cast<int>(loads.size()); }
};

class RecordingHost : public Orvane::AudioHost {
public:
    RecordingSoundManager sounds;
    Orvane::MusicInterface music;
    std::vector<int> played;
    double musicVolume = -1, sfxVolume = -1;

    void SetMusicVolume(double v) override { musicVolume = v; }
    void SetSfxVolume(double v) override { sfxVolume = v; }
    void PlaySoundEffect(int id, int) override { played.push_back(id); }
    Orvane::SoundManager* GetSoundManager() override { return &sounds; }
    Orvane::MusicInterface* GetMusicInterface() override { return &music; }
};

class OggManagerTest : public ::testing::Test {
protected:
    OggManagerTest() : cwd_(dir_.Path()), manager_(&host_) {
        std::filesystem::create_directories(dir_ / "Sound");
    }
    std::string Log() const { return TestSupport::ReadFile(dir_ / "applog.htm"); }
    void Script(const std::string& text) { TestSupport::WriteFile(dir_ / "sound.ini", text); }

    ScopedTempDir dir_;
    ScopedCwd cwd_;
    RecordingHost host_;
    COggManager manager_;
};

}  // namespace

// ---------------------------------------------------------------- registry

TEST_F(OggManagerTest, RegistersNamesByteForByteAndLoadsTheirBaseName) {
    // Both spellings are made loadable because the registry compares names byte for byte, so names
    // that differ only in case become two separate entries.
    host_.sounds.existing = {"Sound\\click", "sound\\click"};
    // The manager loads the name without its last four characters, here ".ogg", and the first name
    // registered takes id 0.
    EXPECT_TRUE(manager_.LoadMusicFile("Sound\\click.ogg"));
    EXPECT_EQ(host_.sounds.loads.back(), std::make_pair(0, std::string("Sound\\click")));
    // The name is already registered, so the look-up returns its existing id.
    EXPECT_EQ(manager_.GetSoundId("Sound\\click.ogg"), 0);
    EXPECT_EQ(manager_.GetSoundId("sound\\click.ogg"), 1);   // another name: a second entry
    EXPECT_EQ(manager_.GetSoundFileCount(), 2);
    EXPECT_NE(Log().find("Loading sound: 'Sound\\click.ogg' ... OK"), std::string::npos);

    // No 4-character extension, or a file that does not load: FAILED, nothing registered.
    for (const char* bad : {"Sound\\click", "ab.c", "Sound\\click.flac", "Sound\\none.ogg", ""}) {
        // Why each name fails: "Sound\\click" has no extension, "ab.c" is too short, ".flac" has
        // five characters, "none" is not in the loadable set, and the empty string has nothing to
        // cut. Each one logs FAILED and leaves the count at 2.
        EXPECT_EQ(manager_.GetSoundId(bad), -1) << bad;
        EXPECT_NE(Log().find(std::string("Loading sound: '") + bad + "' ... FAILED"), std::string::npos) << bad;
    }
    // A name that does not fit an entry is refused rather than registered under a cut name.
    const std::string longName = "Sound\\" + std::string(60, 'x') + ".ogg";
    host_.sounds.existing.insert(longName.substr(0, longName.size() - 4));
    EXPECT_EQ(manager_.GetSoundId(longName.c_str()), -1);
    EXPECT_EQ(manager_.GetSoundFileCount(), 2);
    // A null name is turned away in the same way, with -1.
    EXPECT_EQ(manager_.GetSoundId(nullptr), -1);
}

TEST_F(OggManagerTest, TheHundredAndFirstFileIsRefusedEveryTime) {
    // A hundred ".wav" names fill ids 0 to 99, which shows the extension check also accepts
    // ".wav".
    for (int i = 0; i < 100; ++i) {
        const std::string name = "Sound\\s" + std::to_string(i);
        host_.sounds.existing.insert(name);
        ASSERT_TRUE(manager_.LoadMusicFile((name + ".wav").c_str())) << i;
    }
    host_.sounds.existing.insert("Sound\\extra");
    const size_t loadsBefore = host_.sounds.loads.size();
    // The 101st name is asked for twice, to show the refusal and its warning happen on every
    // look-up, not just the first.
    EXPECT_EQ(manager_.GetSoundId("Sound\\extra.ogg"), -1);
    EXPECT_EQ(manager_.GetSoundId("Sound\\extra.ogg"), -1);
    // An unchanged LoadSound count shows the full registry refuses the name before trying to load
    // it.
    EXPECT_EQ(host_.sounds.loads.size(), loadsBefore);   // refused before loading
    EXPECT_EQ(manager_.GetSoundFileCount(), 100);
    const std::string log = Log();
    const std::string warning = "WARNING: COggManager::LoadMusicFile(): too many sound files";
    const size_t first = log.find(warning);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find(warning, first + 1), std::string::npos);   // repeated on every look-up
    // Entries already registered stay reachable once the registry is full.
    EXPECT_EQ(manager_.GetSoundId("Sound\\s99.wav"), 99);
}

TEST_F(OggManagerTest, FolderScanTakesOggFilesFirstThenWaves) {
    // The files are written in mixed order, and "notes.txt" is neither ".ogg" nor ".wav", so the
    // scan skips it.
    for (const char* f : {"b.wav", "a.ogg", "a.wav", "c.ogg", "notes.txt"})
        TestSupport::WriteFile(dir_ / (std::string("Sound/") + f), std::string("x"));
    host_.sounds.existing = {"Sound\\a", "Sound\\b", "Sound\\c"};
    // The expected order is every ".ogg" in name order, then every ".wav" in name order, whatever
    // order the files were written in.
    manager_.LoadSoundFolder("Sound\\");
    ASSERT_EQ(manager_.GetSoundFileCount(), 4);
    EXPECT_STREQ(manager_.GetSoundFileName(0), "Sound\\a.ogg");
    EXPECT_STREQ(manager_.GetSoundFileName(1), "Sound\\c.ogg");
    EXPECT_STREQ(manager_.GetSoundFileName(2), "Sound\\a.wav");
    EXPECT_STREQ(manager_.GetSoundFileName(3), "Sound\\b.wav");
    // loads[1] is "Sound\\c", so the first and third loads both come from "Sound\\a": a.ogg and
    // a.wav share one base name.
    EXPECT_EQ(host_.sounds.loads[0].second, "Sound\\a");
    EXPECT_EQ(host_.sounds.loads[2].second, "Sound\\a");   // both from the same base name
}

// Decoded ahead on a thread of their own, the sounds still register in the folder's order,
// each from its own file; one that does not decode is logged as failed, as without it.
TEST_F(OggManagerTest, SoundsDecodedAheadRegisterInTheFolderOrder) {
    // The two sines have different lengths, so their frame counts in adopted show which file went
    // to which id.
    TestSupport::WriteFile(dir_ / "Sound/b.wav", SoundTestFiles::PlainWave(SoundTestFiles::Sine(100)));
    TestSupport::WriteFile(dir_ / "Sound/a.wav", SoundTestFiles::PlainWave(SoundTestFiles::Sine(300)));
    // This file holds plain text and cannot decode, so it must not be registered.
    TestSupport::WriteFile(dir_ / "Sound/c.wav", std::string("not a sound"));
    // Decoding ahead before the folder load means the load adopts the decoded sounds and never
    // calls LoadSound, which is why loads stays empty.
    manager_.DecodeSoundFolderAhead("Sound\\");
    manager_.LoadSoundFolder("Sound\\");
    ASSERT_EQ(manager_.GetSoundFileCount(), 2);
    EXPECT_STREQ(manager_.GetSoundFileName(0), "Sound\\a.wav");
    EXPECT_STREQ(manager_.GetSoundFileName(1), "Sound\\b.wav");
    // a.wav with 300 frames takes id 0 and b.wav with 100 frames takes id 1. This follows name
    // order, even though b.wav was written first.
    EXPECT_EQ(host_.sounds.adopted, (std::vector<std::pair<int, size_t>>{{0, 300}, {1, 100}}));
    EXPECT_TRUE(host_.sounds.loads.empty());
    EXPECT_NE(Log().find("Loading sound: 'Sound\\c.wav' ... FAILED"), std::string::npos);
}

TEST_F(OggManagerTest, PlayingOnlyRegisteredIdsAndFreeing) {
    host_.sounds.existing = {"Sound\\a"};
    ASSERT_TRUE(manager_.LoadMusicFile("Sound\\a.ogg"));
    EXPECT_TRUE(manager_.PlaySound(0));
    // Ids that are not registered: a negative one, 1 (one past the only entry), 100 (the
    // registry's size) and a very large value.
    for (int bad : {-1, 1, 100, 1 << 30}) EXPECT_FALSE(manager_.PlaySound(bad)) << bad;
    EXPECT_EQ(host_.played, std::vector<int>{0});

    // Freeing returns 0 and hands the work to the sound manager's FreeAllSounds exactly once.
    EXPECT_EQ(manager_.FreeMusicManager(), 0);
    EXPECT_EQ(host_.sounds.freeAllCalls, 1);
    EXPECT_NE(Log().find("COggManager::FreeMusicManager()"), std::string::npos);
    EXPECT_EQ(manager_.GetSoundId("Sound\\a.ogg"), 0);   // names stay registered
}

// ---------------------------------------------------------------- sound events

TEST_F(OggManagerTest, EventsReadFilesUpToTheFirstGapAndTheirVolume) {
    // In take_shape, file2 is missing, so reading stops before file3. Quiet uses upper-case keys
    // and a padded value, which are matched and trimmed. Its empty Volume falls back to 1.0. The
    // section "ten" lists eleven files, file0 to file10.
    Script("[take_shape]\nfile0=Sound\\t0.ogg\nfile1=Sound\\t1.ogg\nfile3=Sound\\t3.ogg\nvolume=0.5\n"
           "[no_files]\nvolume=0.3\n"
           "[Quiet]\nFILE0 = Sound\\q.ogg \nVolume=\n"
           "[ten]\nfile0=a.ogg\nfile1=b.ogg\nfile2=c.ogg\nfile3=d.ogg\nfile4=e.ogg\nfile5=f.ogg\n"
           "file6=g.ogg\nfile7=h.ogg\nfile8=i.ogg\nfile9=j.ogg\nfile10=k.ogg\n");
    manager_.LoadSoundEvents("sound.ini");
    // Events are indexed in the order their sections appear in the script.
    ASSERT_EQ(manager_.GetSoundEventCount(), 4);
    const auto* take = manager_.GetSoundEvent(0);
    EXPECT_STREQ(take->name, "take_shape");
    EXPECT_EQ(take->fileCount, 2);
    EXPECT_STREQ(take->files[1], "Sound\\t1.ogg");
    EXPECT_FLOAT_EQ(take->volume, 0.5f);
    EXPECT_EQ(manager_.GetSoundEvent(1)->fileCount, 0);
    EXPECT_STREQ(manager_.GetSoundEvent(2)->files[0], "Sound\\q.ogg");
    EXPECT_FLOAT_EQ(manager_.GetSoundEvent(2)->volume, 1.0f);
    // Only ten files are kept per event, so file10 is dropped.
    EXPECT_EQ(manager_.GetSoundEvent(3)->fileCount, 10);
    EXPECT_NE(Log().find("Loading sound events script: 4 events parsed"), std::string::npos);
}

TEST_F(OggManagerTest, AtMostAHundredEventsAndAMissingScriptHasNone) {
    std::string text;
    // The script has 120 sections. Only the first 100 become events, so the last event kept is
    // event99.
    for (int i = 0; i < 120; ++i) text += "[event" + std::to_string(i) + "]\nfile0=Sound\\x.ogg\n";
    Script(text);
    manager_.LoadSoundEvents("sound.ini");
    EXPECT_EQ(manager_.GetSoundEventCount(), 100);
    EXPECT_STREQ(manager_.GetSoundEvent(99)->name, "event99");

    // Loading a script that does not exist replaces the earlier events with none, rather than
    // keeping them.
    manager_.LoadSoundEvents("missing.ini");
    EXPECT_EQ(manager_.GetSoundEventCount(), 0);
    EXPECT_NE(Log().find("Loading sound events script: 0 events parsed"), std::string::npos);
}

TEST_F(OggManagerTest, AMegabyteOfSectionsIsReadInLinearTime) {
    // Listing the sections and reading each event's keys once took minutes on this input.
    Script(HostileInputs::IniSections(1 << 20));
    // MeasureCost runs the load and reports elapsed seconds and peak memory, which are then
    // bounded at 10 s and 128 MB.
    const TestSupport::WorkCost cost = TestSupport::MeasureCost([&] { manager_.LoadSoundEvents("sound.ini"); });
    EXPECT_EQ(manager_.GetSoundEventCount(), 100);
    EXPECT_STREQ(manager_.GetSoundEvent(99)->name, "s99");
    EXPECT_LT(cost.seconds, 10.0);
    EXPECT_LT(cost.peakMegabytes, 128.0);
}

TEST_F(OggManagerTest, PlayingAnEventSetsItsVolumeOnTheChosenFile) {
    // loud and soft name the same file, broken names a file that will not load, and empty has no
    // files at all.
    Script("[loud]\nfile0=Sound\\shared.ogg\n[soft]\nfile0=Sound\\shared.ogg\nvolume=0.25\n"
           "[broken]\nfile0=Sound\\missing.ogg\n[empty]\n");
    host_.sounds.existing = {"Sound\\shared"};
    manager_.LoadSoundEvents("sound.ini");

    // Two events sharing a file share its id: the event played last sets the volume.
    const int soft = manager_.PlaySoundEvent("soft");
    // The event's file is registered when it is first chosen, so the shared file gets id 0, and
    // soft's 0.25 becomes that id's default volume.
    ASSERT_EQ(soft, 0);
    EXPECT_DOUBLE_EQ(host_.sounds.baseVolumes[0], 0.25);
    // loud has no volume key, so its default of 1.0 overwrites soft's 0.25 on the same id.
    EXPECT_EQ(manager_.PlaySoundEvent("loud"), 0);
    EXPECT_DOUBLE_EQ(host_.sounds.baseVolumes[0], 1.0);
    EXPECT_EQ(manager_.GetSoundFileCount(), 1);
    EXPECT_TRUE(host_.played.empty());   // choosing does not play

    const std::string before = Log();
    EXPECT_EQ(manager_.PlaySoundEvent("broken"), -1);   // the FAILED line only, no warning
    // broken exists as an event, so only its file fails; no "couldn't find" warning is logged for
    // it.
    EXPECT_EQ(Log().find("couldn't find sound event - broken"), std::string::npos);
    // empty has no files, "LOUD" shows that event names are matched with case, and "nothing" does
    // not exist. All three log the warning and return -1.
    for (const char* unknown : {"empty", "LOUD", "nothing"}) {
        EXPECT_EQ(manager_.PlaySoundEvent(unknown), -1);
        EXPECT_NE(Log().find(std::string("Warning: couldn't find sound event - ") + unknown), std::string::npos);
    }
    // The -1 returned for an unknown event makes PlaySound fail as well.
    EXPECT_FALSE(manager_.PlaySound(manager_.PlaySoundEvent("nothing")));
}

TEST_F(OggManagerTest, ThreeFilesAreChosenUniformly) {
    Script("[bonus]\nfile0=Sound\\a.ogg\nfile1=Sound\\b.ogg\nfile2=Sound\\c.ogg\n[one]\nfile0=Sound\\c.ogg\n");
    host_.sounds.existing = {"Sound\\a", "Sound\\b", "Sound\\c"};
    manager_.LoadSoundEvents("sound.ini");
    // A fixed seed makes the 3000 draws the same on every run.
    Orvane::SeedRandom(12345);
    std::map<std::string, int> counts;
    const int draws = 3000;
    // Each chosen id is turned back into its file name and counted.
    for (int i = 0; i < draws; ++i) counts[manager_.GetSoundFileName(manager_.PlaySoundEvent("bonus"))]++;
    ASSERT_EQ(counts.size(), 3u);
    // Chi-square with 2 degrees of freedom; 13.8 is the 0.1 % level.
    double chi = 0;
    // The expected count is 1000 per file. For example, counts of 1050, 980 and 970 give 2.5 + 0.4
    // + 0.9 = 3.8, well under 13.8.
    for (const auto& entry : counts) chi += (entry.second - draws / 3.0) * (entry.second - draws / 3.0) / (draws / 3.0);
    EXPECT_LT(chi, 13.8);
    // An event with one file always chooses that file.
    for (int i = 0; i < 20; ++i) EXPECT_STREQ(manager_.GetSoundFileName(manager_.PlaySoundEvent("one")), "Sound\\c.ogg");
}

TEST_F(OggManagerTest, VolumesGoToTheApplicationAndStartFromConfig) {
    EXPECT_TRUE(manager_.SetMusicVolume(0.3f));
    EXPECT_TRUE(manager_.SetSfxVolume(0.6f));
    // The host receives the float values as doubles, hence the 1e-6 tolerance.
    EXPECT_NEAR(host_.musicVolume, 0.3, 1e-6);
    EXPECT_NEAR(host_.sfxVolume, 0.6, 1e-6);
    EXPECT_FLOAT_EQ(manager_.GetMusicVolume(), 0.3f);

    // config.ini sets SfxVolume but not MusicVolume, so music keeps its default.
    TestSupport::WriteFile(dir_ / "config.ini", std::string("[OPTIONS]\nSfxVolume=0.125000\n"));
    Script("[a]\nfile0=Sound\\a.ogg\n");
    host_.sounds.existing = {"Sound\\a"};
    // A file registered before InitSounds shows that InitSounds empties the registry.
    ASSERT_TRUE(manager_.LoadMusicFile("Sound\\a.ogg"));
    // InitSounds clears the file registry, reads the events of sound.ini and takes the volumes
    // from config.ini.
    EXPECT_TRUE(manager_.InitSounds());
    EXPECT_FLOAT_EQ(manager_.GetMusicVolume(), 0.8f);    // default
    EXPECT_FLOAT_EQ(manager_.GetSfxVolume(), 0.125f);    // from config.ini
    EXPECT_EQ(manager_.GetSoundFileCount(), 0);
    EXPECT_EQ(manager_.GetSoundEventCount(), 1);
}

TEST_F(OggManagerTest, PlayByNameHelpersUseTheProcessWideManagerAndHost) {
    // The play-by-name helpers go through the process-wide host and GetOggManager's shared
    // manager, not through manager_.
    Orvane::SetAudioHost(&host_);
    Script("[click_event]\nfile0=Sound\\click.ogg\n");
    host_.sounds.existing = {"Sound\\click", "Sound\\hover"};
    GetOggManager().LoadSoundEvents("sound.ini");
    // The event helper chooses the click file and plays it. The file helper registers hover on
    // first use and plays it.
    EXPECT_TRUE(PlaySoundEventOnce("click_event"));
    EXPECT_TRUE(PlaySoundFileOnce("Sound\\hover.ogg"));
    // A second play of the same file reuses its id, so played holds one hover id twice.
    EXPECT_TRUE(PlaySoundFileOnce("Sound\\hover.ogg"));
    EXPECT_FALSE(PlaySoundEventOnce("nope"));
    // An empty file name fails, so nothing is played for it.
    EXPECT_FALSE(PlaySoundFileOnce(""));
    const int click = GetOggManager().GetSoundId("Sound\\click.ogg");
    const int hover = GetOggManager().GetSoundId("Sound\\hover.ogg");
    EXPECT_EQ(host_.played, (std::vector<int>{click, hover, hover}));
    // The shared manager is left with no events and no host, so it carries no state past this
    // test.
    GetOggManager().LoadSoundEvents("missing.ini");
    Orvane::SetAudioHost(nullptr);
    // With the events cleared and no host set, the helper returns false.
    EXPECT_FALSE(PlaySoundEventOnce("click_event"));
}

TEST_F(OggManagerTest, DamagedOrOversizedScriptsAreReadSafely) {
    std::string junk;
    // Since 7919 is odd, every run of 256 consecutive i covers all 256 byte values, control bytes
    // and high bytes included.
    for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 7919) % 256);
    const std::string longName(80, 'n');
    // The parser is given an 80-character section name, a 300-character file, a volume of "nan", a
    // header without "]", a key that is only "=", and a "file1" line with no "=".
    Script(junk + "\n[" + longName + "]\nfile0=" + std::string(300, 'f') + "\nfile1=Sound\\ok.ogg\nvolume=nan\n"
           "[unclosed\nfile0=Sound\\u.ogg\n=\nfile1\n");
    manager_.LoadSoundEvents("sound.ini");
    ASSERT_GE(manager_.GetSoundEventCount(), 1);
    // The last event is the long-named one, so the unclosed header adds no event.
    const auto* cut = manager_.GetSoundEvent(manager_.GetSoundEventCount() - 1);
    EXPECT_EQ(std::string(cut->name), longName.substr(0, 59));   // cut to the field
    // file0 is refused, yet file1 is still read. A refused file does not count as the gap that
    // ends reading.
    ASSERT_EQ(cut->fileCount, 1);                                 // the too-long file name is refused
    EXPECT_STREQ(cut->files[0], "Sound\\ok.ogg");
    EXPECT_NE(Log().find("file name too long"), std::string::npos);
}
