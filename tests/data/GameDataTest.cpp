// The game's data as built into the game folder: the eighteen menu screens load without a
// failure or warning, carry exactly the commands of the application's table for their states
// and the items the game addresses by name; every picture, sound and text key that the data
// names exists and loads; classes.xml holds enough classes of enough poses; the level files run from 1 without a gap, each with every setting written out, and
// the game's own readers take classes and levels as they are written.
#include "menu/MenuTestSupport.h"
#include "support/TestSupport.h"

#include "app/AppCommands.h"
#include "engine/config/Config.h"
#include "engine/config/Languages.h"
#include "engine/text/SymbolFont.h"
#include "game/AppStates.h"
#include "game/GameMenus.h"
#include "game/LevelFile.h"
#include "game/ShapeClasses.h"
#include "framework/graphics/ImageLoader.h"
#include "framework/ini/IniFile.h"
#include "framework/pak/PakInterface.h"
#include "framework/sound/OggDecoder.h"
#include "framework/sound/WaveFile.h"
#include "framework/xml/XmlReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;

constexpr int kStages = 7;
constexpr int kLevels = kStages * 6;

// The built game folder seen through links from a fresh working folder, so the log and
// config.ini of the run stay out of the build.
class GameData : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(GameDir().empty()) << "NOOKVALE_GAME_DIR is not set";
        ASSERT_TRUE(LinkGameFolder(GameDir(), dir_.Path()));
        cwd_ = std::make_unique<ScopedCwd>(dir_.Path());
        SetLanguageName("ENGLISH");
        Orvane::LoadIniFile("language.ini", language_);
        Orvane::LoadIniFile("sound.ini", sounds_);
    }

    // Loads one screen of Menu\ into menu; false when it does not load.
    bool Load(CMenu& menu, const std::string& file) { return menu.LoadMenu("Menu\\" + file); }

    std::string Text(const std::string& key) const { return language_.GetString("ENGLISH", key); }

    FakeMenuEnvironment environment_;
    Orvane::IniDocument language_;
    Orvane::IniDocument sounds_;

private:
    ScopedTempDir dir_;
    std::unique_ptr<ScopedCwd> cwd_;
};

bool PictureLoads(const std::string& name) {
    Orvane::DecodedImage image;
    return Orvane::DecodeImageFile(name, image) && image.width > 0 && image.height > 0;
}

// Decodes an Ogg Vorbis or wave file named as the game names it; false when it yields nothing.
bool SoundLoads(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (!Orvane::ReadWholeFile(name, bytes)) return false;
    Orvane::PcmSound sound;
    const std::string extension = name.size() > 4 ? name.substr(name.size() - 4) : "";
    if (extension == ".ogg") return Orvane::DecodeOggVorbis(bytes, &sound) && sound.FrameCount() > 0;
    if (extension == ".wav") return Orvane::ReadWave(bytes, &sound) == Orvane::WaveReadResult::Ok;
    return false;
}

// Every picture a screen names, and every text key it draws.
void NamedByMenu(const CMenu& menu, std::set<std::string>& pictures, std::set<std::string>& keys) {
    pictures.insert(menu.Screen().bgImage);
    for (int i = 0; i < menu.ButtonCount(); ++i) {
        const MenuButton& b = menu.Button(i);
        pictures.insert({b.outImg, b.overImg, b.outImgChecked, b.overImgChecked});
        keys.insert(b.text);
    }
    for (int i = 0; i < menu.SliderCount(); ++i) {
        const MenuSlider& s = menu.Slider(i);
        pictures.insert({s.outSliderImg, s.overSliderImg, s.outThumbImg, s.overThumbImg});
    }
    for (int i = 0; i < menu.ImageCount(); ++i) pictures.insert(menu.Image(i).img);
    for (int i = 0; i < menu.TextCount(); ++i) keys.insert(menu.Text(i).text);
    pictures.erase("");
    keys.erase("");
}

