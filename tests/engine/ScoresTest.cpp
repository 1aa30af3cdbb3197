// The high-score tables: the block in scores.ini, entering scores, typing names, drawing.
#include "engine/scores/CScores.h"

#include "framework/ini/IniFile.h"
#include "framework/platform/HeadlessPlatform.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Orvane::WindowMessage;
using TestSupport::ReadFile;
using TestSupport::ScopedCwd;
using TestSupport::ScopedTempDir;
using TestSupport::WriteFile;

// Builds a WM_KEYDOWN message carrying the key code in the third field; all other fields are zero.
WindowMessage Key(uint32_t key) { return {0, Orvane::WM_KEYDOWN, key, 0, 0, 0, 0}; }
// The char is widened through signed char, so a byte such as 0xFC arrives as 0xFFFFFFFC. The name
// tests still expect the original byte to be kept.
WindowMessage Char(char c) {
    return {0, Orvane::WM_CHAR, static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c))),
            0, 0, 0, 0};
}

// Sends each byte of the text as its own WM_CHAR message.
void Type(CScores& scores, const std::string& text) {
    for (char c : text) scores.HandleNameKey(Char(c));
}

// The "Data" value of scores.ini.
std::string DataValue(const std::string& ini) {
    // Returns the text after "Data=" up to the end of the line, or empty if there is no Data key.
    // For example, "Data=AB\r\n" gives length end - at - 5 = 2, which is "AB".
    const size_t at = ini.find("Data=");
    if (at == std::string::npos) return "";
    const size_t end = ini.find_first_of("\r\n", at);
    return ini.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
}

// Collects the scores of one table, top row first, for comparing whole tables.
std::vector<uint32_t> Scores(const CScores& s, int table) {
    std::vector<uint32_t> out;
    for (int row = 0; row < CScores::kRows; ++row) out.push_back(s.Entry(table, row).score);
    return out;
}

class ScoresTest : public ::testing::Test {
protected:
    // The platform is installed so that CScores reads its time from platform_, which DrawTable's
    // blinking cursor depends on. The destructor uninstalls it.
    ScoresTest() : cwd_(dir_.Path()) { Orvane::SetPlatform(&platform_); }
    ~ScoresTest() override { Orvane::SetPlatform(nullptr); }

    // Fills the current table with named scores, best first, and names each entry.
    void Fill(CScores& s, const std::vector<uint32_t>& scores) {
        for (uint32_t v : scores) {
            if (s.AddScore(v)) {
                Type(s, "p" + std::to_string(v));
                s.HandleNameKey(Key(13));
            }
        }
    }

    ScopedTempDir dir_;
    ScopedCwd cwd_;
    Orvane::HeadlessPlatform platform_;
};

TEST_F(ScoresTest, SavedBlockHasTheRecordLayoutAndReadsBackExactly) {
    CScores s;
    s.SelectTable(1);
    // Four distinct bytes make the byte order of the saved score visible.
    ASSERT_TRUE(s.AddScore(0x01020304));
    Type(s, "AB");
    s.HandleNameKey(Key(13));   // Enter saves

    const std::string data = DataValue(ReadFile(dir_ / "scores.ini"));
    // 10 tables × 10 rows × 36 bytes = 3600 bytes, written as 7200 hex digits, plus 2 digits of
    // checksum.
    ASSERT_EQ(data.size(), 7202u);
    // Table 1 starts at record 10: 32 name bytes, then the score in little-endian order.
    const std::string record = data.substr(10 * 36 * 2, 36 * 2);
    // "AB" is 4142, the other 30 name bytes are 60 zero digits, and the score follows as 04030201.
    EXPECT_EQ(record, "4142" + std::string(60, '0') + "04030201");
    EXPECT_NE(ReadFile(dir_ / "scores.ini").find("[HIGH SCORES]"), std::string::npos);

    CScores again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Entry(1, 0).Name(), "AB");
    EXPECT_EQ(again.Entry(1, 0).score, 0x01020304u);
    // Table 0 was never used, so it reads back as zero.
    EXPECT_EQ(again.Entry(0, 0).score, 0u);
}

