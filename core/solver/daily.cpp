/*
 * Turns a calendar date into one board, the same on every run for the same date and catalogue.
 * MakeDailyPuzzle numbers the day, seeds a fresh random source for each deal from that number and
 * the deal's index, scrambles a solved board, drops it when it is already won or matches a
 * catalogue board, then solves and rates it. The first board inside the score band is returned at
 * once; otherwise the nearest one so far is kept. SameGame does the matching by a backtracking
 * search behind cheap tests, and the remaining functions convert dates and boards to numbers and
 * text.
 */
#include "core/solver/daily.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/solver/curve.h"
#include "core/solver/deal.h"
#include "core/solver/generator.h"
#include "core/solver/looks.h"

namespace zorvan::solver {
namespace {

constexpr int kCapacity = 4;
// States the solver may store for one deal: far above what a board of this shape needs, so
// that a deal is never left unproven for want of room.
constexpr size_t kMaxStates = 400'000;

// Century years are leap years only when 400 divides them: 2000 is one, 1900 is not.
bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, because it indexes the table without a check here.
int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// A holder's balls with its colours named by first appearance: the same for every renaming of
// the board's colours.
std::vector<int> Pattern(const std::vector<int>& balls) {
  // A colour's place in `names` is its new name, so balls 5 2 5 become 0 1 0.
  std::vector<int> names;
  std::vector<int> out;
  for (int g : balls) {
    auto it = std::find(names.begin(), names.end(), g);
    if (it == names.end()) {
      names.push_back(g);
      it = names.end() - 1;
    }
    out.push_back(static_cast<int>(it - names.begin()));
  }
  return out;
}

// Sorting makes the result independent of the order of the holders.
std::vector<std::vector<int>> Patterns(const Board& board) {
  std::vector<std::vector<int>> out;
  for (const auto& h : board.holders) out.push_back(Pattern(h));
  std::sort(out.begin(), out.end());
  return out;
}

// Matches holder `i` of a onto an unused holder of b, keeping the colour renaming consistent.
struct Matcher {
  const Board& a;
  const Board& b;
  std::vector<bool> used;
  // Both maps hold -1 for a colour not yet paired. They are kept as inverses of each other, so two
  // colours of a can't end up as the same colour of b.
  std::vector<int> a_to_b;
  std::vector<int> b_to_a;

  // Depth-first search: holder i tries each unused holder of b of the same size, and the rest of a
  // is matched under the colours paired so far. A failed call leaves `used` and both maps as it
  // found them, which the caller's next try depends on.
  bool Match(size_t i) {
    if (i == a.holders.size()) return true;
    const auto& ha = a.holders[i];
    for (size_t j = 0; j < b.holders.size(); ++j) {
      if (used[j] || b.holders[j].size() != ha.size()) continue;
      const auto& hb = b.holders[j];
      std::vector<size_t> named;  // colours of a first named by this holder, to undo
      bool fits = true;
      for (size_t k = 0; k < ha.size() && fits; ++k) {
        const auto ga = static_cast<size_t>(ha[k]);
        const auto gb = static_cast<size_t>(hb[k]);
        // Only two unpaired colours may form a new pair. If just one of them is paired, a_to_b[ga]
        // is either -1 or another colour, and the comparison below fails.
        if (a_to_b[ga] < 0 && b_to_a[gb] < 0) {
          a_to_b[ga] = static_cast<int>(gb);
          b_to_a[gb] = static_cast<int>(ga);
          named.push_back(ga);
        } else {
          fits = a_to_b[ga] == static_cast<int>(gb);
        }
      }
      if (fits) {
        used[j] = true;
        if (Match(i + 1)) return true;
        used[j] = false;
      }
      // Undoes this holder's pairs even when it failed partway. The entry in b_to_a is cleared
      // first, since it is found through a_to_b.
      for (size_t ga : named) {
        b_to_a[static_cast<size_t>(a_to_b[ga])] = -1;
        a_to_b[ga] = -1;
      }
    }
    return false;
  }
};

// Counts the colours that occur, while Colours gives the highest id plus one: a board with ids 0
// and 2 has two distinct colours but Colours is 3.
size_t DistinctColours(const Board& board) {
  std::vector<bool> seen(static_cast<size_t>(Colours(board)));
  size_t n = 0;
  for (const auto& h : board.holders) {
    for (int g : h) {
      if (!seen[static_cast<size_t>(g)]) ++n;
      seen[static_cast<size_t>(g)] = true;
    }
  }
  return n;
}

size_t Balls(const Board& board) {
  size_t n = 0;
  for (const auto& h : board.holders) n += h.size();
  return n;
}

// The random source of deal `index` of a day depends on nothing else.
Random DealSource(int64_t day, int index) {
  // A day before 1970 is negative; the cast to unsigned wraps in a defined way, so such days get a
  // source too.
  return Random(Mix(static_cast<uint64_t>(day) * 0x9e3779b97f4a7c15ull + 0x6461696c79ull) ^
                Mix(static_cast<uint64_t>(index) + 1));
}

// The middle of a band from 3.0 to 5.5 is 4.25, so a score of 6.0 is 1.75 away.
double Distance(double score) {
  const double middle = (kDailyScoreLeast + kDailyScoreMost) / 2;
  return std::abs(score - middle);
}

}  // namespace

// The month is tested before DaysIn uses it as an index, so the order of these conditions matters.
bool IsValidDate(const CalendarDate& date) {
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= DaysIn(date.year, date.month);
}

// Days from and to the civil calendar by whole eras of 400 years (146097 days).
int64_t DayNumber(const CalendarDate& date) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end, where it shifts no other month.
  const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t year_of_era = y - era * 400;
  const int64_t m = date.month;
  // March is month 0 here, and (153 * m + 2) / 5 gives the days before a month: 0 for March, 31
  // for April, 61 for May.
  const int64_t day_of_year = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // 719468 is the number of days from 1 March of year 0 to 1970-01-01, which makes that date day
  // 0.
  return era * 146097 + day_of_era - 719468;
}

