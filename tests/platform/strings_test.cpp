// The string tables: phrases and their numbers, the choice of a language from the system's
// tags, strings files read with their problems named, the shipped tables complete, and shown
// texts that follow a change of language.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/ui/strings.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"
#include "support/scoped_env.h"

namespace {

using engine::Phrase;
using engine::PhraseArg;
using engine::StringTable;

TEST(Phrases, NumbersAndPlacesFollowTheLanguage) {
  // The marks are the decimal one and then the grouping one. English is left at its defaults: a
  // point and no grouping.
  const engine::NumberStyle english, german{",", "."}, french{",", "\u00a0"};
  struct Case {
    const char* name;
    const char* pattern;
    std::vector<PhraseArg> args;
    engine::NumberStyle style;
    const char* out;
  };
  // In {{{0}}} the outer pairs stand for single braces around the value 5. In German, grouping
  // starts at five digits, so 1234 stays and 12345 becomes 12.345. The second argument of Number
  // is the count of decimals. A Literal goes in as it is, while the numbers of an Inner phrase are
  // written in the outer one's style.
  const Case cases[] = {
      {"places by number", "Moves {0} \u00b7 Par {1}", {9, 8}, english, "Moves 9 \u00b7 Par 8"},
      {"places in order", "{} of {}", {1, 2}, english, "1 of 2"},
      {"a translation turns the order", "{1} vor {0}", {1, 2}, german, "2 vor 1"},
      {"a place used twice", "Tube {1}, tube {1}", {1, 2}, english, "Tube 2, tube 2"},
      {"braces", "{{{0}}}", {5}, english, "{5}"},
      {"English keeps its digits whole", "{0}", {12345}, english, "12345"},
      {"German groups five digits", "{0}", {12345}, german, "12.345"},
      {"but not four", "{0}", {1234}, german, "1234"},
      {"French groups with a no-break space", "{0}", {1234567}, french, "1\u00a0234\u00a0567"},
      {"a negative number", "{0}", {-123456}, german, "-123.456"},
      {"a decimal in English", "{0} s", {PhraseArg::Number(1.5, 1)}, english, "1.5 s"},
      {"a decimal in German", "{0} s", {PhraseArg::Number(1.25, 2)}, german, "1,25 s"},
      {"a large decimal", "{0}", {PhraseArg::Number(-12345.5, 1)}, german, "-12.345,5"},
      {"a text as it is", "the {0} balls", {PhraseArg::Literal("Gem")}, german, "the Gem balls"},
      {"a phrase within, its numbers as the language writes them",
       "Not played: {0}.",
       {PhraseArg::Inner(Phrase("{1} of {0}", {12345, 2}))},
       german,
       "Not played: 2 of 12.345."},
  };
  for (const Case& c : cases) {
    std::string out, error;
    EXPECT_TRUE(engine::FillPattern(c.pattern, c.args, c.style, nullptr, out, error)) << c.name;
    EXPECT_EQ(out, c.out) << c.name;
  }
  // Filled with the two values 1 and 2, so {0} and {1} exist and {2} does not. Characters are
  // counted from 1: the brace in Moves {0 is the seventh.
  const std::pair<const char*, const char*> broken[] = {
      {"Moves {2}", "the place {2} has no value"},
      {"Moves {0", "a '{' left open at character 7"},
      {"Moves }", "a '}' without its '{' at character 7"},
      {"Moves {x}", "the place '{x}' is no number"},
  };
  for (const auto& [pattern, why] : broken) {
    std::string out, error;
    EXPECT_FALSE(engine::FillPattern(pattern, {1, 2}, english, nullptr, out, error)) << pattern;
    EXPECT_EQ(error, why) << pattern;
  }
}

TEST(Languages, TheSystemsTagsChooseATable) {
  const std::vector<std::string> codes{"en", "de", "fr", "es", "pt-BR", "it"};
  // Letter case, - or _, and what follows a . or @ make no difference. A region without its own
  // table takes another of the same language, so de_AT gives de and pt_PT gives pt-BR. An empty
  // result means no table, which C and POSIX also get.
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"},
      {"de_AT", "de"},
      {"fr-CA", "fr"},
      {"pt_BR.UTF-8", "pt-BR"},
      {"pt-br", "pt-BR"},
      {"pt_PT", "pt-BR"},
      {"it_IT@euro", "it"},
      {"es", "es"},
      {"C", ""},
      {"POSIX", ""},
      {"C.UTF-8", ""},
      {"zh_CN", ""},
      {"", ""},
  };
  for (const auto& [tag, code] : cases) EXPECT_EQ(StringTable::Match(tag, codes), code) << tag;
  EXPECT_EQ(StringTable::Choose({"zh_CN", "fr_FR"}, codes), "fr") << "the first one it has";
  EXPECT_EQ(StringTable::Choose({"C.UTF-8"}, codes), "en");
  EXPECT_EQ(StringTable::Choose({}, codes), "en");
}

