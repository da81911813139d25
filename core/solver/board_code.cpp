#include "core/solver/board_code.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace zorvan::solver {
namespace {

constexpr int kBase = static_cast<int>(kBoardCodeAlphabet.size());  // 64
constexpr int kMaxBalls = kCodeCapacity * kCodeMaxColours;          // 48

// An unsigned number of 256 bits, eight 32-bit words, least significant first: enough for the
// count of all version-1 boards (below 2^136.7) and for every partial count on the way. Only
// the few operations the ranking needs; an overflow is a bug, so it is asserted.
struct Wide {
  std::array<uint32_t, 8> w{};

  static Wide Of(uint64_t v) {
    Wide n;
    n.w[0] = static_cast<uint32_t>(v);
    n.w[1] = static_cast<uint32_t>(v >> 32);
    return n;
  }
  bool IsZero() const {
    for (const uint32_t x : w) {
      if (x != 0) return false;
    }
    return true;
  }
  friend bool operator<(const Wide& a, const Wide& b) {
    for (size_t i = a.w.size(); i-- > 0;) {
      if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
    }
    return false;
  }
  Wide& operator+=(const Wide& b) {
    uint64_t carry = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      const uint64_t v = uint64_t{w[i]} + b.w[i] + carry;
      w[i] = static_cast<uint32_t>(v);
      carry = v >> 32;
    }
    assert(carry == 0);
    return *this;
  }
  Wide& operator-=(const Wide& b) {
    assert(!(*this < b));
    int64_t borrow = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      int64_t v = int64_t{w[i]} - b.w[i] - borrow;
      borrow = v < 0 ? 1 : 0;
      if (v < 0) v += int64_t{1} << 32;
      w[i] = static_cast<uint32_t>(v);
    }
    return *this;
  }
  friend Wide operator*(const Wide& a, const Wide& b) {
    Wide out;
    for (size_t i = 0; i < a.w.size(); ++i) {
      uint64_t carry = 0;
      for (size_t j = 0; i + j < out.w.size(); ++j) {
        const uint64_t v = uint64_t{a.w[i]} * b.w[j] + out.w[i + j] + carry;
        out.w[i + j] = static_cast<uint32_t>(v);
        carry = v >> 32;
      }
      assert(carry == 0 || a.w[i] == 0);
    }
    return out;
  }
  // n * factor + add, for reading digits.
  void MulAdd(uint32_t factor, uint32_t add) {
    uint64_t carry = add;
    for (auto& x : w) {
      const uint64_t v = uint64_t{x} * factor + carry;
      x = static_cast<uint32_t>(v);
      carry = v >> 32;
    }
    assert(carry == 0);
  }
  // n / divisor, giving the rest.
  uint32_t DivMod(uint32_t divisor) {
    uint64_t rest = 0;
    for (size_t i = w.size(); i-- > 0;) {
      const uint64_t v = (rest << 32) | w[i];
      w[i] = static_cast<uint32_t>(v / divisor);
      rest = v % divisor;
    }
    return static_cast<uint32_t>(rest);
  }
};

uint64_t Binomial(int n, int k) {
  if (k < 0 || k > n) return 0;
  uint64_t c = 1;
  for (int i = 1; i <= k; ++i) c = c * static_cast<uint64_t>(n - k + i) / static_cast<uint64_t>(i);
  return c;
}

// The counts the ranking is built from, made once.
struct Counts {
  // groupings[q]: the ways to deal 4q balls of q colours whose order of first appearance is
  // fixed (colours renumbered), that is 4q balls into q unlabelled groups of 4:
  // (4q)! / (4!^q q!) = C(3,3) C(7,3) ... C(4q-1,3).
  std::array<Wide, kCodeMaxColours + 1> groupings;
  // fills[r][t]: the fill vectors of r holders (0 to 4 balls each) with t balls in all.
  std::array<std::array<uint64_t, kCodeCapacity * kCodeMaxHolders + 1>, kCodeMaxHolders + 1>
      fills{};
  // boards[h]: the boards of h holders; total: of every holder count, the numbers version 1 takes.
  std::array<Wide, kCodeMaxHolders + 1> boards;
  Wide total;

