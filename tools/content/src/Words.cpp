// The pipeline's picture words in English, German and French (UTF-8; the pictures are
// painted through cairo, so any character works here, unlike in language.ini).
#include "Words.h"

namespace content {

namespace {

const std::vector<PictureWords> kWords = {
    {"English",
     "a puzzle of animal friends",
     {"Take this", "animal!"},
     {"Put it", "here!"},
     {"Right-click", "to change", "its pose"},
     {"Press T or X", "to change", "its pose"},
     {"Classic", {"Fill every cell before", "the clock runs out.", "Lines speed up as they go!"}},
     {"Relax", {"No clock, no hurry:", "fill the lines", "at your own pace."}},
     {"Transformer", {"Cells ask for a pose.", "Right-click the animal", "in your hand to turn it."}},
     {"LEVEL", "SCORE", "TIME", "PROGRESS"}},
    {"German",
     "ein Rätselspaß mit Tierfreunden",
     {"Nimm dieses", "Tier!"},
     {"Leg es", "hierhin!"},
     {"Rechtsklick", "ändert", "die Haltung"},
     {"T oder X", "ändert", "die Haltung"},
     {"Klassisch", {"Fülle jedes Feld,", "bevor die Zeit abläuft.", "Die Reihen werden schneller!"}},
     {"Entspannt", {"Keine Uhr, keine Eile:", "Fülle die Reihen", "in deinem Tempo."}},
     {"Verwandlung", {"Jedes Feld verlangt eine Haltung.", "Ein Rechtsklick dreht", "das Tier in deiner Hand."}},
     {"LEVEL", "PUNKTE", "ZEIT", "FORTSCHRITT"}},
    {"French",
     "le casse-tête des amis animaux",
     {"Prenez cet", "animal\u00A0!"},
     {"Posez-le", "ici\u00A0!"},
     {"Clic droit", "pour changer", "de pose"},
     {"T ou X", "pour changer", "de pose"},
     {"Classique", {"Remplissez chaque case", "avant la fin du temps.", "Les lignes accélèrent\u00A0!"}},
     {"Détente", {"Ni horloge ni hâte\u00A0:", "remplissez les lignes", "à votre rythme."}},
     {"Pirouette", {"Chaque case demande une pose.", "Un clic droit fait tourner", "l’animal en main."}},
     {"NIVEAU", "SCORE", "TEMPS", "PROGRESSION"}},
};

}  // namespace

// Returns a reference to the static table itself, so callers see the same order, with English
// first, for as long as the program runs.
const std::vector<PictureWords>& AllPictureWords() { return kWords; }

// Walks the table in order and compares whole strings, so the match is case-sensitive: "German"
// finds an entry, "german" does not. The returned pointer points into the static table.
const PictureWords* WordsOfFolder(const std::string& folder) {
  for (const PictureWords& words : kWords) {
    if (words.folder == folder) return &words;
  }
  // No folder in the table is empty, so an empty name also ends up here.
  return nullptr;
}

}  // namespace content