TEST(Languages, TheDesktopReadsTheLocaleVariablesAsGettextDoes) {
  testsupport::ScopedEnv language("LANGUAGE", "pt_BR:fr");
  // An empty LC_ALL counts as not set, so LC_MESSAGES is used and LANG's de_DE does not appear.
  testsupport::ScopedEnv all("LC_ALL", "");
  testsupport::ScopedEnv messages("LC_MESSAGES", "it_IT.UTF-8");
  testsupport::ScopedEnv lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(engine::SystemLanguages(), (std::vector<std::string>{"pt_BR", "fr", "it_IT.UTF-8"}))
      << "LC_MESSAGES before LANG";
  // LC_ALL is set over the empty value above while LANGUAGE still holds pt_BR:fr, so the single
  // tag expected shows that the C locale overrules the list.
  testsupport::ScopedEnv untranslated("LC_ALL", "C.UTF-8");
  EXPECT_EQ(engine::SystemLanguages(), (std::vector<std::string>{"C.UTF-8"}))
      << "a C locale leaves LANGUAGE out, and it is English";
}

TEST(StringFiles, ProblemsNameTheFileAndPlace) {
  // The column in the first case counts bytes: the closing brace is the 31st character but the
  // 32nd byte, because the ü in Zurück takes two in UTF-8.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"strings": {"Undo": "Zurück",}})", "strings/xx.json:1:32: invalid JSON"},
      {R"({"strings": {"Undo": 3}})",
       "strings/xx.json: at strings.\"Undo\": expected a text, got 3"},
      {R"({"strings": {}, "colour": 1})",
       "strings/xx.json: 'colour' is no member of a strings file"},
      {R"({"language": {"name": "X", "decimal": 1}, "strings": {}})",
       "strings/xx.json: at language.decimal: expected a text, got 1"},
      {R"({"language": {}})", "strings/xx.json: no \"strings\" member"},
      {R"([1, 2])", "strings/xx.json: expected an object, got an array of 2"},
  };
  for (const auto& [json, message] : cases) {
    // ReadFile reports by adding to this list and not by throwing, so each case needs an empty
    // one.
    std::vector<std::string> errors;
    StringTable::ReadFile(json, "strings/xx.json", errors);
    ASSERT_EQ(errors.size(), 1u) << json;
    EXPECT_NE(errors[0].find(message), std::string::npos) << errors[0];
  }
  std::vector<std::string> errors;
  // One bad entry does not cost the file: Bad is dropped with its error, and the two good texts
  // and the language data stay.
  const StringTable::File f = StringTable::ReadFile(
      R"({"language": {"name": "Deutsch", "decimal": ",", "group": "."},
          "strings": {"Undo": "Zurück", "Bad": [], "Hint": "Tipp"}})",
      "strings/de.json", errors);
  EXPECT_EQ(errors.size(), 1u) << "the bad entry alone";
  EXPECT_EQ(f.name, "Deutsch");
  EXPECT_EQ(f.numbers.decimal, ",");
  EXPECT_EQ(f.entries.size(), 2u) << "the good entries are kept";
}