TEST_F(GameData, EveryScreenLoadsCleanlyWithItsPicturesSoundsAndTexts) {
    std::set<std::string> pictures, keys, sounds;
    for (const char* file : kMenuFiles) {
        CMenu menu(&environment_);
        ASSERT_TRUE(Load(menu, file)) << file;
        EXPECT_GT(menu.ButtonCount() + menu.TextCount() + menu.ImageCount() + menu.SliderCount() +
                      (menu.Screen().bgImage.empty() ? 0 : 1),
                  0)
            << file << " is empty";
        NamedByMenu(menu, pictures, keys);
        sounds.insert({menu.Screen().clickSound, menu.Screen().overSound});
    }
    const std::string log = ReadFile("applog.htm");
    EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;

    for (const std::string& name : pictures) EXPECT_TRUE(PictureLoads(name)) << "picture " << name;
    sounds.erase("");
    EXPECT_FALSE(sounds.empty());
    for (const std::string& name : sounds) EXPECT_TRUE(SoundLoads(name)) << "sound " << name;
    // Texts are keys: each has its own English text, drawn only with the symbol font's glyphs.
    const std::string glyphs = Text("SymbolList") + " ";
    ASSERT_GT(glyphs.size(), 90u);
    for (const std::string& key : keys) {
        const std::string text = Text(key);
        EXPECT_FALSE(text.empty()) << "no English text for the key '" << key << "'";
        EXPECT_EQ(text.find_first_not_of(glyphs), std::string::npos) << key << " = " << text;
        if (text.find(".png") != std::string::npos) {
            EXPECT_TRUE(PictureLoads(text)) << text;
        }
    }
}

// The actions a screen's buttons and sliders report, each as often as it occurs.
std::multiset<std::string> ActionsOf(const CMenu& menu) {
    std::multiset<std::string> actions;
    for (int i = 0; i < menu.ButtonCount(); ++i) actions.insert(menu.Button(i).action);
    for (int i = 0; i < menu.SliderCount(); ++i) actions.insert(menu.Slider(i).action);
    actions.erase("");
    return actions;
}

bool CommandMatches(const AppCommand& command, const std::string& action) {
    return command.prefix ? action.rfind(command.action, 0) == 0 : action == command.action;
}

TEST_F(GameData, ScreensCarryExactlyTheCommandsOfTheirStates) {
    // Commands left out of the screens on purpose: raising the start level has no button, and
    // the web links open ".url" files the game does not ship.
    const std::set<std::string> leftOut = {"procLevelSimple", "procLevelAdvanced", "procLogo",
                                           "procMoreGames",   "procTellAFriend",   "procSubscribe"};
    std::set<MenuId> shownInAState;
    for (const StateMenu& entry : StateMenuTable()) {
        const std::string file = kMenuFiles[static_cast<size_t>(entry.menu)];
        SCOPED_TRACE(file + " (state " + std::to_string(entry.state) + ")");
        shownInAState.insert(entry.menu);
        CMenu menu(&environment_);
        ASSERT_TRUE(Load(menu, file));
        const std::multiset<std::string> actions = ActionsOf(menu);
        for (const std::string& action : std::set<std::string>(actions.begin(), actions.end())) {
            EXPECT_TRUE(IsCommandOf(entry.state, action)) << action << " is no command of its state";
            EXPECT_EQ(actions.count(action), 1u) << action << " is carried twice";
        }
        for (const AppCommand& command : AppCommandTable()) {
            if (command.state != entry.state || leftOut.count(command.action)) continue;
            const bool carried = std::any_of(actions.begin(), actions.end(),
                                             [&](const std::string& a) { return CommandMatches(command, a); });
            EXPECT_TRUE(carried) << "no item for " << command.action;
        }
    }
    // The left-out commands are still commands (the list above does not go stale).
    for (const std::string& action : leftOut) EXPECT_TRUE(IsCommandOf(APPSTATE_MAIN_MENU, action)) << action;
    // The screens no state takes input from - the intro and the information panels - carry no
    // actions.
    for (int id = 0; id < kMenuCount; ++id) {
        if (shownInAState.count(static_cast<MenuId>(id))) continue;
        CMenu menu(&environment_);
        ASSERT_TRUE(Load(menu, kMenuFiles[static_cast<size_t>(id)]));
        EXPECT_TRUE(ActionsOf(menu).empty()) << kMenuFiles[static_cast<size_t>(id)];
    }
}

