// language.ini texts: the current language's section, from the folder or from the pack; the
// table of the game's languages and the desktop's locale that chooses one on a first start.
#include "engine/config/Config.h"
#include "engine/config/Languages.h"
#include "engine/log/Log.h"
#include "framework/pak/PakInterface.h"
#include "framework/pak/PakWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Each test runs in its own temporary folder, which is made the working folder and holds a
// language.ini with two sections. dir_ must stay declared before cwd_, because cwd_ is built from
// dir_.Path() and members are built in declaration order; they are destroyed in reverse, so cwd_
// goes before dir_.
class LanguageTest : public ::testing::Test {
protected:
    LanguageTest() : cwd_(dir_.Path()) {
        TestSupport::WriteFile(dir_ / "language.ini",
                               "[ENGLISH]\r\nNookvale=Nookvale\r\nEnglish\\=English\\\r\nFPS=FPS\r\nEmpty=\r\n"
                               "[FRENCH]\r\nFPS=IPS\r\nOnlyFrench=oui\r\n");
    }
    // The language name is process-wide, so it is reset here to keep one test's choice from
    // reaching the next.
    ~LanguageTest() override { SetLanguageName(""); }
    TestSupport::ScopedTempDir dir_;
    TestSupport::ScopedCwd cwd_;
};

TEST_F(LanguageTest, TextsComeFromTheCurrentLanguageOnly) {
    SetLanguageName("english");
    EXPECT_EQ(GetLanguageName(), "english");
    EXPECT_EQ(LangText("FPS"), "FPS");
    // A backslash just before '=' stays part of the key, and one at the line's end stays part of
    // the value.
    EXPECT_EQ(LangText("English\\"), "English\\");
    EXPECT_EQ(LangText("Absent"), "");       // never the key itself
    EXPECT_EQ(LangText("Empty"), "");
    EXPECT_EQ(LangText("OnlyFrench"), "");   // no fall-back to another language
    SetLanguageName("FRENCH");
    // Section and key are both matched without regard to case: FRENCH and fps find FPS=IPS.
    EXPECT_EQ(LangText("fps"), "IPS");
    SetLanguageName(std::string(300, 'X'));
    // A 300-character name is cut to its first 255 characters.
    EXPECT_EQ(GetLanguageName().size(), 255u);

    TestSupport::ScopedTempDir elsewhere;
    // After the working folder changes, the same key finds nothing, so language.ini is looked up
    // in the working folder current at the time of the call.
    TestSupport::ScopedCwd there(elsewhere.Path());
    EXPECT_EQ(LangText("fps"), "");   // no language.ini in this working folder
}

// With no language set, each lookup writes its own warning line, so two lookups leave two lines.
TEST_F(LanguageTest, AnEmptyLanguageLogsAWarningForEveryLookup) {
    SetLanguageName("");
    EXPECT_EQ(LangText("FPS"), "");
    EXPECT_EQ(LangText("Nookvale"), "");
    const std::string log = TestSupport::ReadFile(dir_ / "applog.htm");
    const std::string line = " : Warning: language not defined in 'config.ini'<BR>";
    EXPECT_NE(log.find(line), std::string::npos);
    // The second search starts one past the first hit, so it only succeeds if the line appears at
    // least twice.
    EXPECT_NE(log.find(line, log.find(line) + 1), std::string::npos);
    EXPECT_EQ(log.find("<FONT"), std::string::npos);   // not highlighted
}

// Two threads look up different keys 200 times each. Every lookup must return that thread's own
// text, never the other thread's.
TEST_F(LanguageTest, SeveralThreadsGetTheirOwnTexts) {
    SetLanguageName("ENGLISH");
    std::vector<int> right(2, 0);
    auto reader = [&](int id, const char* key, const char* text) {
        // Each thread adds the bool result only to its own element, so the two never write the
        // same int.
        for (int i = 0; i < 200; ++i) right[id] += LangText(key) == text;
    };
    std::thread a(reader, 0, "FPS", "FPS"), b(reader, 1, "Nookvale", "Nookvale");
    a.join();
    b.join();
    EXPECT_EQ(right, (std::vector<int>{200, 200}));
}