// The shipped tables: English maps every key to itself, every other language has exactly the
// English keys, each translated (not empty) with the same places.
TEST(StringTables, EveryLanguageHasEveryKeyWithItsPlaces) {
  const std::filesystem::path dir = engine::AssetsDir() / "strings";
  auto read = [&](const std::string& code) {
    std::ifstream in(dir / (code + ".json"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> errors;
    StringTable::File f = StringTable::ReadFile(text, "strings/" + code + ".json", errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    return f;
  };
  std::ifstream listIn(dir / "languages.json");
  const auto list = nlohmann::json::parse(listIn);
  ASSERT_GE(list.size(), 6u);
  EXPECT_EQ(list[0], "en");
  const StringTable::File english = read("en");
  // Guards the loops below, which would pass without checking a thing if the table came out empty.
  ASSERT_GT(english.entries.size(), 50u);
  std::set<std::string> keys;
  for (const auto& [key, value] : english.entries) {
    EXPECT_EQ(key, value) << "English shows its keys as they are";
    keys.insert(key);
  }
  for (const auto& code : list) {
    const StringTable::File f = read(code.get<std::string>());
    EXPECT_FALSE(f.name.empty()) << code << " names its language";
    std::set<std::string> seen;
    for (const auto& [key, value] : f.entries) {
      // seen is gathered for the second half of the check: the keys here must be English ones, and
      // the loop after this one looks for English keys that are absent. Together they make the two
      // sets equal.
      seen.insert(key);
      EXPECT_TRUE(keys.count(key)) << code << ": \"" << key << "\" is no English key";
      EXPECT_FALSE(value.empty()) << code << ": \"" << key << "\" is empty";
      std::string e1, e2;
      // A translation that drops or adds a place is found here. e1 is not looked at: English keys
      // equal their values, so a key that does not read shows up as e2 when the loop is at en.
      EXPECT_EQ(engine::PlacesOf(key, e1), engine::PlacesOf(value, e2))
          << code << ": \"" << value << "\" has other places than \"" << key << "\"";
      EXPECT_EQ(e2, "") << code << ": \"" << value << "\"";
    }
    for (const std::string& key : keys)
      EXPECT_TRUE(seen.count(key)) << code << " lacks \"" << key << "\"";
  }
}

// Whether a scene field holds texts the game shows: a Text's "text", every field named for
// its texts (..Text, ..Texts, ..Title, ..Errors, ..Verdicts, ..Names, ..Format), and a few named
// otherwise.
bool HoldsShownTexts(const std::string& field) {
  static const std::set<std::string> kNamed{
      "text",  "_toasts", "_headlines", "_placeholder", "_shareCopied", "_shareNoCode",
      "moved", "refused", "undone",     "won",          "wonBoard"};
  if (kNamed.count(field)) return true;
  std::string lower = field;
  // tolower is undefined for negative values other than EOF, and char may be signed, hence the
  // cast to unsigned char first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string_view end :
       {"text", "texts", "title", "errors", "verdicts", "names", "format"}) {
    // The field must be longer than the ending. This keeps the subtraction from wrapping below
    // zero, and it is why Text alone is refused while _shareTitle is taken; the bare text passes
    // through the list above.
    if (lower.size() > end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0)
      return true;
  }
  return false;
}

// Every text a scene or template shows (the texts of its Text components and the texts its
// screens pick from) is a key of the English table.
TEST(StringTables, EveryTextOfTheScenesIsAKey) {
  engine::Engine eng;
  for (const char* field : {"_checkingText", "_shareTitle", "_codeErrors", "_verdicts",
                            "_colourNames", "_streakFormat", "text", "_placeholder"})
    EXPECT_TRUE(HoldsShownTexts(field)) << field;
  for (const char* field : {"_holderTemplate", "name", "handler", "clip", "_ballLooks", "Text"})
    EXPECT_FALSE(HoldsShownTexts(field)) << field;
  std::set<std::string> missing;
  int texts = 0;
  // A std::function, because the lambda has to call itself by name. An object passes its keys down
  // as field names, and an array passes on the name it stands under, so the texts in a list
  // _toasts are checked as _toasts.
  std::function<void(const nlohmann::json&, const std::string&)> walk =
      [&](const nlohmann::json& j, const std::string& field) {
        if (j.is_object()) {
          for (const auto& [k, v] : j.items()) walk(v, k);
        } else if (j.is_array()) {
          for (const auto& v : j) walk(v, field);
        } else if (j.is_string() && HoldsShownTexts(field)) {
          const std::string t = j.get<std::string>();
          ++texts;
          // Called for its side effect: a text without a key is noted, and Missing() lists it
          // after the walk. The result is not needed.
          engine::Strings().Translate(t);
        }
      };
  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(engine::AssetsDir() / folder)) {
      if (e.path().extension() != ".json") continue;
      std::ifstream in(e.path());
      walk(nlohmann::json::parse(in), "");
    }
  }
  // Shows that the walk reached the scenes' texts; with none found, the check below would pass
  // emptily.
  EXPECT_GT(texts, 60);
  for (const std::string& t : engine::Strings().Missing())
    ADD_FAILURE() << "no key: \"" << t << "\"";
}

class ShownTextTest : public testsupport::EngineTest {};