TEST_F(ScoresTest, DamagedFileReadsAsEmptyTablesAndTheNextSaveRepairsIt) {
    CScores s;
    Fill(s, {900, 800});
    std::string ini = ReadFile(dir_ / "scores.ini");
    const std::string good = ini;

    struct Case { const char* what; std::string text; };
    std::string flipped = good;
    flipped[flipped.find("Data=") + 7] ^= 1;   // one hex digit changed by hand
    std::string shortened = good;
    // Removing two digits breaks the expected length of 7202.
    shortened.erase(shortened.find("Data=") + 5, 2);
    const std::vector<Case> cases = {
        {"checksum", flipped},
        {"length", shortened},
        {"garbage", "\x01\xff[HIGH SCORES\nData=zz\n"},
        {"empty", ""},
        {"over the size limit", good + std::string(Orvane::kIniMaxFileBytes, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFile(dir_ / "scores.ini", c.text));
        CScores damaged;
        Fill(damaged, {});
        // Each kind of damage makes Load return false and leaves every table zeroed with empty
        // names.
        EXPECT_FALSE(damaged.Load());
        for (int t = 0; t < CScores::kTables; ++t) {
            for (int r = 0; r < CScores::kRows; ++r) {
                EXPECT_EQ(damaged.Entry(t, r).score, 0u);
                EXPECT_EQ(damaged.Entry(t, r).Name(), "");
            }
        }
        // Saving over the damaged file writes a block that a new object can load again.
        EXPECT_TRUE(damaged.Save());
        CScores repaired;
        EXPECT_TRUE(repaired.Load());
    }
    // The oversized file was kept aside by the save that repaired it.
    EXPECT_TRUE(TestSupport::FileExists(dir_ / "scores.ini.too-large"));
    // A missing file reads the same way.
    std::remove((dir_ / "scores.ini").c_str());
    CScores missing;
    EXPECT_FALSE(missing.Load());
}

TEST_F(ScoresTest, ANameWithoutTerminatorInAHandMadeBlockIsReadSafely) {
    // A block with a valid checksum whose first name fills all 32 bytes.
    std::string hex;
    // sum adds up every byte put, and its low byte is appended as the checksum.
    unsigned sum = 0;
    auto put = [&](uint8_t b) {
        char two[3];
        std::snprintf(two, sizeof two, "%02X", b);
        hex += two;
        sum += b;
    };
    // Record 0 is 32 'x' bytes with no zero terminator, followed by the score 5 in little-endian
    // order. Every other byte is zero.
    for (int i = 0; i < 3600; ++i) put(i < 32 ? 'x' : (i == 32 ? 5 : 0));
    char check[3];
    // 32 × 0x78 + 5 = 3845, and 3845 & 0xFF = 0x05, so the checksum digits are "05".
    std::snprintf(check, sizeof check, "%02X", sum & 0xFF);
    ASSERT_TRUE(WriteFile(dir_ / "scores.ini", "[HIGH SCORES]\nData=" + hex + check + "\n"));

    CScores s;
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.Entry(0, 0).Name(), std::string(32, 'x'));
    // Entering a better score moves the long name down intact; typing stays within bounds.
    ASSERT_TRUE(s.AddScore(9));
    EXPECT_EQ(s.Entry(0, 1).Name(), std::string(32, 'x'));
    // Of the 40 characters typed, only 16 are taken.
    Type(s, std::string(40, 'y'));
    EXPECT_EQ(s.Entry(0, 0).Name(), std::string(16, 'y'));
    std::vector<std::string> drawn;
    // Each row draws three strings (rank, name, score), so drawn[4] is row 1's name. That row is
    // not being named, so no cursor is added.
    s.DrawTable(0.29f, 0.036f, 0.25f, 0.3f, 0.65f,
                [&](float, float, float, uint32_t, int, const std::string& t) { drawn.push_back(t); });
    EXPECT_EQ(drawn[4], std::string(32, 'x'));
}

