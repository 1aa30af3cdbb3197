// The words that the pipeline paints into pictures, in every language of the game: the
// subtitle of the logo, the hint bubbles of the tutorial, the mode information panels and the
// labels of the game screen's frame. Each language's pictures go into its picture folder
// (the folder that language.ini's "English\" key names for that language).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace content {

struct InfoWords {
  std::string title;
  std::vector<std::string> lines;   // three lines
};

struct PictureWords {
  std::string folder;               // the language's picture folder: "English", "German" ...
  std::string logoSubtitle;
  std::vector<std::string> hintTake, hintPut, hintPose, hintPoseKeys;
  InfoWords classic, relax, transformer;
  std::array<std::string, 4> frameLabels;   // level, score, time, progress
};

// Every language, English first.
const std::vector<PictureWords>& AllPictureWords();
// The words of a picture folder; null when the pipeline has none for it.
const PictureWords* WordsOfFolder(const std::string& folder);

}  // namespace content
