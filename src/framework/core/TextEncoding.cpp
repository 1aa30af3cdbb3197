// Windows-1252 to and from Unicode, and a forgiving UTF-8 decoder.
#include "framework/core/TextEncoding.h"

#include <array>

namespace Orvane {

namespace {

// 0x80..0x9F: the code page's own characters (0 where it defines none).
constexpr std::array<uint16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The next code point of a UTF-8 text, advancing at; false for a malformed sequence (at then
// stands after the bytes it used).
bool NextCodePoint(std::string_view text, size_t& at, uint32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    int extra = 0;
    uint32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F;
        extra = 1;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F;
        extra = 2;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07;
        extra = 3;
        min = 0x10000;
    } else {
        return false;   // a stray continuation byte or an invalid lead
    }
    for (int i = 0; i < extra; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    return cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

void AppendUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

uint32_t Cp1252ToUnicode(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

int UnicodeToCp1252(uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<int>(codePoint);
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == codePoint) return static_cast<int>(0x80 + i);
    }
    return -1;
}

std::string Utf8ToCp1252(std::string_view utf8, int* dropped) {
    std::string out;
    int lost = 0;
    for (size_t at = 0; at < utf8.size();) {
        uint32_t cp = 0;
        const int byte = NextCodePoint(utf8, at, cp) ? UnicodeToCp1252(cp) : -1;
        if (byte < 0) {
            ++lost;
            continue;
        }
        out += static_cast<char>(byte);
    }
    if (dropped) *dropped = lost;
    return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    for (char c : text) {
        const uint32_t cp = Cp1252ToUnicode(static_cast<uint8_t>(c));
        if (cp != 0) AppendUtf8(cp, out);
    }
    return out;
}

}  // namespace Orvane
