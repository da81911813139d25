/*
 * Reads the JSON strings files through the asset cache, settles on a language and turns English
 * texts into shown ones. SetLanguage replaces the translation table, number style and name
 * together and raises the generation counter when something changed. Translate and Show then look
 * texts up in that table, once LoadKeys has read the English keys that decide whether a text is a
 * key at all. Match and Choose work on codes alone and leave the table untouched; SystemLanguages
 * gives tags in the form they take.
 */
#include "platform/ui/strings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/base/log.h"
#include "platform/base/services.h"
#include "platform/engine/fields.h"
#include "platform/world/asset_cache.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_platform.h"
#endif

namespace engine {
namespace {

constexpr const char* kLanguagesFile = "strings/languages.json";

std::string FileOf(std::string_view code) {
  return "strings/" + std::string(code) + ".json";
}

// Brings tags and codes to one form, so "pt_BR" and "pt-br" compare equal. The cast to unsigned
// char is needed because tolower is undefined for negative char values, which bytes of UTF-8 can
// be.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// In the default "C" locale isalpha knows ASCII letters only, so "12:30" has none, and neither has
// a text made up wholly of non-ASCII characters.
bool HasLetter(std::string_view s) {
  for (const char c : s) {
    if (std::isalpha(static_cast<unsigned char>(c)) != 0) return true;
  }
  return false;
}

std::string Identity(const std::string& s) {
  return s;
}

// A plain function without captures, so it reaches the table through Strings(), the current run's,
// and not through the table whose Show passed it.
std::string TranslateTerm(const std::string& s) {
  return Strings().Translate(s);
}

}  // namespace

// Bad syntax, a root that is no object and a missing or wrong "strings" member end the reading
// early; the result then holds what was filled so far, perhaps a name and number style without
// entries. A single bad member is reported and skipped.
StringTable::File StringTable::ReadFile(std::string_view json, const std::string& path,
                                        std::vector<std::string>& errors) {
  File f;
  Json j;
  try {
    j = ParseJson(json, path);
  } catch (const DataError& e) {
    errors.emplace_back(e.what());
    return f;
  }
  if (!j.is_object()) {
    errors.push_back(path + ": expected an object, got " + Describe(j));
    return f;
  }
  for (const auto& [member, _] : j.items()) {
    if (member != "language" && member != "strings")
      errors.push_back(path + ": '" + Excerpt(member) + "' is no member of a strings file");
  }
  if (auto lang = j.find("language"); lang != j.end()) {
    if (!lang->is_object()) {
      errors.push_back(path + ": at language: expected an object, got " + Describe(*lang));
    } else {
      for (const auto& [member, value] : lang->items()) {
        // The member's name selects the field to write, so the type check and the store are
        // written once; null marks an unknown member. A field the file does not give keeps its
        // default.
        std::string* into = member == "name"      ? &f.name
                            : member == "decimal" ? &f.numbers.decimal
                            : member == "group"   ? &f.numbers.group
                                                  : nullptr;
        if (into == nullptr) {
          errors.push_back(path + ": at language: '" + Excerpt(member) + "' is no member");
        } else if (!value.is_string()) {
          std::string e = path + ": at language.";
          e += member;
          e += ": expected a text, got " + Describe(value);
          errors.push_back(std::move(e));
        } else {
          *into = value.get<std::string>();
        }
      }
    }
  }
  auto strings = j.find("strings");
  if (strings == j.end()) {
    errors.push_back(path + ": no \"strings\" member");
    return f;
  }
  if (!strings->is_object()) {
    errors.push_back(path + ": at strings: expected an object, got " + Describe(*strings));
    return f;
  }
  for (const auto& [key, value] : strings->items()) {
    if (!value.is_string()) {
      errors.push_back(path + ": at strings.\"" + Excerpt(key) + "\": expected a text, got " +
                       Describe(value));
      continue;
    }
    f.entries.emplace_back(key, value.get<std::string>());
  }
  return f;
}

const std::vector<LanguageInfo>& StringTable::Languages() {
  if (languagesLoaded_) return languages_;
  // Set before the reading, so a failure is logged once and later calls return the same list
  // without trying again.
  languagesLoaded_ = true;
  // English goes in first, so the list is never empty, whatever fails below.
  languages_ = {{kEnglish, "English"}};
  Json j;
  try {
    j = ParseJson(ReadAssetBytes(kLanguagesFile), kLanguagesFile);
  } catch (const std::exception& e) {
    LogError(std::string(e.what()) + "; the game is in English only");
    return languages_;
  }
  if (!j.is_array()) {
    LogError(std::string(kLanguagesFile) + ": expected an array of language codes, got " +
             Describe(j) + "; the game is in English only");
    return languages_;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_string() || j[i].get<std::string>().empty()) {
      LogError(std::string(kLanguagesFile) + ": at [" + std::to_string(i) +
               "]: expected a language code, got " + Describe(j[i]));
      continue;
    }
    const std::string code = j[i].get<std::string>();
    if (code == kEnglish) continue;
    // The code stands in when the file gives no name. Problems inside the file are collected but
    // not logged here, and the language stays listed; SetLanguage reads the file again and logs
    // them. Only an exception, as from a failed read, leaves the language out.
    std::string name = code;
    try {
      std::vector<std::string> errors;
      const File f = ReadFile(ReadAssetBytes(FileOf(code)), FileOf(code), errors);
      if (!f.name.empty()) name = f.name;
    } catch (const std::exception& e) {
      LogError(std::string(e.what()) + " (listed in " + kLanguagesFile + ")");
      continue;
    }
    languages_.push_back({code, name});
  }
  return languages_;
}