TEST_F(ScoresTest, AddScoreGoesBelowEqualScoresAndDropsTheLastRow) {
    CScores s;
    Fill(s, {500, 400, 400, 100});
    // The new 400 goes below both existing 400s, at row 3, and pushes 100 down to row 4.
    EXPECT_TRUE(s.AddScore(400));
    EXPECT_EQ(s.EntryRow(), 3);
    EXPECT_TRUE(s.NameEntryOn());
    EXPECT_EQ(Scores(s, 0), (std::vector<uint32_t>{500, 400, 400, 400, 100, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.Entry(0, 4).Name(), "p100");
    // The new row starts with an empty name.
    EXPECT_EQ(s.Entry(0, 3).Name(), "");

    CScores full;
    Fill(full, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    const auto before = Scores(full, 0);
    EXPECT_FALSE(full.AddScore(10));   // equal to the last row: not better
    EXPECT_FALSE(full.AddScore(5));
    EXPECT_FALSE(full.NameEntryOn());
    EXPECT_EQ(Scores(full, 0), before);
    EXPECT_FALSE(full.AddScore(0));

    // 55 enters at row 5, 10 falls off the bottom, and row 9 now holds 20 ("p20").
    EXPECT_TRUE(full.AddScore(55));
    EXPECT_EQ(Scores(full, 0), (std::vector<uint32_t>{100, 90, 80, 70, 60, 55, 50, 40, 30, 20}));
    EXPECT_EQ(full.Entry(0, 9).Name(), "p20");

    CScores empty;
    EXPECT_FALSE(empty.AddScore(0));   // an empty table holds zeros: 0 never enters
    // 0xFFFFFFFF beats the zero in row 0, so the comparison is unsigned.
    EXPECT_TRUE(empty.AddScore(0xFFFFFFFFu));   // compared unsigned
    EXPECT_EQ(empty.EntryRow(), 0);
}

TEST_F(ScoresTest, SelectTableKeepsToTheTenTables) {
    CScores s;
    s.SelectTable(2);
    // Out-of-range values, including the smallest int, leave table 2 selected.
    for (int bad : {-1, 10, 1000, -2147483647 - 1}) {
        s.SelectTable(bad);
        EXPECT_EQ(s.CurrentTable(), 2);
    }
    ASSERT_TRUE(s.AddScore(42));
    EXPECT_EQ(s.Entry(2, 0).score, 42u);
    EXPECT_EQ(s.Entry(0, 0).score, 0u);
    s.SelectTable(9);
    EXPECT_EQ(s.CurrentTable(), 9);
}

TEST_F(ScoresTest, NamesWithGermanAndFrenchLettersAreTypedAndKept) {
    // Typed text arrives as Windows-1252 bytes: ü, é, œ and the apostrophe are one byte each.
    const std::string name = "J\xFCrgen Zo\xE9 \x9C\x92";
    CScores s;
    ASSERT_TRUE(s.AddScore(10));
    Type(s, name);
    // Enter saves the name, and reloading shows the same bytes come back.
    s.HandleNameKey(Key(13));
    CScores saved;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.Entry(0, 0).Name(), name);
}

TEST_F(ScoresTest, NameEntryTypesWithinSixteenCharacters) {
    CScores s;
    // With no entry running, a typed character is ignored.
    s.HandleNameKey(Char('a'));   // no entry running: nothing
    ASSERT_TRUE(s.AddScore(10));
    s.HandleNameKey(Key(8));      // backspace on an empty name
    // Enter on an empty name does not end the entry.
    s.HandleNameKey(Key(13));     // enter on an empty name: entry goes on
    EXPECT_TRUE(s.NameEntryOn());
    EXPECT_EQ(s.Entry(0, 0).Name(), "");

    // A tab sent as a character is accepted. Backspace and Enter work only as WM_KEYDOWN codes.
    Type(s, "Ann\tB\x0d\x08");    // tab is taken, 13 and 8 as characters are not
    EXPECT_EQ(s.Entry(0, 0).Name(), "Ann\tB");
    s.HandleNameKey(Key(8));
    EXPECT_EQ(s.Entry(0, 0).Name(), "Ann\t");
    // Four characters are already there, so only 12 of the 18 typed fit within 16.
    Type(s, "0123456789abcdefgh");
    EXPECT_EQ(s.Entry(0, 0).Name(), "Ann\t0123456789ab");   // 17th and later ignored
    s.HandleNameKey(Key('A'));    // other keys do nothing
    s.HandleNameKey({0, Orvane::WM_MOUSEMOVE, 0, 0, 0, 5, 5});
    EXPECT_EQ(s.Entry(0, 0).NameLength(), 16u);

    // Enter on a non-empty name ends the entry and saves it.
    s.HandleNameKey(Key(13));
    EXPECT_FALSE(s.NameEntryOn());
    CScores saved;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.Entry(0, 0).Name(), "Ann\t0123456789ab");
    Type(s, "x");                 // entry over: typing changes nothing
    EXPECT_EQ(s.Entry(0, 0).Name(), "Ann\t0123456789ab");
}

TEST_F(ScoresTest, EscapeRestoresTheSavedTableExactly) {
    CScores s;
    Fill(s, {500, 400, 300});
    s.SelectTable(1);
    Fill(s, {77});
    s.SelectTable(0);
    std::vector<std::string> names;
    for (int t = 0; t < 2; ++t)
        for (int r = 0; r < 10; ++r) names.push_back(s.Entry(t, r).Name());
    const auto scores0 = Scores(s, 0);
    const std::string fileBefore = ReadFile(dir_ / "scores.ini");

    // 450 enters table 0 at row 1. Escape then restores both tables' names and scores, and the
    // file is left unsaved.
    ASSERT_TRUE(s.AddScore(450));
    Type(s, "Zed");
    s.HandleNameKey(Key(27));

    EXPECT_FALSE(s.NameEntryOn());
    EXPECT_EQ(Scores(s, 0), scores0);
    std::vector<std::string> after;
    for (int t = 0; t < 2; ++t)
        for (int r = 0; r < 10; ++r) after.push_back(s.Entry(t, r).Name());
    EXPECT_EQ(after, names);
    EXPECT_EQ(ReadFile(dir_ / "scores.ini"), fileBefore);
}

TEST_F(ScoresTest, ClearZeroesAndSavesEveryTable) {
    CScores s;
    Fill(s, {10, 20});
    // Clear zeroes the tables and saves them, so a new object loads only zeros.
    s.Clear();
    CScores loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(Scores(loaded, 0), std::vector<uint32_t>(10, 0));
}

TEST_F(ScoresTest, DrawTableHighlightsTheEntryRowWithABlinkingCursor) {
    // Records the arguments of every DrawTable callback.
    struct Line { float x, y, h; uint32_t colour; int flags; std::string text; };
    CScores s;
    Fill(s, {300, 100});
    ASSERT_TRUE(s.AddScore(200));
    Type(s, "Al");

    // Sets the platform clock before drawing, so the cursor blink is deterministic.
    auto draw = [&](uint32_t ms) {
        platform_.SetTime(ms);
        std::vector<Line> lines;
        s.DrawTable(0.29f, 0.036f, 0.25f, 0.3f, 0.65f,
                    [&](float x, float y, float h, uint32_t c, int f, const std::string& t) {
                        lines.push_back({x, y, h, c, f, t});
                    });
        return lines;
    };
    // 10000 ms / 500 = 20, an even half-second, so the cursor is shown. 10500 and 10999 both give
    // 21, which is odd.
    const auto shown = draw(10000);   // 20 half-seconds: even, cursor shown
    // 10 rows × 3 strings = 30 lines.
    ASSERT_EQ(shown.size(), 30u);
    // The first row sits at 0.29 + 0.036 × 1.25 = 0.335. With a row step of 0.045, row 9 at index
    // 27 lands on 0.335 + 9 × 0.045 = 0.74.
    EXPECT_FLOAT_EQ(shown[0].y, 0.29f + 0.036f * 1.25f);
    EXPECT_NEAR(shown[27].y, 0.74f, 1e-5);
    // 200 enters below 300, so it is row 1 with rank "2". Its strings are indices 3 to 5.
    EXPECT_EQ(shown[3].text, "2");
    EXPECT_EQ(shown[4].text, "Al_");
    EXPECT_EQ(shown[5].text, "200");
    // The row being named is drawn in the entry colour; every other row is white.
    EXPECT_EQ(shown[4].colour, 0xFFFF5555u);
    EXPECT_EQ(shown[1].text, "p300");
    EXPECT_EQ(shown[1].colour, 0xFFFFFFFFu);
    for (const Line& l : shown) {
        EXPECT_EQ(l.flags, 0);
        EXPECT_FLOAT_EQ(l.h, 0.036f);
    }
    // The rank, name and score columns use the three x positions passed after the height.
    EXPECT_FLOAT_EQ(shown[0].x, 0.25f);
    EXPECT_FLOAT_EQ(shown[1].x, 0.3f);
    EXPECT_FLOAT_EQ(shown[2].x, 0.65f);

    EXPECT_EQ(draw(10500)[4].text, "Al ");   // odd half-second: blank
    EXPECT_EQ(draw(10999)[4].text, "Al ");
    s.HandleNameKey(Key(13));
    // After Enter, the row being named is no longer marked: no cursor, and white again.
    const auto named = draw(10000);
    EXPECT_EQ(named[4].text, "Al");
    EXPECT_EQ(named[4].colour, 0xFFFFFFFFu);
}

}  // namespace