  Counts() {
    groupings[0] = Wide::Of(1);
    for (int q = 1; q <= kCodeMaxColours; ++q)
      groupings[q] =
          groupings[q - 1] * Wide::Of(Binomial(kCodeCapacity * q - 1, kCodeCapacity - 1));
    fills[0][0] = 1;
    for (size_t r = 1; r < fills.size(); ++r) {
      for (size_t t = 0; t < fills[r].size(); ++t) {
        for (size_t f = 0; f <= kCodeCapacity && f <= t; ++f) fills[r][t] += fills[r - 1][t - f];
      }
    }
    for (int h = 1; h <= kCodeMaxHolders; ++h) {
      boards[h] = WithFills(h, 0);
      total += boards[h];
    }
  }

  // The boards whose first holders hold `placed` balls and whose `left` other holders are still
  // open: every fill of those giving 1 to 12 colours of 4, times the ball sequences of each.
  Wide WithFills(int left, int placed) const {
    Wide n;
    for (int t = 0; t <= kCodeCapacity * left; ++t) {
      const int balls = placed + t;
      if (balls % kCodeCapacity != 0 || balls == 0 || balls > kMaxBalls) continue;
      n += Wide::Of(fills[left][t]) * groupings[balls / kCodeCapacity];
    }
    return n;
  }
};

const Counts& TheCounts() {
  static const Counts counts;
  return counts;
}

// Where the ball sequence stands: the balls of each colour seen so far, of `colours` in all.
struct Sequence {
  int colours = 0;
  std::vector<int> seen;

  // The colours the next ball may have, in rank order: every colour seen with balls left, then
  // the next new colour while one is left.
  std::vector<int> Choices() const {
    std::vector<int> open;
    for (size_t c = 0; c < seen.size(); ++c) {
      if (seen[c] < kCodeCapacity) open.push_back(static_cast<int>(c));
    }
    if (static_cast<int>(seen.size()) < colours) open.push_back(static_cast<int>(seen.size()));
    return open;
  }
  void Take(int colour) {
    if (colour == static_cast<int>(seen.size())) seen.push_back(0);
    ++seen[static_cast<size_t>(colour)];
  }
  // The sequences that finish this one: the balls left of the colours seen, and the colours not
  // yet seen dealt as groups. Product of C(T, r) over the colours seen, T the balls placed so far
  // counting from the unseen colours' groups up.
  Wide Completions() const {
    const int unseen = colours - static_cast<int>(seen.size());
    Wide n = TheCounts().groupings[static_cast<size_t>(unseen)];
    int placed = kCodeCapacity * unseen;
    for (const int s : seen) {
      const int left = kCodeCapacity - s;
      placed += left;
      n = n * Wide::Of(Binomial(placed, left));
    }
    return n;
  }
};

// The check: GF(64) as polynomials over GF(2) modulo x^6 + x + 1, which is primitive, so
// alpha = x has order 63 and alpha^0 ... alpha^23 are distinct and nonzero. A code c_0 ... c_n
// (its last character the check) is valid when the sum of v(c_i) * alpha^i is 0. A single wrong
// character at place i adds e * alpha^i with e != 0, which is nonzero (a field has no zero
// divisors); a swap of neighbours a != b at places i, i + 1 adds (a + b) * alpha^i * (1 + alpha),
// nonzero as a + b != 0 and alpha != 1. So both are always refused.
constexpr int kFieldPoly = 0x43;  // x^6 + x + 1
constexpr int kFieldOrder = 63;   // of the multiplicative group

int FieldMul(int a, int b) {
  int out = 0;
  while (b != 0) {
    if ((b & 1) != 0) out ^= a;
    b >>= 1;
    a <<= 1;
    if ((a & 0x40) != 0) a ^= kFieldPoly;
  }
  return out;
}

int AlphaPower(int e) {
  e %= kFieldOrder;
  int p = 1;
  for (int i = 0; i < e; ++i) p = FieldMul(p, 2);
  return p;
}