TEST_F(GameData, ScreensCarryTheItemsTheGameAddressesByName) {
    // Items whose positions, texts, states or values the game reads by name.
    const std::map<std::string, std::vector<std::string>> texts = {
        {"menu-ingame.xml", {"txtLevelNum", "txtScoreNum", "txtTimeNum", "txtMeterBar"}},
        {"menu-highscores.xml", {"txtGameType"}},
        {"menu-continue-confirmation.xml", {"txtLevelNum", "txtScoreNum"}}};
    for (const auto& [file, names] : texts) {
        CMenu menu(&environment_);
        ASSERT_TRUE(Load(menu, file));
        for (const std::string& name : names) {
            bool present = false;
            for (int i = 0; i < menu.TextCount(); ++i) present |= menu.Text(i).name == name;
            EXPECT_TRUE(present) << file << " has no text " << name;
        }
    }
    CMenu main(&environment_), options(&environment_);
    ASSERT_TRUE(Load(main, "menu-main.xml"));
    ASSERT_TRUE(Load(options, "menu-options.xml"));
    std::map<std::string, const MenuButton*> buttons;
    for (int i = 0; i < main.ButtonCount(); ++i) buttons[main.Button(i).name] = &main.Button(i);
    for (int i = 0; i < options.ButtonCount(); ++i) buttons[options.Button(i).name] = &options.Button(i);
    EXPECT_EQ(buttons.count("btnClassicGame"), 1u);
    EXPECT_EQ(buttons.count("btnTransformerGame"), 1u);
    for (const char* box : {"btnFullScreen", "btn3DHardware"}) {
        ASSERT_EQ(buttons.count(box), 1u) << box;
        EXPECT_FALSE(buttons[box]->outImgChecked.empty()) << box << " is not a check box";
    }
    std::set<std::string> sliders;
    for (int i = 0; i < options.SliderCount(); ++i) sliders.insert(options.Slider(i).name);
    EXPECT_EQ(sliders, (std::set<std::string>{"MusicVolume", "SfxVolume"}));
}

TEST_F(GameData, MapButtonKIsStageK) {
    CMenu map(&environment_);
    ASSERT_TRUE(Load(map, "menu-map.xml"));
    ASSERT_EQ(map.ButtonCount(), kStages + 1);
    EXPECT_EQ(map.Button(0).name, "btnStart");
    EXPECT_EQ(map.Button(0).action, "procStart");
    for (int k = 1; k <= kStages; ++k) {
        EXPECT_EQ(map.Button(k).name, "btnStage" + std::to_string(k));
        EXPECT_EQ(map.Button(k).action, "procStage" + std::to_string(k));
    }
}

struct ShapeClass {
    std::string name, soundEvent;
    std::vector<std::pair<std::string, std::string>> shapes;  // main and mask picture
};

std::vector<ShapeClass> ReadClasses() {
    std::vector<ShapeClass> classes;
    Orvane::XmlDocument doc;
    std::string reason;
    if (!doc.LoadFile("classes.xml", reason)) return classes;
    Orvane::XmlElement root = doc.FirstChild("Level");
    for (auto c = root.FirstChild("ShapeClass"); c; c = c.NextSibling("ShapeClass")) {
        ShapeClass sc;
        c.ReadText("name", 254, sc.name);
        c.ReadText("soundEvent", 254, sc.soundEvent);
        for (auto s = c.FirstChild("Shape"); s; s = s.NextSibling("Shape")) {
            std::string main, mask;
            s.ReadText("mainImage", 254, main);
            s.ReadText("maskImage", 254, mask);
            sc.shapes.emplace_back(main, mask);
        }
        classes.push_back(sc);
    }
    return classes;
}

TEST_F(GameData, ClassesHaveTheirPosesAndSounds) {
    const std::vector<ShapeClass> classes = ReadClasses();
    ASSERT_GE(classes.size(), 24u);
    EXPECT_LE(classes.size(), 30u);
    std::set<std::string> names;
    for (const ShapeClass& c : classes) {
        EXPECT_TRUE(names.insert(c.name).second) << "two classes named " << c.name;
        EXPECT_GE(c.shapes.size(), 3u) << c.name;
        EXPECT_LE(c.shapes.size(), 10u) << c.name;
        for (const auto& [main, mask] : c.shapes) {
            EXPECT_TRUE(PictureLoads(main)) << main;
            EXPECT_TRUE(PictureLoads(mask)) << mask;
        }
        EXPECT_TRUE(sounds_.Find(c.soundEvent, "file0")) << c.name << " has no sound event " << c.soundEvent;
    }
}