void StringTable::LoadKeys() {
  if (keysLoaded_) return;
  keysLoaded_ = true;
  const std::string path = FileOf(kEnglish);
  std::vector<std::string> errors;
  try {
    const File f = ReadFile(ReadAssetBytes(path), path, errors);
    // The values are not kept, since a key is its own English text. If nothing can be read, keys_
    // stays empty and Translate records each text with letters as missing and returns it
    // unchanged.
    for (const auto& [key, _] : f.entries) keys_.emplace(key, true);
  } catch (const std::exception& e) {
    errors.emplace_back(e.what());
  }
  for (const std::string& e : errors) LogError(e);
}

bool StringTable::Known(const std::string& text) {
  LoadKeys();
  return keys_.count(text) != 0;
}

std::string StringTable::SetLanguage(std::string_view code) {
  std::string use(code);
  std::vector<std::string> codes;
  for (const LanguageInfo& l : Languages()) codes.push_back(l.code);
  // A listed code is taken as it is; otherwise Match looks for a near one, so "de-AT" becomes "de"
  // when that is listed.
  if (std::find(codes.begin(), codes.end(), use) == codes.end()) {
    const std::string matched = Match(code, codes);
    if (matched.empty())
      LogError("language '" + Excerpt(code) + "' has no strings; English is used");
    use = matched.empty() ? kEnglish : matched;
  }
  std::unordered_map<std::string, std::string> table;
  NumberStyle numbers;
  std::string name = "English";
  if (use != kEnglish) {
    const std::string path = FileOf(use);
    std::vector<std::string> errors;
    try {
      File f = ReadFile(ReadAssetBytes(path), path, errors);
      for (auto& [key, value] : f.entries) table.emplace(key, std::move(value));
      numbers = f.numbers;
      if (!f.name.empty()) name = f.name;
    } catch (const std::exception& e) {
      errors.emplace_back(e.what());
    }
    for (const std::string& e : errors) LogError(e);
    // A file without entries falls back to English as a whole, or English words would go with
    // another language's number style and name.
    if (table.empty()) {
      LogError(path + " gives no texts; English is used");
      use = kEnglish;
      numbers = {};
      name = "English";
    }
  }
  // The comparison must come before the members are replaced and table is moved from. Setting the
  // same language with the same texts leaves the counter alone, so what Text::Shown has cached
  // stays valid.
  if (use != language_ || table != table_) ++generation_;
  table_ = std::move(table);
  numbers_ = numbers;
  language_ = use;
  languageName_ = name;
#ifdef __EMSCRIPTEN__
  // Translate uses the members assigned above, so this has to follow them. The first call's result
  // is translated and handed back in the second.
  const std::string label = Translate(web::SetPageLanguage(language_));
  web::SetPageLanguage(language_, &label);
#endif
  return language_;
}

