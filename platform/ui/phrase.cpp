/*
 * Fills the numbered places of a text pattern with values and writes numbers in a given style.
 * WalkPattern is the one parser of the brace syntax: it hands plain text and place numbers to two
 * callbacks, so FillPattern and PlacesOf read a pattern alike. FillPattern goes by each value's
 * kind: it looks a text up, copies it, formats a number or calls itself for a phrase within. No
 * state is kept between calls.
 */
#include "platform/ui/phrase.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

PhraseArg PhraseArg::Number(double v, int places) {
  PhraseArg a;
  a.kind = Kind::Decimal;
  a.decimal = v;
  // Keeps the precision handed to fmt from being negative, and limits it to nine decimals.
  a.places = std::clamp(places, 0, 9);
  return a;
}

PhraseArg PhraseArg::Literal(std::string text) {
  PhraseArg a;
  a.kind = Kind::Literal;
  a.text = std::move(text);
  return a;
}

PhraseArg PhraseArg::Term(std::string text) {
  PhraseArg a;
  a.kind = Kind::Term;
  a.text = std::move(text);
  return a;
}

PhraseArg PhraseArg::Inner(Phrase phrase) {
  PhraseArg a;
  a.kind = Kind::Inner;
  // Copies of the argument share this one phrase, which is const so that none can change it for
  // the others.
  a.inner = std::make_shared<const Phrase>(std::move(phrase));
  return a;
}

bool PhraseArg::operator==(const PhraseArg& o) const {
  // The same pointer settles it at once; otherwise the phrases are compared by content, so two
  // built separately from equal parts are equal.
  const bool sameInner = inner == o.inner || (inner && o.inner && *inner == *o.inner);
  return kind == o.kind && integer == o.integer && decimal == o.decimal && places == o.places &&
         text == o.text && sameInner;
}

namespace {

// Expects digits only, without a sign. The first group takes the remainder: 12345 with "." has 5 %
// 3 = 2, giving "12.345", while 1234 stays whole.
std::string Grouped(const std::string& digits, const std::string& mark) {
  if (mark.empty() || digits.size() < 5) return digits;
  std::string out;
  const size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out += digits.substr(0, first);
  for (size_t at = first; at < digits.size(); at += 3) out += mark + digits.substr(at, 3);
  return out;
}

}  // namespace

std::string FormatNumber(const PhraseArg& number, const NumberStyle& style) {
  if (number.kind == PhraseArg::Kind::Integer) {
    const bool negative = number.integer < 0;
    // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude does not
    // fit the signed type.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(number.integer)
                                        : static_cast<uint64_t>(number.integer);
    return (negative ? "-" : "") + Grouped(std::to_string(magnitude), style.group);
  }
  if (number.kind != PhraseArg::Kind::Decimal) return number.text;
  // Infinity and NaN have no digits to group, so they skip the steps below.
  if (!std::isfinite(number.decimal)) return fmt::format("{}", number.decimal);
  std::string s = fmt::format("{:.{}f}", std::abs(number.decimal), number.places);
  // The sign is decided after rounding: -0.004 with two places becomes "0.00" and gets no minus.
  const bool negative = number.decimal < 0 && s.find_first_not_of("0.") != std::string::npos;
  const size_t dot = s.find('.');
  // With zero places there is no dot, and substr up to npos takes the whole string.
  std::string whole = s.substr(0, dot);
  std::string out = Grouped(whole, style.group);
  if (dot != std::string::npos) out += style.decimal + s.substr(dot + 1);
  return (negative ? "-" : "") + out;
}

namespace {

// Walks the places of `pattern`: calls `text` with each run of plain text and `place` with each
// place's number. False with `error` at a broken brace.
template <class TextFn, class PlaceFn>
bool WalkPattern(std::string_view pattern, TextFn text, PlaceFn place, std::string& error) {
  int next = 0;
  size_t run = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '}') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
        // The run passed on includes the first brace of the pair and the next run starts after the
        // second: "a}}b" gives "a}" and then "b".
        text(pattern.substr(run, i + 1 - run));
        run = i + 2;
        ++i;
        continue;
      }
      error = "a '}' without its '{' at character " + std::to_string(i + 1);
      return false;
    }
    if (c != '{') continue;
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      text(pattern.substr(run, i + 1 - run));
      run = i + 2;
      ++i;
      continue;
    }
    const size_t close = pattern.find('}', i);
    if (close == std::string_view::npos) {
      error = "a '{' left open at character " + std::to_string(i + 1);
      return false;
    }
    text(pattern.substr(run, i - run));
    const std::string_view inside = pattern.substr(i + 1, close - i - 1);
    int n = next;
    if (!inside.empty()) {
      // Two digits at most, so a place number ends at 99 and atoi cannot overflow.
      if (inside.size() > 2 ||
          !std::all_of(inside.begin(), inside.end(), [](char d) { return d >= '0' && d <= '9'; })) {
        error = "the place '{" + std::string(inside) + "}' is no number";
        return false;
      }
      n = std::atoi(std::string(inside).c_str());
    }
    // An unnumbered place continues from the last one, numbered or not: "{2} {}" uses 2 and then
    // 3.
    next = n + 1;
    if (!place(n)) {
      error = "the place {" + std::to_string(n) + "} has no value";
      return false;
    }
    i = close;
    run = close + 1;
  }
  text(pattern.substr(run));
  return true;
}

}  // namespace

bool FillPattern(std::string_view pattern, const std::vector<PhraseArg>& args,
                 const NumberStyle& style, std::string (*term)(const std::string&),
                 std::string& out, std::string& error) {
  // Cleared before the pattern is read, so `out` must not be the string that `pattern` views.
  // After a failure it holds what was filled up to the fault.
  out.clear();
  std::string innerError;
  const bool filled = WalkPattern(
      pattern, [&](std::string_view t) { out += t; },
      [&](int n) {
        if (n < 0 || static_cast<size_t>(n) >= args.size()) return false;
        const PhraseArg& a = args[static_cast<size_t>(n)];
        if (a.kind == PhraseArg::Kind::Inner) {
          if (!a.inner) return true;
          const std::string p = term != nullptr ? term(a.inner->pattern) : a.inner->pattern;
          std::string part;
          // The inner phrase needs its own string, since the call clears its output first. Its
          // places count from 0 in its own arguments.
          if (!FillPattern(p, a.inner->args, style, term, part, innerError)) return false;
          out += part;
        } else if (a.kind == PhraseArg::Kind::Term && term != nullptr)
          out += term(a.text);
        else if (a.kind == PhraseArg::Kind::Term || a.kind == PhraseArg::Kind::Literal)
          out += a.text;
        else
          out += FormatNumber(a, style);
        return true;
      },
      error);
  // WalkPattern has by now blamed the outer place for having no value; the inner message replaces
  // that with the real cause.
  if (!filled && !innerError.empty()) error = "in the text within: " + innerError;
  return filled;
}

// For a broken pattern, the places before the fault are still returned. `error` is written only on
// failure, so it must be empty beforehand to tell the cases apart.
std::vector<int> PlacesOf(std::string_view pattern, std::string& error) {
  std::vector<int> places;
  WalkPattern(
      pattern, [](std::string_view) {},
      [&](int n) {
        places.push_back(n);
        return true;
      },
      error);
  // unique drops only neighbouring repeats, so the sort must come first: "{1} {0} {1}" gives 0, 1.
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  return places;
}

}  // namespace engine