TEST_F(GameData, SoundScriptHasEveryEventAndItsFilesLoad) {
    std::vector<std::string> events = {
        "take_shape", "transform_shape", "drop_shape", "delete_shape", "place_shape", "fill_area",
        "remove_line", "bug_alarm", "shape_clear", "no_bonus", "game_over", "level_complete",
        "emit_scores", "collect_scores", "shape_panel_in", "shape_panel_out", "level_start",
        "timeout", "bonus_level_complete", "game_complete", "shape_chomp"};
    for (int k = 1; k <= 7; ++k) events.push_back("place_shape_bonus_" + std::to_string(k));
    for (const std::string& e : events) EXPECT_TRUE(sounds_.Find(e, "file0")) << "no sound event " << e;

    const std::vector<std::string> sections = sounds_.SectionNames();
    EXPECT_LE(sections.size(), 100u) << "the game reads at most 100 events";
    for (const std::string& section : sections)
        for (const auto& [key, file] : sounds_.Entries(section))
            if (key.rfind("file", 0) == 0) {
                EXPECT_TRUE(SoundLoads(file)) << section << ": " << file;
            }
}

TEST_F(GameData, LevelsRunFromOneWithEverySettingWrittenOut) {
    std::set<std::string> classNames;
    for (const ShapeClass& c : ReadClasses()) classNames.insert(c.name);
    ASSERT_FALSE(classNames.empty());
    const std::vector<std::string> numbers = {"newShapeTime", "levelTime", "shapeClassCount", "lineSpeed",
                                              "fBugAppearanceRange", "lineShapeCount", "fBonusAnyShapeP",
                                              "fBonusBandP", "fBonusAreaP"};
    std::vector<int> bonusLevelsPerStage(kStages + 1, 0);
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Orvane::XmlDocument doc;
        std::string reason;
        ASSERT_TRUE(doc.LoadFile("Levels\\level_" + std::to_string(level) + ".xml", reason)) << reason;
        Orvane::XmlElement map = doc.FirstChild("LevelMap");
        ASSERT_TRUE(map);
        std::map<std::string, double> v;
        for (const std::string& name : numbers) {
            const char* text = map.Attribute(name.c_str());
            ASSERT_TRUE(text) << name << " is missing (it would read as 0)";
            char* end = nullptr;
            v[name] = std::strtod(text, &end);
            EXPECT_TRUE(end != text && *end == '\0') << name << " = '" << text << "' is not a number";
        }
        const char* bonus = map.Attribute("bonusLevel");
        const char* list = map.Attribute("shapeClassList");
        ASSERT_TRUE(bonus && list);
        EXPECT_TRUE(std::string(bonus) == "true" || std::string(bonus) == "false") << bonus;
        if (std::string(bonus) == "true") ++bonusLevelsPerStage[(level - 1) / 6 + 1];

        EXPECT_GT(v["levelTime"], 0);
        EXPECT_GT(v["lineSpeed"], 0);
        EXPECT_GT(v["fBugAppearanceRange"], 0);
        for (const char* p : {"fBonusAnyShapeP", "fBonusBandP", "fBonusAreaP"}) {
            EXPECT_GE(v[p], 0);
            EXPECT_LE(v[p], 1);
        }
        const int cells = static_cast<int>(v["lineShapeCount"]);
        EXPECT_GE(cells, level == 1 ? 5 : 1) << "the tutorial of level 1 points at cell 4 of line 1";
        EXPECT_LE(cells * 6, 180) << "the field holds 180 cells";
        const int count = static_cast<int>(v["shapeClassCount"]);
        EXPECT_GE(count, 1);
        EXPECT_LE(count, static_cast<int>(classNames.size()));
        // Named classes exist and differ (a repeated name could never be drawn apart).
        std::set<std::string> named;
        std::string rest = list;
        for (size_t at; !rest.empty(); rest = at == std::string::npos ? "" : rest.substr(at + 1)) {
            at = rest.find(',');
            const std::string name = rest.substr(0, at);
            if (name.empty()) continue;
            EXPECT_TRUE(classNames.count(name)) << "no class named " << name;
            EXPECT_TRUE(named.insert(name).second) << name << " is named twice";
        }
        EXPECT_LE(static_cast<int>(named.size()), count);
    }
    // A bonus level rewards each stage from the second on.
    EXPECT_EQ(bonusLevelsPerStage[1], 0);
    for (int stage = 2; stage <= kStages; ++stage) EXPECT_EQ(bonusLevelsPerStage[stage], 1) << "stage " << stage;
    // The game ends after the last level: the next file must not exist.
    EXPECT_FALSE(Orvane::FileExists("Levels\\level_" + std::to_string(kLevels + 1) + ".xml"));
}