CalendarDate DateOfDay(int64_t day) {
  const int64_t z = day + 719468;
  // Rounds down for negative values too, where plain division would round towards zero.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t day_of_era = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term keeps the era's final day in
  // year 399: 146096 - 100 + 4 - 1 is 145999, just under 400 * 365.
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t mp = (5 * day_of_year + 2) / 153;
  const int64_t d = day_of_year - (153 * mp + 2) / 5 + 1;
  // Months 10 and 11 counted from March are January and February, which belong to the next
  // calendar year; hence the 1 added to the year below.
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(year_of_era + era * 400 + (m <= 2 ? 1 : 0)), static_cast<int>(m),
          static_cast<int>(d)};
}

std::string DateText(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::optional<CalendarDate> ParseDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // Gives -1 at the first character that is no digit. IsValidDate then refuses it, as year, month
  // and day must all be at least 1.
  auto number = [&](size_t from, size_t count) {
    int n = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      n = n * 10 + (text[i] - '0');
    }
    return n;
  };
  const CalendarDate date{number(0, 4), number(5, 2), number(8, 2)};
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

bool SameGame(const Board& a, const Board& b) {
  // Cheap tests that spare most of the searching but can't replace it, since patterns look at each
  // holder alone: ab|cd|ab|cd and ab|bc|cd|da pass them all, yet no renaming turns one into the
  // other.
  if (a.capacity != b.capacity || a.holders.size() != b.holders.size() || Balls(a) != Balls(b) ||
      DistinctColours(a) != DistinctColours(b) || Patterns(a) != Patterns(b)) {
    return false;
  }
  Matcher m{a, b, std::vector<bool>(b.holders.size()),
            std::vector<int>(static_cast<size_t>(Colours(a)), -1),
            std::vector<int>(static_cast<size_t>(Colours(b)), -1)};
  return m.Match(0);
}

std::string BoardText(const Board& board) {
  std::string text;
  for (size_t h = 0; h < board.holders.size(); ++h) {
    if (h) text += '|';
    for (int g : board.holders[h]) text += static_cast<char>('a' + g);
  }
  return text;
}

std::string DailyText(const DailyPuzzle& puzzle) {
  // Tenths as whole numbers: the same digits with every standard library.
  const auto tenths = static_cast<long long>(std::llround(ShownScore(puzzle.rating.score) * 10));
  return DateText(puzzle.date) + " par " + std::to_string(puzzle.Par()) + " score " +
         std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " +
         BoardText(puzzle.board);
}

DailyPuzzle MakeDailyPuzzle(const CalendarDate& date, const std::vector<Board>& catalogue) {
  if (!IsValidDate(date)) {
    throw std::invalid_argument("no such date: " + std::to_string(date.year) + "-" +
                                std::to_string(date.month) + "-" + std::to_string(date.day));
  }
  const int64_t day = DayNumber(date);
  std::vector<const Board*> alike;  // catalogue boards of the daily shape
  for (const Board& b : catalogue) {
    // Only boards of 8 holders and 24 balls can match a deal, so the others are left out once
    // instead of at every deal.
    if (b.holders.size() == kDailyColours + kDailyEmpty &&
        Balls(b) == static_cast<size_t>(kDailyColours) * kCapacity) {
      alike.push_back(&b);
    }
  }
  SolveOptions solve;
  solve.max_states = kMaxStates;
  PlayerModelOptions player;
  player.plays = kDailyPlays;
  std::optional<DailyPuzzle> nearest;
  int tried = 0;
  // Past kDailyDeals, deals go on only until one is proven (a fallback that has never been
  // needed, there so that every date has a board).
  for (int index = 0; index < kDailyDeals || !nearest; ++index) {
    // Deals that are dropped below count as well.
    ++tried;
    Random random = DealSource(day, index);
    const int swaps = random.Between(kDailySwapsLeast, kDailySwapsMost);
    Board board = SolvedBoard(kDailyColours, kDailyEmpty, kCapacity);
    Scramble(board, swaps, random);
    // The random swaps can cancel out or exchange balls of one colour, leaving nothing to play.
    if (IsWon(board)) continue;
    if (std::any_of(alike.begin(), alike.end(),
                    [&](const Board* b) { return SameGame(board, *b); }))
      continue;
    SolveResult solution = Solve(board, solve);
    // Whatever reaches `nearest` has therefore a proven shortest solution.
    if (solution.status != SolveStatus::Solved || !solution.proven_optimal) continue;
    const int par = static_cast<int>(solution.moves.size());
    PlayerRating rating = RateLevel(board, par, static_cast<uint64_t>(day), player);
    const double score = ShownScore(rating.score);
    // Board and solution are moved away here, so the par and the score have to be taken before
    // this line.
    DailyPuzzle puzzle{date, std::move(board), std::move(solution), rating, tried};
    if (score >= kDailyScoreLeast && score <= kDailyScoreMost) return puzzle;
    // The strict comparison keeps the earlier of two deals that are equally near.
    if (!nearest || Distance(score) < Distance(ShownScore(nearest->rating.score))) {
      nearest = std::move(puzzle);
    }
    if (index + 1 >= kDailyDeals && nearest) break;
  }
  // The stored count is from when this board was dealt. If deal 2 of 6 is taken in the end, it
  // becomes 6.
  nearest->deals = tried;
  return *std::move(nearest);
}

}  // namespace zorvan::solver
