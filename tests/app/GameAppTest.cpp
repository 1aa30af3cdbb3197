// The application's start and end on the headless platform: what a first start writes, the
// language it chooses from the desktop's locale, a language config.ini names, the options'
// language button switching the open screen, the options of config.ini winning over the
// settings store, a damaged game folder ending the start with a message, the shortcut files,
// the Board's loading bar and veil, and the command table.
#include "support/AppDriver.h"
#include "support/TestSupport.h"

#include "app/AppCommands.h"
#include "app/Board.h"
#include "engine/config/Config.h"
#include "engine/sprites/SpriteManager.h"
#include "framework/display/HeadlessDisplay.h"
#include "framework/pak/PakWriter.h"
#include "game/AppStates.h"
#include "game/BrindloGame.h"
#include "menu/CMenu.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

// The desktop's locale variables for the length of a test (null: unset), put back afterwards.
class ScopedLocale {
public:
    // Each of the three variables is first saved, then set, or unset when its argument is null.
    // Values and names line up by position.
    ScopedLocale(const char* lcAll, const char* lcMessages, const char* lang) {
        const char* values[] = {lcAll, lcMessages, lang};
        for (size_t i = 0; i < kNames.size(); ++i) {
            const char* old = std::getenv(kNames[i]);
            // The value is copied, because the pointer getenv returns can be overwritten by the
            // setenv that follows.
            saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
            Set(kNames[i], values[i]);
        }
    }
    // Variables that were unset at the start are unset again.
    ~ScopedLocale() {
        for (size_t i = 0; i < kNames.size(); ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    // Copying is deleted so the restore runs exactly once.
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    static void Set(const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    static constexpr std::array<const char*, 3> kNames = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::array<std::optional<std::string>, 3> saved_;
};

// Members are built in declaration order: locale_ first, then the temp folder, the working
// directory inside it, and the platform. They are torn down in reverse, and the destructor body
// unhooks the platform before it is destroyed.
class GameAppTest : public ::testing::Test {
protected:
    GameAppTest()
        : cwd_(dir_.Path()), platform_(Orvane::HeadlessPlatform::ClockMode::Manual, dir_ / "config") {
        Orvane::SetPlatform(&platform_);
    }
    ~GameAppTest() override { Orvane::SetPlatform(nullptr); }

    void LinkGame() { ASSERT_TRUE(TestSupport::LinkGameFolder(TestSupport::GameDir(), dir_.Path())); }
    std::string File(const std::string& name) const { return TestSupport::ReadFile(dir_ / name); }
    // Reads an integer from the settings store under the game's registry key. The result stays -1
    // when ReadInt leaves it untouched.
    int Setting(const std::string& name) {
        Orvane::SettingsStore store(dir_ / "config");
        store.SetRegistryKey("Nookvale");
        int value = -1;
        store.ReadInt(name, value);
        return value;
    }

    // Whatever the machine's locale, a first start here speaks English unless a test says.
    ScopedLocale locale_{nullptr, nullptr, "C.UTF-8"};
    TestSupport::ScopedTempDir dir_;
    TestSupport::ScopedCwd cwd_;
    Orvane::HeadlessPlatform platform_;
};

}  // namespace

TEST_F(GameAppTest, AFirstStartWritesTheLanguageTheScoresAndStartsFullScreenWith3D) {
    LinkGame();
    {
        // The app lives in its own block, so it is destroyed and its files are written before the
        // checks below read them.
        DrivenGameApp app(0, nullptr);
        app.Init();
        ASSERT_TRUE(app.mInitialized);
        EXPECT_EQ(app.mTitle, "Nookvale");
        EXPECT_EQ(app.mProductVersion, "2.1");
        EXPECT_EQ(app.AppState(), APPSTATE_LOADING);
        EXPECT_FALSE(app.mIsWindowed);
    }
    EXPECT_NE(File("config.ini").find("[LANGUAGE]"), std::string::npos);
    EXPECT_NE(File("config.ini").find("Name=ENGLISH"), std::string::npos);
    EXPECT_EQ(Setting("ScreenMode"), 1);
    EXPECT_EQ(Setting("Is3D"), 1);
    // A valid, empty score table.
    CScores scores;
    EXPECT_TRUE(scores.Load());
    EXPECT_EQ(scores.Entry(0, 0).score, 0u);
    const std::string log = File("applog.htm");
    // If the start marker is found, its first and last positions must be the same, so it was
    // written once.
    EXPECT_EQ(log.find("*** SESSION STARTED ***"), log.rfind("*** SESSION STARTED ***"));
    EXPECT_NE(log.find("Init()"), std::string::npos);
    EXPECT_NE(log.rfind("*** Session finished ***"), std::string::npos);
}

// The options already in config.ini decide the start, and the settings store is rewritten to match
// them afterwards.
TEST_F(GameAppTest, TheOptionsOfConfigIniWinOverTheSettingsStore) {
    LinkGame();
    {
        Orvane::SettingsStore store(dir_ / "config");
        store.SetRegistryKey("Nookvale");
        store.WriteInt("ScreenMode", 1);
        store.WriteInt("Is3D", 1);
    }
    ConfigSetInt("OPTIONS", "btnFullScreen", 0);
    ConfigSetInt("OPTIONS", "btn3DHardware", 0);
    {
        DrivenGameApp app(0, nullptr);
        app.Init();
        EXPECT_TRUE(app.mIsWindowed);
        EXPECT_FALSE(app.IsHardwareAccelerated());
    }
    EXPECT_EQ(Setting("ScreenMode"), 0);
    EXPECT_EQ(Setting("Is3D"), 0);
}

TEST_F(GameAppTest, AGameFolderWithoutItsDataEndsTheStartWithAMessage) {
    // Only the menus are here: no pictures, no classes.
    std::filesystem::create_directory_symlink(std::filesystem::path(TestSupport::GameDir()) / "Menu", dir_ / "Menu");
    DrivenGameApp app(0, nullptr);
    app.Init();
    EXPECT_FALSE(app.mInitialized);
    // The start fails with one nonzero exit code and one message box. The message names the
    // missing pictures folder and classes.xml but not the menu file that is present, and no window
    // is ever created.
    ASSERT_EQ(app.ExitCodes().size(), 1u);
    EXPECT_NE(app.ExitCodes()[0], 0);
    ASSERT_EQ(platform_.MessageBoxes().size(), 1u);
    const std::string message = platform_.MessageBoxes()[0];
    EXPECT_NE(message.find("Graphics"), std::string::npos) << message;
    EXPECT_NE(message.find("classes.xml"), std::string::npos) << message;
    EXPECT_EQ(message.find("menu-main.xml"), std::string::npos) << message;
    EXPECT_FALSE(platform_.WindowCreated());
}

// Without the file nothing opens. With it, exactly one URL reaches the platform.
TEST_F(GameAppTest, ShortcutFilesOpenOnlyWhenPresent) {
    EXPECT_FALSE(GameApp::OpenUrlFile("play.url"));
    TestSupport::WriteFile(dir_ / "play.url", "[InternetShortcut]\nURL=https://example.org/\n");
    EXPECT_TRUE(GameApp::OpenUrlFile("play.url"));
    ASSERT_EQ(platform_.OpenedUrls().size(), 1u);
}

// The counters are loaded and total. A total of 0 gives 0, 3 of 7 truncates 42.86 to 42, and 12 of
// 10 is capped at 100.
TEST(Board, LoadingBarAndVeilFollowTheirCounters) {
    EXPECT_EQ(Board::LoadingPercent(5, 0), 0);
    EXPECT_EQ(Board::LoadingPercent(0, 10), 0);
    EXPECT_EQ(Board::LoadingPercent(3, 7), 42);
    EXPECT_EQ(Board::LoadingPercent(12, 10), 100);
    // The alpha byte falls as the argument rises: 0.5 gives 128 and 0.999 gives 1.
    EXPECT_EQ(Board::VeilColour(0.0f) >> 24, 0u);      // wraps to 0: opaque black
    EXPECT_EQ(Board::VeilColour(0.5f) >> 24, 128u);
    EXPECT_EQ(Board::VeilColour(0.999f) >> 24, 1u);
}

// Each command's state must have a menu, and each action must start with "proc". A pair of state
// and action listed twice would count 2 and fail.
TEST(AppCommands, EveryStateWithCommandsHasAMenuAndStageActionsParse) {
    for (const AppCommand& command : AppCommandTable()) {
        MenuId menu{};
        EXPECT_TRUE(MenuOfState(command.state, menu)) << command.action;
        EXPECT_EQ(std::string(command.action).rfind("proc", 0), 0u) << command.action;
        // At most one command of a state answers an action.
        int matches = 0;
        for (const AppCommand& other : AppCommandTable()) {
            matches += other.state == command.state && IsCommandOf(other.state, command.action) &&
                       std::string(other.action) == command.action;
        }
        EXPECT_EQ(matches, 1) << command.action;
    }
    struct Case {
        const char* action;
        bool parsed;
        int stage;
    };
    // Spaces before the number are accepted. A missing number, a non-digit or another action fails
    // to parse.
    for (const Case& c : {Case{"procStage3", true, 3}, Case{"procStage  12", true, 12}, Case{"procStage", false, 0},
                          Case{"procStagex", false, 0}, Case{"procStart", false, 0}}) {
        int stage = 0;
        EXPECT_EQ(ParseStageAction(c.action, stage), c.parsed) << c.action;
        if (c.parsed) {
            EXPECT_EQ(stage, c.stage);
        }
    }
    // Stage actions belong to the level map only. The loading state accepts no command, not even
    // exit.
    EXPECT_TRUE(IsCommandOf(APPSTATE_LEVEL_MAP, "procStage7"));
    EXPECT_FALSE(IsCommandOf(APPSTATE_MAIN_MENU, "procStage7"));
    EXPECT_FALSE(IsCommandOf(APPSTATE_LOADING, "procExit"));
}

// A folder holding only the executable's pack: every screen, text and level comes from it, and
// the player's own files stay on disk, never taken from the pack.
TEST_F(GameAppTest, AGameFolderOfOnlyAPackPlaysTheWholeGame) {
    // Every file of the game folder goes into the pack except the player's own files, the log, the
    // executable and the cached entries.
    std::vector<Orvane::PakSource> sources;
    std::string error;
    ASSERT_TRUE(Orvane::CollectPakFolder(TestSupport::GameDir(), sources, error)) << error;
    std::erase_if(sources, [](const Orvane::PakSource& s) {
        return s.name == "applog.htm" || s.name == "config.ini" || s.name == "scores.ini" ||
               s.name == "saved.ini" || s.name == "nookvale" || s.name.rfind("cached\\", 0) == 0;
    });
    // A config.ini in the pack is not the player's: it must change nothing.
    Orvane::PakSource packedConfig;
    packedConfig.name = "config.ini";
    const std::string text = "[OPTIONS]\nbtnFullScreen=0\n";
    packedConfig.data.assign(text.begin(), text.end());
    sources.push_back(packedConfig);
    std::vector<uint8_t> image;
    ASSERT_TRUE(Orvane::BuildPakImage(std::move(sources), image, error)) << error;
    ASSERT_TRUE(Orvane::WritePakImage(dir_ / "main.pak", image, error)) << error;
    // With no loose menu folder on disk, the menus can only come from the pack.
    ASSERT_FALSE(std::filesystem::exists(dir_ / "Menu"));

    DrivenGameApp app(0, nullptr);
    AppDriver driver(platform_, app);
    bool reached = false;
    // The script clicks through from the main menu to a level, checking that over 200 images are
    // queued and that the level's field has cells.
    app.SetScript([&](DrivenGameApp& a) {
        if (!driver.WaitForState(APPSTATE_MAIN_MENU, 30.0)) return;
        EXPECT_GT(a.ImagesToLoad(), 200);
        EXPECT_TRUE(driver.Click(MenuId::Main, "btnClassicGame"));
        EXPECT_EQ(a.AppState(), APPSTATE_LEVEL_MAP);
        EXPECT_TRUE(driver.Click(MenuId::Map, "btnStart"));
        EXPECT_EQ(a.AppState(), APPSTATE_PLAYING);
        EXPECT_GT(a.Game().Field().cellCount, 0);
        reached = true;
    });
    // The app is installed only for Init and Start, and removed afterwards.
    Orvane::SetApp(&app);
    app.Init();
    ASSERT_TRUE(app.mInitialized);
    EXPECT_EQ(app.mTitle, "Nookvale");
    EXPECT_FALSE(app.mIsWindowed);   // the packed config.ini was not read
    app.Start();
    Orvane::SetApp(nullptr);
    EXPECT_TRUE(reached);
    // The player's files are written as loose files on disk.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "config.ini"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "scores.ini"));
    EXPECT_EQ(File("applog.htm").find("FAILED"), std::string::npos);
}

TEST_F(GameAppTest, AFirstStartSpeaksTheDesktopsLanguageAndWritesItDown) {
    LinkGame();
    struct Case {
        const char* lang;
        const char* section;
        const char* exit;   // the main menu's last button
    };
    for (const Case& c : {Case{"de_DE.UTF-8", "GERMAN", "Beenden"}, Case{"fr_FR.UTF-8", "FRENCH", "Quitter"},
                          Case{"C.UTF-8", "ENGLISH", "Exit"}}) {
        SCOPED_TRACE(c.lang);
        // Removing config.ini makes each case a first start.
        std::filesystem::remove(dir_ / "config.ini");
        // This overrides the fixture's locale for one case. Both scoped locales put the variables
        // back in reverse order at the end of the iteration.
        ScopedLocale locale(nullptr, nullptr, c.lang);
        {
            DrivenGameApp app(0, nullptr);
            EXPECT_EQ(GetLanguageName(), c.section);
            EXPECT_EQ(LangText("Exit"), c.exit);
            EXPECT_EQ(app.mTitle, "Nookvale");
        }
        EXPECT_NE(File("config.ini").find(std::string("Name=") + c.section), std::string::npos);
        // From now on config.ini decides, whatever the desktop says.
        ScopedLocale other(nullptr, nullptr, "it_IT.UTF-8");
        // A second start with config.ini present keeps the language written there, even though the
        // locale now says Italian.
        DrivenGameApp again(0, nullptr);
        EXPECT_EQ(GetLanguageName(), c.section);
    }
}

// Language names match without regard to case. An unknown name, or one holding markup, falls back
// to English with a warning.
TEST_F(GameAppTest, ALanguageOfConfigIniIsSpokenAndAnUnknownOneFallsBackToEnglishWithAWarning) {
    LinkGame();
    struct Case {
        const char* name;
        const char* section;
        bool warned;
    };
    for (const Case& c : {Case{"FRENCH", "FRENCH", false}, Case{"german", "GERMAN", false},
                          Case{"KLINGON", "ENGLISH", true}, Case{"<b>", "ENGLISH", true}}) {
        SCOPED_TRACE(c.name);
        ConfigSetString("LANGUAGE", "Name", c.name);
        DrivenGameApp app(0, nullptr);
        EXPECT_EQ(GetLanguageName(), c.section);
        const std::string log = File("applog.htm");
        const size_t warning = log.find("WARNING: the language");
        EXPECT_EQ(warning != std::string::npos, c.warned) << log;
        // The warning names the language, but never writes markup into the HTML log.
        if (c.warned) {
            // Only the plain name may appear in the log. "<b>" must not appear anywhere in it.
            EXPECT_EQ(log.find(c.name) != std::string::npos, std::string(c.name) == "KLINGON") << log;
        }
        // The player's file is left as it is.
        EXPECT_NE(File("config.ini").find(std::string("Name=") + c.name), std::string::npos);
    }
}

// Starting in English, each press moves the language on: German, then French, then back to
// English.
TEST_F(GameAppTest, TheOptionsLanguageButtonSwitchesTheOpenScreenAndConfigIniKeepsIt) {
    LinkGame();
    DrivenGameApp app(0, nullptr);
    AppDriver driver(platform_, app);
    bool checked = false;
    // The labels of the options' left column: music, sound effects, language.
    auto labels = [&](DrivenGameApp& a) {
        // Running for 0.2 seconds lets a frame be presented after the switch.
        driver.RunFor(0.2);
        const auto& screen = static_cast<Orvane::HeadlessDisplay*>(a.GetDisplay())->LastPresented();
        std::vector<uint32_t> area;
        for (int y = 150; y < 310; ++y)
            for (int x = 160; x < 400; ++x) area.push_back(screen.empty() ? 0 : screen[static_cast<size_t>(y) * 800 + x]);
        return area;
    };
    // Counts the positions that differ over the shorter length.
    auto differing = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n;
    };
    app.SetScript([&](DrivenGameApp& a) {
        ASSERT_TRUE(driver.WaitForState(APPSTATE_MAIN_MENU, 30.0));
        ASSERT_TRUE(driver.Click(MenuId::Main, "btnOptions"));
        const std::vector<uint32_t> english = labels(a);
        for (const char* section : {"GERMAN", "FRENCH", "ENGLISH"}) {
            SCOPED_TRACE(section);
            ASSERT_TRUE(driver.Click(MenuId::Options, "btnLanguage"));
            EXPECT_EQ(a.AppState(), APPSTATE_OPTIONS);
            EXPECT_EQ(GetLanguageName(), section);
            EXPECT_NE(File("config.ini").find(std::string("Name=") + section), std::string::npos);
            // The font and the pictures are the language's own.
            const std::string folder = LangText("English\\");
            EXPECT_EQ(SpriteManager().GetSymbolTexture(), SpriteManager().GetTexture(folder + "font01.png")) << folder;
            const size_t changed = differing(labels(a), english);
            // Back in English the area must match pixel for pixel. In the other languages more
            // than 500 pixels must change.
            if (std::string(section) == "ENGLISH") {
                EXPECT_EQ(changed, 0u) << "back in English, the labels are drawn as at first";
            } else {
                EXPECT_GT(changed, 500u) << "the labels of the open screen are redrawn in the new language";
            }
        }
        checked = true;
    });
    // The app is installed only around Init and Start, as in the pack test.
    Orvane::SetApp(&app);
    app.Init();
    ASSERT_TRUE(app.mInitialized);
    app.Start();
    Orvane::SetApp(nullptr);
    EXPECT_TRUE(checked);
    EXPECT_EQ(File("applog.htm").find("FAILED"), std::string::npos);
}
