#pragma once
// A text as the game writes it: an English pattern with numbered places ("Moves {0} · Par {1}")
// and the values that fill them. The pattern is the string table's key (strings.h), so a text
// is shown in the player's language with its numbers written the language's way; without
// values a phrase is a plain text, looked up whole.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Phrase;

// How a language writes numbers: the decimal mark, and the mark between groups of three digits
// in numbers of five digits or more ("" for none).
struct NumberStyle {
  std::string decimal = ".";
  std::string group;
};

// One value of a phrase: a whole number, a number with a fixed count of decimals, a text shown
// as it is (a name the player gave), a text of the table (a ball look's name), looked up too,
// or a phrase of its own (a reason with its numbers), shown in the same language.
struct PhraseArg {
  enum class Kind : uint8_t { Integer, Decimal, Literal, Term, Inner };
  Kind kind = Kind::Literal;
  int64_t integer = 0;
  double decimal = 0;
  int places = 0;
  std::string text;
  std::shared_ptr<const Phrase> inner;  // for Inner

  PhraseArg(int v) : kind(Kind::Integer), integer(v) {}      // NOLINT(google-explicit-constructor)
  PhraseArg(int64_t v) : kind(Kind::Integer), integer(v) {}  // NOLINT(google-explicit-constructor)
  static PhraseArg Number(double v, int places);
  static PhraseArg Literal(std::string text);
  static PhraseArg Term(std::string text);
  static PhraseArg Inner(Phrase phrase);

  bool operator==(const PhraseArg& o) const;

 private:
  PhraseArg() = default;
};

struct Phrase {
  std::string pattern;
  std::vector<PhraseArg> args;

  Phrase() = default;
  Phrase(std::string text) : pattern(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  Phrase(const char* text) : pattern(text) {}             // NOLINT(google-explicit-constructor)
  Phrase(std::string p, std::vector<PhraseArg> a) : pattern(std::move(p)), args(std::move(a)) {}

  bool operator==(const Phrase&) const = default;
};

// A number in `style`: 12345 is "12345" in English, "12.345" in German; 1.5 with one place is
// "1,5" in German.
std::string FormatNumber(const PhraseArg& number, const NumberStyle& style);

// Fills `pattern`'s places: "{0}", "{1}", ... by position, "{}" the next one; "{{" and "}}" are
// braces. Texts are put in as `term` gives them (the translation of a Term, a Literal as it is);
// an Inner phrase's pattern is taken as `term` gives it and filled the same way.
// A place without a value, or a brace left open, is an error: false with `error` set.
bool FillPattern(std::string_view pattern, const std::vector<PhraseArg>& args,
                 const NumberStyle& style, std::string (*term)(const std::string&),
                 std::string& out, std::string& error);

// The place numbers a pattern uses ("{}" counted in order), sorted, each once; for comparing a
// translation with its English pattern.
std::vector<int> PlacesOf(std::string_view pattern, std::string& error);

}  // namespace engine