int Syndrome(const std::vector<int>& values) {
  int sum = 0;
  for (size_t i = 0; i < values.size(); ++i)
    sum ^= FieldMul(values[i], AlphaPower(static_cast<int>(i)));
  return sum;
}

int ValueOf(char c) {
  const size_t at = kBoardCodeAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

EncodedBoard NoCode(CodeError error, std::string reason) {
  return {std::string(), error, std::move(reason)};
}

DecodedBoard Refused(CodeError error, std::string reason, int place = 0) {
  DecodedBoard out;
  out.error = error;
  out.reason = std::move(reason);
  out.place = place;
  return out;
}

// Why no code names the board, or empty.
EncodedBoard Problem(const Board& board) {
  if (board.capacity != kCodeCapacity) {
    return NoCode(CodeError::kInvalidBoard, "holders take " + std::to_string(board.capacity) +
                                                " balls, not " + std::to_string(kCodeCapacity));
  }
  if (board.holders.empty()) return NoCode(CodeError::kInvalidBoard, "the board has no holder");
  if (static_cast<int>(board.holders.size()) > kCodeMaxHolders) {
    return NoCode(CodeError::kTooManyHolders,
                  "the board has " + std::to_string(board.holders.size()) + " holders, more than " +
                      std::to_string(kCodeMaxHolders));
  }
  std::map<int, int> balls;  // by colour id
  for (size_t h = 0; h < board.holders.size(); ++h) {
    const auto& holder = board.holders[h];
    if (static_cast<int>(holder.size()) > kCodeCapacity) {
      return NoCode(CodeError::kInvalidBoard,
                    "holder " + std::to_string(h + 1) + " holds " + std::to_string(holder.size()) +
                        " balls, more than " + std::to_string(kCodeCapacity));
    }
    for (const int colour : holder) {
      if (colour < 0) {
        return NoCode(CodeError::kInvalidBoard, "holder " + std::to_string(h + 1) +
                                                    " has the colour " + std::to_string(colour));
      }
      ++balls[colour];
    }
  }
  if (balls.empty()) return NoCode(CodeError::kInvalidBoard, "the board holds no ball");
  if (static_cast<int>(balls.size()) > kCodeMaxColours) {
    return NoCode(CodeError::kInvalidBoard, "the board has " + std::to_string(balls.size()) +
                                                " colours, more than " +
                                                std::to_string(kCodeMaxColours));
  }
  for (const auto& [colour, count] : balls) {
    if (count != kCodeCapacity) {
      return NoCode(CodeError::kInvalidBoard, "colour " + std::to_string(colour) + " has " +
                                                  std::to_string(count) +
                                                  (count == 1 ? " ball" : " balls") + ", not " +
                                                  std::to_string(kCodeCapacity));
    }
  }
  return {};
}

}  // namespace

Board CanonicalGroups(const Board& board) {
  Board out = board;
  std::vector<int> from;
  for (auto& balls : out.holders) {
    for (int& group : balls) {
      size_t i = 0;
      while (i < from.size() && from[i] != group) ++i;
      if (i == from.size()) from.push_back(group);
      group = static_cast<int>(i);
    }
  }
  return out;
}