// The game's own readers take the files as they are meant: every level loads with its
// counts inside the tables (nothing clamped), and the master table holds every class.
TEST_F(GameData, TheGameReadsClassesAndLevelsAsWritten) {
    ShapeClassTable classes;
    ASSERT_TRUE(classes.Load("classes.xml"));
    EXPECT_GE(classes.Count(), 24);
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_TRUE(LevelFileExists(level));
        LevelFileContents contents;
        std::string reason;
        ASSERT_TRUE(ReadLevelFile(LevelFileName(level), LevelSettings{}, contents, reason)) << reason;
        LevelSettings clamped = contents.settings;
        ClampLevelCounts(clamped, classes.DistinctPlayableCount(), LevelFileName(level), false);
        EXPECT_EQ(clamped.levelClassCount, contents.settings.levelClassCount);
        EXPECT_EQ(clamped.cellsPerLine, contents.settings.cellsPerLine);
        for (const std::string& name : SplitClassList(contents.settings.shapeClassList)) {
            if (!name.empty()) {
                EXPECT_GE(classes.Find(name), 0) << name;
            }
        }
    }
    EXPECT_FALSE(LevelFileExists(kLevels + 1));
}

// The keys of the font table, which the pipeline writes into every section.
bool IsFontKey(const std::string& key) {
    return key == "SymbolList" || key == "SYMBOLS_IN_ROW" || key == "SYMBOLS_IN_COL" ||
           (key.rfind("Line", 0) == 0 && key.find("_Width") != std::string::npos);
}

std::map<std::string, std::string> TextsOf(const Orvane::IniDocument& doc, const std::string& section) {
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : doc.Entries(section)) {
        if (!IsFontKey(key)) texts[key] = doc.GetString(section, key);
    }
    return texts;
}

TEST_F(GameData, EveryLanguageHasEveryTextWithItsGlyphsPicturesAndFont) {
    const std::map<std::string, std::string> english = TextsOf(language_, "ENGLISH");
    ASSERT_GT(english.size(), 90u);
    // The English texts stay plain ASCII.
    for (const auto& [key, text] : english) {
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
            << key << " = " << text;
    }
    for (const GameLanguage& language : GameLanguages()) {
        SCOPED_TRACE(language.section);
        const std::map<std::string, std::string> texts = TextsOf(language_, language.section);
        for (const auto& [key, text] : english) {
            EXPECT_EQ(texts.count(key), 1u) << "no text for the key '" << key << "'";
        }
        for (const auto& [key, text] : texts) {
            EXPECT_EQ(english.count(key), 1u) << "'" << key << "' is no English key";
        }
        // Every language draws with the same font table, so a switch keeps its widths.
        for (const auto& [key, value] : language_.Entries("ENGLISH")) {
            if (IsFontKey(key)) {
                EXPECT_EQ(language_.GetString(language.section, key), value) << key;
            }
        }
        const std::string glyphs = language_.GetString(language.section, "SymbolList") + " ";
        ASSERT_GT(glyphs.size(), 140u);
        for (const auto& [key, text] : texts) {
            EXPECT_FALSE(text.empty()) << key;
            for (char c : text) {
                EXPECT_NE(glyphs.find(c), std::string::npos)
                    << key << " = " << text << ": no glyph for the byte " << static_cast<int>(static_cast<uint8_t>(c));
            }
            if (text.find(".png") != std::string::npos) {
                EXPECT_TRUE(PictureLoads(text)) << key << " = " << text;
            }
        }
        // The language's picture folder holds the font, the frame and the hint bubbles.
        const std::string folder = language_.GetString(language.section, "English\\");
        ASSERT_FALSE(folder.empty());
        for (const char* picture : {"font01.png", "status-border.png", "hint1.png", "hint2.png", "hint3.png", "hint3_keys.png"}) {
            EXPECT_TRUE(PictureLoads(folder + picture)) << folder << picture;
        }
    }
}