// The pack's language.ini holds FPS=packed, while the one in the folder holds FPS=FPS. Getting
// "packed" shows the packed file is read first.
TEST_F(LanguageTest, PackedLanguageFileComesFirst) {
    // Runs in a child process: packs stay registered in the process-wide file layer.
    EXPECT_EXIT(
        {
            std::vector<uint8_t> image;
            std::string error;
            const std::string text = "[ENGLISH]\nFPS=packed\n";
            Orvane::BuildPakImage({{"language.ini", {text.begin(), text.end()}, 0}}, image, error);
            TestSupport::WriteFile(dir_ / "main.pak", image);
            const bool added = Orvane::GetPak().AddPakFile("main.pak");
            SetLanguageName("ENGLISH");
            std::exit(added && LangText("FPS") == "packed" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

// Only the first of LC_ALL, LC_MESSAGES and LANG that is set and non-empty is used. Its whole
// language code before '_', '.' or '@' must match; anything else, including C and POSIX, gives
// ENGLISH.
TEST(GameLanguages, TheDesktopsLocaleChoosesTheFirstLanguage) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* section;
    };
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "GERMAN"},
        {nullptr, nullptr, "fr_FR.UTF-8", "FRENCH"},
        {nullptr, nullptr, "de_AT@euro", "GERMAN"},
        {nullptr, nullptr, "fr_CA", "FRENCH"},
        {nullptr, nullptr, "de", "GERMAN"},
        {nullptr, nullptr, "en_GB.UTF-8", "ENGLISH"},
        {nullptr, nullptr, "C.UTF-8", "ENGLISH"},
        {nullptr, nullptr, "POSIX", "ENGLISH"},
        {nullptr, nullptr, "it_IT.UTF-8", "ENGLISH"},
        {nullptr, nullptr, "dex_DE", "ENGLISH"},        // only the whole code counts
        {nullptr, nullptr, nullptr, "ENGLISH"},
        {"", "", "", "ENGLISH"},
        // LC_ALL wins over LC_MESSAGES, which wins over LANG; an empty one does not count.
        {"fr_FR.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", "FRENCH"},
        {nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "GERMAN"},
        {"", "", "fr_BE.UTF-8", "FRENCH"},
        // The first one set decides even when it names a language the game lacks.
        {"es_ES.UTF-8", nullptr, "de_DE.UTF-8", "ENGLISH"},
    };
    for (const Case& c : cases) {
        // Unset variables show as "-", so a failing case can be told apart from one with empty
        // strings.
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") + " " +
                     (c.lang ? c.lang : "-"));
        EXPECT_STREQ(LanguageOfLocale(c.lcAll, c.lcMessages, c.lang).section, c.section);
    }
}

// The order is ENGLISH, GERMAN, FRENCH. NextLanguage wraps from the last to the first, and an
// unknown name also gives ENGLISH.
TEST(GameLanguages, NamesAreFoundWithoutRegardToCaseAndTheOptionsStepThroughAll) {
    ASSERT_EQ(GameLanguages().size(), 3u);
    EXPECT_STREQ(DefaultLanguage().section, "ENGLISH");
    ASSERT_NE(FindLanguage("german"), nullptr);
    EXPECT_STREQ(FindLanguage("german")->section, "GERMAN");
    EXPECT_EQ(FindLanguage("KLINGON"), nullptr);
    EXPECT_EQ(FindLanguage(""), nullptr);
    EXPECT_STREQ(NextLanguage("ENGLISH").section, "GERMAN");
    EXPECT_STREQ(NextLanguage("german").section, "FRENCH");
    EXPECT_STREQ(NextLanguage("FRENCH").section, "ENGLISH");
    EXPECT_STREQ(NextLanguage("KLINGON").section, "ENGLISH");
}
