#pragma once
// The game's texts in the player's language. Every text the game shows is written in English
// (scene files, code) and that English text is the key: `strings/en.json` lists every key,
// `strings/<code>.json` gives each key's translation, and `strings/languages.json` lists the
// codes in the order the settings cycle through them. A text without a translation is shown in
// English; a text with letters that is no key at all is remembered (`Missing`), so a test that
// opens every screen names it.
//
// A strings file:  {"language": {"name": "Deutsch", "decimal": ",", "group": "."},
//                   "strings": {"Undo": "Zurück", "Level {0}": "Level {0}", ...}}
// A file that cannot be read, or a bad entry, is one error line naming the file and place; the
// game goes on with what could be read (English where nothing could).
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/phrase.h"

namespace engine {

struct LanguageInfo {
  std::string code;  // "de", "pt-BR"
  std::string name;  // in the language itself: "Deutsch"
};

class StringTable {
 public:
  static constexpr const char* kEnglish = "en";

  // The languages the assets hold (strings/languages.json; English alone when it cannot be read).
  const std::vector<LanguageInfo>& Languages();
  // Shows texts in `code`'s language from now on; an unknown code, or one whose file cannot be
  // read, is English (one error line). Gives the code in use.
  std::string SetLanguage(std::string_view code);
  const std::string& Language() const { return language_; }
  // The name of the language in use in itself ("Deutsch").
  std::string LanguageName();
  // Counts every change of language, for those who keep a shown text.
  uint64_t Generation() const { return generation_; }

  // `text` in the language in use (itself when it is no key or has no translation).
  std::string Translate(const std::string& text);
  // A phrase in the language in use, and in English (the key's own words, English numbers).
  std::string Show(const Phrase& p);
  std::string English(const Phrase& p);
  const NumberStyle& Numbers() const { return numbers_; }

  // Texts with letters that were shown but are no key of strings/en.json, each once.
  const std::set<std::string>& Missing() const { return missing_; }
  void ForgetMissing() { missing_.clear(); }

  // Reading a strings file: its entries, its language's name and number style. Problems are
  // added to `errors`, each naming the file and place.
  struct File {
    std::string name;
    NumberStyle numbers;
    std::vector<std::pair<std::string, std::string>> entries;  // in file order
  };
  static File ReadFile(std::string_view json, const std::string& path,
                       std::vector<std::string>& errors);
  // Whether a language tag from the system ("de_DE.UTF-8", "pt-BR", "fr") names one of
  // `codes`: the code it matches, else "". An exact match (case and "_" or "-" aside) wins over
  // a match of the language alone ("pt_PT" takes "pt-BR", "de-AT" takes "de").
  static std::string Match(std::string_view tag, const std::vector<std::string>& codes);
  // The first of `tags` that matches, else English.
  static std::string Choose(const std::vector<std::string>& tags,
                            const std::vector<std::string>& codes);

 private:
  void LoadKeys();
  bool Known(const std::string& text);

  bool keysLoaded_ = false;
  bool languagesLoaded_ = false;
  std::vector<LanguageInfo> languages_;
  std::unordered_map<std::string, bool> keys_;  // the English keys
  std::unordered_map<std::string, std::string> table_;
  std::string language_ = kEnglish;
  std::string languageName_ = "English";
  NumberStyle numbers_;
  uint64_t generation_ = 0;
  std::set<std::string> missing_;
};

// The current game run's table (each engine has its own).
StringTable& Strings();

// The languages the system asks for, most wanted first: on the desktop, as gettext reads them,
// LANGUAGE (a list separated by ':'; not read when the locale is "C" or "POSIX") and then the
// locale of messages (the first of LC_ALL, LC_MESSAGES and LANG that is set); in the browser
// navigator.languages.
std::vector<std::string> SystemLanguages();

}  // namespace engine