// A text's horizontal extent [left, right] and vertical band, in screen fractions.
struct Extent {
    float left = 0, right = 0, top = 0, bottom = 0;
    // Whether the two meet, or come closer side by side than gap.
    bool Overlaps(const Extent& o, float gap = 0.0f) const {
        return left < o.right + gap && o.left < right + gap && top < o.bottom && o.top < bottom;
    }
};

// Measures texts with the font of a language exactly as the game lays them out.
class TextMeasure {
public:
    TextMeasure(const Orvane::IniDocument& doc, const std::string& section) : doc_(doc), section_(section) {
        font_.Load([&](const std::string& key) { return doc_.GetString(section_, key); });
        Orvane::DecodedImage image;
        if (Orvane::DecodeImageFile(doc_.GetString(section_, "English\\") + "font01.png", image)) {
            cellWidth_ = static_cast<float>(image.width) / static_cast<float>(font_.Columns());
            cellHeight_ = static_cast<float>(image.height) / static_cast<float>(font_.Rows());
        }
    }
    bool Valid() const { return cellWidth_ > 0 && cellHeight_ > 0; }
    float CellHeight() const { return cellHeight_; }
    // The text a key draws: its translation, or the key itself.
    std::string Translate(const std::string& key) const {
        const std::string text = doc_.GetString(section_, key);
        return text.empty() ? key : text;
    }
    // Where a drawn text lies (flags as DrawText takes them; height ignored at natural size).
    Extent Of(const std::string& text, float x, float y, float height, int flags) const {
        const bool natural = (flags & 0x10) != 0;
        const float cw = cellWidth_ / 800.0f, ch = cellHeight_ / 600.0f;
        const float h = natural ? ch : height;
        TextLayout layout;
        LayoutText(font_, text, natural ? cw : cw * height / ch, layout);
        const float left = x + layout.AlignOffset(flags);
        // The glyphs' ink fills about the middle 60 % of a line's height.
        return {left, left + layout.total, y - h * 0.3f, y + h * 0.3f};
    }

private:
    const Orvane::IniDocument& doc_;
    std::string section_;
    SymbolFont font_;
    float cellWidth_ = 0, cellHeight_ = 0;
};

// Fills a menu's text items the game fills at run time with the widest texts they show.
void FillGameTexts(CMenu& menu, const std::string& file, const TextMeasure& measure) {
    if (file == "menu-continue-confirmation.xml") {
        menu.SetText("txtLevelNum", measure.Translate("LevelText") + "  42");
        menu.SetText("txtScoreNum", measure.Translate("ScoreText") + "  9999999");
    }
}

