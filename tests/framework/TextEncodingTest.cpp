// The game's text encoding, Windows-1252: every byte's character and back, the letters of
// German and French, and UTF-8 that is damaged or holds what the code page lacks.
#include "framework/core/TextEncoding.h"

#include <gtest/gtest.h>

using namespace Orvane;

TEST(TextEncoding, EveryDefinedByteRoundTripsAndTheFiveUndefinedOnesAreNot) {
    int undefined = 0;
    for (int b = 1; b < 256; ++b) {
        const uint32_t cp = Cp1252ToUnicode(static_cast<uint8_t>(b));
        if (cp == 0) {
            ++undefined;
            continue;
        }
        EXPECT_EQ(UnicodeToCp1252(cp), b) << b;
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
    }
    EXPECT_EQ(undefined, 5);   // 0x81, 0x8D, 0x8F, 0x90, 0x9D
}

TEST(TextEncoding, GermanAndFrenchLettersAndMarksHaveTheirBytes) {
    // ä ß é ç œ Œ Ÿ ’ « » „ “ … – €
    EXPECT_EQ(Utf8ToCp1252("\xC3\xA4\xC3\x9F\xC3\xA9\xC3\xA7\xC5\x93\xC5\x92\xC5\xB8\xE2\x80\x99\xC2\xAB\xC2\xBB"
                           "\xE2\x80\x9E\xE2\x80\x9C\xE2\x80\xA6\xE2\x80\x93\xE2\x82\xAC"),
              "\xE4\xDF\xE9\xE7\x9C\x8C\x9F\x92\xAB\xBB\x84\x93\x85\x96\x80");
    EXPECT_EQ(Cp1252ToUtf8("Gr\xFC\xDF" "e \x9C" "uf"), "Gr\xC3\xBC\xC3\x9F" "e \xC5\x93uf");
    EXPECT_EQ(Utf8ToCp1252("plain ASCII stays"), "plain ASCII stays");
}

TEST(TextEncoding, DamagedUtf8AndForeignCharactersAreDroppedAndCounted) {
    struct Case {
        const char* utf8;
        const char* bytes;
        int dropped;
    };
    const Case cases[] = {
        {"a\xD0\x96z", "az", 1},              // a Cyrillic letter the code page lacks
        {"a\xF0\x9F\x90\xA7z", "az", 1},      // a four-byte character (a penguin)
        {"a\x80z", "az", 1},                  // a stray continuation byte
        {"a\xC3", "a", 1},                    // cut off in the middle of a character
        {"a\xC3z", "az", 1},                  // a lead byte without its continuation
        {"\xC0\xA9", "", 1},                  // an overlong form of a plain character
        {"\xED\xA0\x80!", "!", 1},            // a surrogate
        {"\xC2\x81", "", 1},                  // U+0081, which the code page leaves undefined
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        int dropped = -1;
        EXPECT_EQ(Utf8ToCp1252(c.utf8, &dropped), c.bytes);
        EXPECT_EQ(dropped, c.dropped);
    }
}