EncodedBoard EncodeBoard(const Board& board) {
  if (EncodedBoard problem = Problem(board); problem.error != CodeError::kNone) return problem;
  const Counts& counts = TheCounts();
  const Board canonical = CanonicalGroups(board);
  const int holders = static_cast<int>(canonical.holders.size());

  Wide rank;
  for (int h = 1; h < holders; ++h) rank += counts.boards[static_cast<size_t>(h)];
  int placed = 0;
  for (int h = 0; h < holders; ++h) {
    const int fill = static_cast<int>(canonical.holders[static_cast<size_t>(h)].size());
    for (int f = 0; f < fill; ++f) rank += counts.WithFills(holders - h - 1, placed + f);
    placed += fill;
  }
  Sequence sequence{placed / kCodeCapacity, {}};
  for (const auto& holder : canonical.holders) {
    for (const int colour : holder) {
      for (const int choice : sequence.Choices()) {
        if (choice == colour) break;
        Sequence other = sequence;
        other.Take(choice);
        rank += other.Completions();
      }
      sequence.Take(colour);
    }
  }
  assert(rank < counts.total);

  std::vector<int> values;
  do {
    values.insert(values.begin(), static_cast<int>(rank.DivMod(kBase)));
  } while (!rank.IsZero());
  // The check at place n makes the sum zero: v_n = (sum of the others) * alpha^(63 - n).
  const int n = static_cast<int>(values.size());
  values.push_back(FieldMul(Syndrome(values), AlphaPower(kFieldOrder - n)));
  assert(Syndrome(values) == 0 && values.size() <= kCodeMaxLength);
  EncodedBoard out;
  for (const int v : values) out.code += kBoardCodeAlphabet[static_cast<size_t>(v)];
  return out;
}

DecodedBoard DecodeBoard(std::string_view code) {
  if (code.empty()) return Refused(CodeError::kEmpty, "the code is empty");
  std::vector<int> values;
  for (size_t i = 0; i < code.size(); ++i) {
    const int v = ValueOf(code[i]);
    if (v < 0) {
      const auto c = static_cast<unsigned char>(code[i]);
      const std::string shown = (c >= 0x21 && c < 0x7f) ? "\"" + std::string(1, code[i]) + "\""
                                : c == ' '              ? "a space"
                                                        : "the byte " + std::to_string(c);
      return Refused(CodeError::kWrongCharacter,
                     shown + " at place " + std::to_string(i + 1) +
                         " is not a code character (A-Z, a-z, 0-9, - and _)",
                     static_cast<int>(i + 1));
    }
    values.push_back(v);
  }
  if (values.size() < 2 || values.size() > kCodeMaxLength) {
    return Refused(CodeError::kWrongLength,
                   "the code has " + std::to_string(values.size()) +
                       (values.size() == 1 ? " character" : " characters") + "; a code has 2 to " +
                       std::to_string(kCodeMaxLength));
  }
  if (Syndrome(values) != 0) {
    return Refused(CodeError::kBadCheck,
                   "the check character does not match: a character is wrong or two are swapped");
  }
  values.pop_back();
  if (values.size() > 1 && values[0] == 0) {
    return Refused(CodeError::kLeadingZero, "the code starts with A, which no code does");
  }
  Wide rank;
  for (const int v : values) rank.MulAdd(kBase, static_cast<uint32_t>(v));
  const Counts& counts = TheCounts();
  if (!(rank < counts.total)) {
    return Refused(
        CodeError::kNewerVersion,
        "the code was made by a newer version of the game; update it to play this board");
  }

  DecodedBoard out;
  out.board.capacity = kCodeCapacity;
  int holders = 1;
  while (!(rank < counts.boards[static_cast<size_t>(holders)])) {
    rank -= counts.boards[static_cast<size_t>(holders)];
    ++holders;
  }
  out.board.holders.resize(static_cast<size_t>(holders));
  int placed = 0;
  for (int h = 0; h < holders; ++h) {
    int fill = 0;
    for (;; ++fill) {
      const Wide n = counts.WithFills(holders - h - 1, placed + fill);
      if (rank < n) break;
      rank -= n;
      assert(fill < kCodeCapacity);
    }
    out.board.holders[static_cast<size_t>(h)].resize(static_cast<size_t>(fill));
    placed += fill;
  }
  Sequence sequence{placed / kCodeCapacity, {}};
  for (auto& holder : out.board.holders) {
    for (int& colour : holder) {
      for (const int choice : sequence.Choices()) {
        Sequence other = sequence;
        other.Take(choice);
        const Wide n = other.Completions();
        if (rank < n) {
          colour = choice;
          break;
        }
        rank -= n;
      }
      sequence.Take(colour);
    }
  }
  assert(rank.IsZero());
  return out;
}

}  // namespace zorvan::solver