// A text shows its translation, its numbers written the language's way, and follows a change
// of language at once; what the code reads stays English.
TEST_F(ShownTextTest, ATextFollowsTheLanguage) {
  engine::Object* o = eng.CreateObject("label");
  auto* plain = o->AddComponent<engine::Text>();
  plain->SetText("Undo");
  auto* moves = eng.CreateObject("moves")->AddComponent<engine::Text>();
  // Pattern and numbers are handed over apart, so the text can be filled anew in another
  // language's words and digits: 12345 shows as 12.345 in German.
  moves->SetText(Phrase("Moves {0} \u00b7 Par {1}", {12345, 8}));
  auto* digits = eng.CreateObject("level")->AddComponent<engine::Text>();
  digits->SetText("17");
  EXPECT_EQ(plain->Shown(), "Undo");
  EXPECT_EQ(moves->Shown(), "Moves 12345 \u00b7 Par 8");
  EXPECT_EQ(engine::Strings().SetLanguage("de_DE.UTF-8"), "de");
  EXPECT_EQ(engine::Strings().LanguageName(), "Deutsch");
  EXPECT_EQ(plain->Shown(), "Zurück");
  EXPECT_EQ(moves->Shown(), "Züge 12.345 \u00b7 Par 8");
  EXPECT_EQ(moves->GetText(), "Moves 12345 \u00b7 Par 8");
  EXPECT_EQ(engine::Strings().SetLanguage("fr"), "fr");
  EXPECT_EQ(plain->Shown(), "Annuler");
  EXPECT_EQ(moves->Shown(), "Coups 12\u00a0345 \u00b7 Par 8");
  plain->SetText("Hint");
  EXPECT_EQ(plain->Shown(), "Indice");
  EXPECT_EQ(digits->Shown(), "17");
  EXPECT_TRUE(engine::Strings().Missing().empty());
  auto* reason = eng.CreateObject("reason")->AddComponent<engine::Text>();
  reason->SetText(
      Phrase("This board is not one the game plays: {0}.",
             {PhraseArg::Inner(Phrase("the board has {0} holders, more than {1}", {15, 14}))}));
  EXPECT_EQ(reason->Shown(),
            "Le jeu ne peut pas jouer ce plateau : le plateau a 15 tubes, plus de 14.")
      << "a phrase within a phrase is translated too";
  EXPECT_EQ(reason->GetText(),
            "This board is not one the game plays: the board has 15 holders, more than 14.");
  plain->SetText("Not in any table");
  EXPECT_EQ(plain->Shown(), "Not in any table");
  EXPECT_EQ(engine::Strings().Missing(), std::set<std::string>{"Not in any table"});
  EXPECT_EQ(engine::Strings().SetLanguage("en"), "en");
  EXPECT_EQ(moves->Shown(), "Moves 12345 \u00b7 Par 8");
}

// A language without a table, or whose file is broken, is English with one error line naming
// why; a translation whose places do not read shows the English text.
TEST_F(ShownTextTest, ABrokenTableFallsBackToEnglish) {
  {
    engine::LogCapture log;
    EXPECT_EQ(engine::Strings().SetLanguage("xx"), "en");
    EXPECT_TRUE(log.Contains("language 'xx' has no strings; English is used"));
  }
  // Registered texts are read in place of the shipped files of the same path, so the list now has
  // two languages and de is the broken table below.
  eng.Scenes().RegisterText("strings/languages.json", R"(["en", "de"])");
  eng.Scenes().RegisterText("strings/de.json", R"({"strings": {"Undo": "Zurück",
      "Moves {0} · Par {1}": "Züge {0} · Par {2}"}})");
  auto* moves = eng.CreateObject("moves")->AddComponent<engine::Text>();
  moves->SetText(Phrase("Moves {0} \u00b7 Par {1}", {9, 8}));
  {
    engine::LogCapture log;
    EXPECT_EQ(engine::Strings().SetLanguage("de"), "de");
    // The phrase has two values, so {2} cannot be filled. This one text falls back to its English
    // pattern while the language stays de.
    EXPECT_EQ(moves->Shown(), "Moves 9 \u00b7 Par 8");
    EXPECT_TRUE(log.Contains("the place {2} has no value")) << "the broken translation is named";
  }
  // The same path is registered again and the same language set again; the new text has to be read
  // for the error to appear. Its one entry is bad and dropped, which leaves no texts, so the whole
  // language falls back.
  eng.Scenes().RegisterText("strings/de.json", R"({"strings": {"Undo": 1}})");
  engine::LogCapture log;
  EXPECT_EQ(engine::Strings().SetLanguage("de"), "en");
  EXPECT_TRUE(log.Contains("strings/de.json: at strings.\"Undo\": expected a text, got 1"));
  EXPECT_TRUE(log.Contains("strings/de.json gives no texts; English is used"));
}

}  // namespace