TEST_F(ScoresTest, TheRowBeingNamedBelongsToItsTableAndIsNeverLost) {
    CScores s;
    s.SelectTable(1);
    // Table 1 gets a finished entry, "Pat".
    ASSERT_TRUE(s.AddScore(300));
    Type(s, "Pat");
    s.HandleNameKey(Key(13));
    s.SelectTable(0);
    ASSERT_TRUE(s.AddScore(200));
    // The entry now running is in table 0, row 0.
    Type(s, "Jo");
    // Another table shown meanwhile: the typing stays in the row of table 0.
    s.SelectTable(1);
    Type(s, "e");
    EXPECT_EQ(s.EntryTable(), 0);
    EXPECT_EQ(s.Entry(0, 0).Name(), "Joe");
    EXPECT_EQ(s.Entry(1, 0).Name(), "Pat");
    int highlighted = 0;
    // Table 1 is the one drawn, and it has no row being named, so nothing is highlighted.
    s.DrawTable(0.29f, 0.036f, 0.25f, 0.3f, 0.65f,
                [&](float, float, float, uint32_t colour, int, const std::string&) {
                    if (colour == CScores::kEntryColour) ++highlighted;
                });
    EXPECT_EQ(highlighted, 0);   // table 1 has no row being named

    // Finished with what was typed, and saved.
    s.FinishNameEntry();
    EXPECT_FALSE(s.NameEntryOn());
    CScores reread;
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.Entry(0, 0).Name(), "Joe");

    // An empty name takes the last one entered; with none before, the default name.
    s.SelectTable(2);
    // This score enters table 2 with an empty name, so finishing it takes "Joe", the last name
    // entered.
    ASSERT_TRUE(s.AddScore(100));
    s.FinishNameEntry();
    EXPECT_EQ(s.Entry(2, 0).Name(), "Joe");
    CScores fresh;
    // A new object with no earlier name uses kDefaultName.
    ASSERT_TRUE(fresh.AddScore(50));
    fresh.FinishNameEntry();
    EXPECT_EQ(fresh.Entry(0, 0).Name(), CScores::kDefaultName);

    // Clearing ends an entry; a later score starts one of its own.
    ASSERT_TRUE(s.AddScore(90));
    s.Clear();
    EXPECT_FALSE(s.NameEntryOn());
    Type(s, "zz");
    EXPECT_EQ(s.Entry(2, 0).Name(), "");
}