TEST_F(GameData, EveryTextOfEveryLanguageFitsItsBox) {
    constexpr float kMargin = 0.015f;        // room kept to a panel's rim
    constexpr float kButtonInset = 12.0f;    // pixels of a button's picture that are its rim
    constexpr float kGap = 0.01f;            // between two texts side by side
    std::set<std::string> pictureNames, keys;
    for (const char* file : kMenuFiles) {
        CMenu menu(&environment_);
        ASSERT_TRUE(Load(menu, file));
        NamedByMenu(menu, pictureNames, keys);
    }
    for (const std::string& name : pictureNames) {
        Orvane::DecodedImage image;
        if (Orvane::DecodeImageFile(name, image)) environment_.pictures[name] = {image.width, image.height};
    }
    for (const GameLanguage& language : GameLanguages()) {
        SCOPED_TRACE(language.section);
        const TextMeasure measure(language_, language.section);
        ASSERT_TRUE(measure.Valid());
        environment_.cellHeight = measure.CellHeight();
        for (const char* file : kMenuFiles) {
            SCOPED_TRACE(file);
            CMenu menu(&environment_);
            ASSERT_TRUE(Load(menu, file));
            FillGameTexts(menu, file, measure);
            // The high-score screen shows each mode's name between its buttons.
            std::vector<std::string> gameTypes = {""};
            if (std::string(file) == "menu-highscores.xml") gameTypes = {"Classic", "Transformer"};
            for (const std::string& gameType : gameTypes) {
                if (!gameType.empty()) menu.SetText("txtGameType", measure.Translate(gameType));
                environment_.drawn.clear();
                menu.DrawMenu();
                // The panel of the screen (its background picture), else the whole screen.
                const MenuScreen& screen = menu.Screen();
                Extent panel{0, 1, 0, 1};
                if (!screen.bgImage.empty()) {
                    panel = {screen.xc - screen.width / 2, screen.xc + screen.width / 2, 0, 1};
                }
                struct Placed {
                    Extent extent;
                    std::string what;
                    std::string key;   // for a button: its caption's key, drawn at (x, y)
                    float x = 0, y = 0;
                };
                std::vector<Placed> texts, others;
                for (const auto& d : environment_.drawn) {
                    if (!d.isText) continue;
                    const std::string text = measure.Translate(d.name);
                    if (text.find(".png") != std::string::npos) continue;   // a picture, sized by its design
                    texts.push_back({measure.Of(text, d.x, d.y, d.h, d.flags), d.name + " = " + text, d.name, d.x, d.y});
                }
                for (const Placed& t : texts) {
                    EXPECT_GE(t.extent.left, panel.left + kMargin) << t.what << " runs out of its panel on the left";
                    EXPECT_LE(t.extent.right, panel.right - kMargin) << t.what << " runs out of its panel on the right";
                }
                // A centred caption stays inside its button; every text keeps clear of the other
                // texts, pictures, buttons (with the frame the keys' focus draws around them)
                // and sliders of its row.
                for (int i = 0; i < menu.ButtonCount(); ++i) {
                    const MenuButton& b = menu.Button(i);
                    const float x = b.align == "left" ? b.xc + b.width : b.align == "right" ? b.xc - b.width : b.xc;
                    const float w = b.width / 2 + CMenu::kFocusMarginX, h = b.height / 2 + CMenu::kFocusMarginY;
                    others.push_back({{b.xc - w, b.xc + w, b.yc - h, b.yc + h}, b.name + " with its focus frame", b.text, x, b.yc});
                    if (b.text.empty() || !b.align.empty()) continue;
                    const std::string text = measure.Translate(b.text);
                    const Extent e = measure.Of(text, b.xc, b.yc, b.captionHeight, b.NaturalSize() ? 0x11 : 1);
                    const float inset = kButtonInset / 800.0f;
                    EXPECT_GE(e.left, b.xc - b.width / 2 + inset) << b.name << " = " << text << " overflows its button";
                    EXPECT_LE(e.right, b.xc + b.width / 2 - inset) << b.name << " = " << text << " overflows its button";
                }
                for (int i = 0; i < menu.SliderCount(); ++i) {
                    const MenuSlider& sl = menu.Slider(i);
                    const float w = sl.trackWidth / 2 + sl.thumbWidth / 2;
                    others.push_back({{sl.xc - w, sl.xc + w, sl.yc - sl.thumbHeight / 2, sl.yc + sl.thumbHeight / 2}, sl.name, "", 0, 0});
                }
                for (int i = 0; i < menu.ImageCount(); ++i) {
                    const MenuImage& m = menu.Image(i);
                    const auto size = environment_.pictures[m.img];
                    const float w = m.NaturalSize() ? size.first / 800.0f : m.width;
                    const float h = m.NaturalSize() ? size.second / 600.0f : m.height;
                    others.push_back({{m.xc - w / 2, m.xc + w / 2, m.yc - h / 2, m.yc + h / 2}, m.img, "", 0, 0});
                }
                for (size_t i = 0; i < texts.size(); ++i) {
                    for (size_t j = i + 1; j < texts.size(); ++j) {
                        EXPECT_FALSE(texts[i].extent.Overlaps(texts[j].extent, kGap)) << texts[i].what << " runs into " << texts[j].what;
                    }
                    for (const Placed& o : others) {
                        const bool ownCaption = o.key == texts[i].key && o.x == texts[i].x && o.y == texts[i].y;
                        if (!ownCaption) {
                            EXPECT_FALSE(texts[i].extent.Overlaps(o.extent)) << texts[i].what << " runs into " << o.what;
                        }
                    }
                }
            }
        }
        // The game's own texts over the field (natural size, centred at x 0.59): inside the
        // field, which the frame leaves open from x 0.23 to 0.985.
        for (const char* key : {"Level Complete", "Bonus Level", "No Bonus", "Bonus!", "Level N"}) {
            const std::string text = measure.Translate(key);
            const Extent e = measure.Of(text, 0.59f, 0.45f, 0.1f, 0x11);
            EXPECT_GE(e.left, 0.23f) << key << " = " << text;
            EXPECT_LE(e.right, 0.985f) << key << " = " << text;
        }
    }
}

}  // namespace