std::string StringTable::LanguageName() {
  return languageName_;
}

std::string StringTable::Translate(const std::string& text) {
  if (!HasLetter(text)) return text;
  // Checked before the empty table, so that a text that is no key is recorded even while English
  // is in use.
  if (!Known(text)) {
    missing_.insert(text);
    return text;
  }
  if (table_.empty()) return text;
  auto it = table_.find(text);
  return it == table_.end() ? text : it->second;
}

std::string StringTable::Show(const Phrase& p) {
  if (p.args.empty()) return Translate(p.pattern);
  // The pattern is looked up unfilled, because the key is "Level {0}" and not "Level 7". If the
  // translation cannot be filled, the phrase is shown in English.
  const std::string pattern = Translate(p.pattern);
  std::string out, error;
  if (FillPattern(pattern, p.args, numbers_, &TranslateTerm, out, error)) return out;
  LogError("the text '" + Excerpt(pattern) + "' in " + language_ + ": " + error);
  return English(p);
}

std::string StringTable::English(const Phrase& p) {
  if (p.args.empty()) return p.pattern;
  std::string out, error;
  // Uses a default NumberStyle instead of numbers_, so the result does not depend on the language
  // in use. A pattern that cannot be filled comes back with its placeholders.
  if (!FillPattern(p.pattern, p.args, NumberStyle{}, &Identity, out, error)) {
    LogError("the text '" + Excerpt(p.pattern) + "': " + error);
    return p.pattern;
  }
  return out;
}

std::string StringTable::Match(std::string_view tag, const std::vector<std::string>& codes) {
  // Cuts off encoding and modifier: "de_DE.UTF-8" becomes "de_DE", then "de-de" by Lower. With
  // neither present, npos keeps the whole tag.
  std::string t(tag.substr(0, tag.find_first_of(".@")));
  t = Lower(t);
  if (t.empty() || t == "c" || t == "posix") return {};
  for (const std::string& c : codes) {
    if (Lower(c) == t) return c;
  }
  // Second pass, on the language alone: "de-at" is cut to "de" and takes the first code whose own
  // part before '-' is "de", so the order of codes decides among several.
  const std::string lang = t.substr(0, t.find('-'));
  for (const std::string& c : codes) {
    const std::string lc = Lower(c);
    if (lc.substr(0, lc.find('-')) == lang) return c;
  }
  return {};
}

std::string StringTable::Choose(const std::vector<std::string>& tags,
                                const std::vector<std::string>& codes) {
  // Each tag is tried in full, language-only match included, before the next one. Tags "pt-PT",
  // "de" with codes "de", "pt-BR" give "pt-BR".
  for (const std::string& t : tags) {
    if (std::string m = Match(t, codes); !m.empty()) return m;
  }
  return kEnglish;
}

StringTable& Strings() {
  return CurrentServices().Get<StringTable>();
}

std::vector<std::string> SystemLanguages() {
#ifdef __EMSCRIPTEN__
  return web::BrowserLanguages();
#else
  std::vector<std::string> out;
  auto add = [&](std::string_view v) {
    if (!v.empty()) out.emplace_back(v);
  };
  // As gettext: the list in LANGUAGE counts unless the locale itself is "C" or "POSIX".
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* v = std::getenv(name); v != nullptr && *v != '\0') {
      locale = v;
      break;
    }
  }
  // Without the encoding, "C.UTF-8" counts as "C" too.
  const std::string plain = locale.substr(0, locale.find('.'));
  const bool untranslated = plain == "C" || plain == "POSIX";
  if (const char* list = std::getenv("LANGUAGE"); list != nullptr && !untranslated) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      add(rest.substr(0, colon));
      // The last item has no colon. Without this break, colon + 1 would wrap to 0, nothing would
      // be removed and the loop would not end.
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  // May add "C" or repeat an entry of the list; Match turns "C" down, and a repeat changes nothing
  // in Choose.
  add(locale);
  return out;
#endif
}

}  // namespace engine
