// Builds the game's language.ini from the hand-written texts (data/language-base.ini, UTF-8)
// and the font table of each language (gen_font): the table goes right after the header of
// its language's section, and the whole file is written in the game's text encoding,
// Windows-1252 (ASCII stays as it is, so the English texts keep their bytes). A character
// that Windows-1252 cannot hold stops the build with its line.
//   gen_language <base ini> <language.ini out> <SECTION>=<font table> ...
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Canvas.h"
#include "framework/core/TextEncoding.h"

namespace {

std::string ReadAll(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The name of a section header line ("[ GERMAN ] ; comment" gives "GERMAN"); "" for other lines.
std::string SectionOf(const std::string& line) {
  const size_t open = line.find_first_not_of(" \t");
  if (open == std::string::npos || line[open] != '[') return "";
  const size_t close = line.find(']', open);
  if (close == std::string::npos) return "";
  const std::string name = line.substr(open + 1, close - open - 1);
  const size_t a = name.find_first_not_of(" \t"), b = name.find_last_not_of(" \t");
  return a == std::string::npos ? "" : Upper(name.substr(a, b - a + 1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: gen_language <base ini> <language.ini out> <SECTION>=<font table> ...\n");
    return 2;
  }
  bool ok = false;
  const std::string base = ReadAll(argv[1], ok);
  if (!ok) {
    std::fprintf(stderr, "gen_language: cannot read %s\n", argv[1]);
    return 1;
  }
  std::map<std::string, std::string> tables;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "gen_language: '%s' is not SECTION=table\n", argv[i]);
      return 2;
    }
    tables[Upper(arg.substr(0, eq))] = ReadAll(arg.substr(eq + 1), ok);
    if (!ok) {
      std::fprintf(stderr, "gen_language: cannot read %s\n", arg.substr(eq + 1).c_str());
      return 1;
    }
  }

  std::string out;
  std::istringstream lines(base);
  std::string line;
  int number = 0, failures = 0;
  while (std::getline(lines, line)) {
    ++number;
    int dropped = 0;
    const std::string encoded = Orvane::Utf8ToCp1252(line, &dropped);
    if (dropped > 0) {
      std::fprintf(stderr, "%s:%d: %d character(s) not in Windows-1252 (or not UTF-8): %s\n", argv[1], number,
                   dropped, line.c_str());
      ++failures;
    }
    out += encoded + "\n";
    const auto table = tables.find(SectionOf(line));
    if (table != tables.end()) {
      out += table->second;
      tables.erase(table);
    }
  }
  for (const auto& [section, table] : tables) {
    std::fprintf(stderr, "gen_language: %s has no section [%s]\n", argv[1], section.c_str());
    ++failures;
  }
  if (failures > 0) return 1;
  content::MakeParentDirs(argv[2]);
  const std::string temporary = std::string(argv[2]) + ".tmp";
  std::ofstream(temporary, std::ios::binary) << out;
  return std::rename(temporary.c_str(), argv[2]) == 0 ? 0 : 1;
}
