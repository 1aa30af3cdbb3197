// The game's one-byte text encoding: Windows-1252. language.ini, the menus' texts, the symbol
// font's character list, typed characters and the names of the score table are all bytes of
// this code page; it is ASCII below 0x80, Latin-1 from 0xA0, and between them holds the
// typographic characters Latin-1 lacks (the apostrophe U+2019 at 0x92, œ at 0x9C, Œ at 0x8C,
// the quotation marks, the dashes, the ellipsis). This file converts to and from Unicode for the
// places that meet UTF-8 (text typed on the desktop, the content pipeline's sources).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Orvane {

// The Unicode code point of a byte; 0 for the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D).
uint32_t Cp1252ToUnicode(uint8_t byte);
// The byte of a code point; -1 when the code page has none.
int UnicodeToCp1252(uint32_t codePoint);

// Decodes UTF-8 and keeps what the code page holds. Malformed sequences and characters the
// code page lacks are dropped; *dropped (when given) counts them.
std::string Utf8ToCp1252(std::string_view utf8, int* dropped = nullptr);
std::string Cp1252ToUtf8(std::string_view text);

}  // namespace Orvane
