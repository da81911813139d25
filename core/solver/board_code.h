#pragma once
// A board's share code: a short text that names a board, to type, paste or put in an address.
// Pure C++: no engine calls.
//
// The characters are the 64 of `kBoardCodeAlphabet` (A-Z a-z 0-9 - _, values 0 to 63 in that
// order), safe in an address; codes are case-sensitive. A code is the board's number written in
// base 64, most significant digit first and without leading zeros, then one check character.
// Every board the game plays (at most 14 holders of 4, at most 12 colours of exactly 4 balls)
// has a code of at most 24 characters; smaller boards have shorter ones.
//
// The number: holders are kept in order and colours are renumbered by first appearance (holders
// in order, bottom ball first), which is the same game (`CanonicalGroups`). The boards are then
// ranked exactly: by holder count, then by the holders' fill counts, then by the ball sequence
// among all sequences whose colours appear in order 0, 1, 2, ... . Version 1 of the packing takes
// the numbers [0, kVersion1Boards); a later packing would take numbers above them, so a code
// names its version by its number alone and old codes stay readable.
#include <string>
#include <string_view>

#include "core/solver/board.h"

namespace zorvan::solver {

inline constexpr std::string_view kBoardCodeAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
inline constexpr int kCodeMaxHolders = 14;    // holders of a board a code names, at most
inline constexpr int kCodeCapacity = 4;       // balls a holder takes; each colour has as many
inline constexpr int kCodeMaxColours = 12;    // colours, ids 0 to 11
inline constexpr size_t kCodeMaxLength = 24;  // characters of the longest code, the check included

enum class CodeError {
  kNone,
  kEmpty,           // no characters
  kWrongCharacter,  // a character outside the alphabet (`place` says where)
  kWrongLength,     // one character, or more than any code has
  kLeadingZero,     // an "A" before the other digits: no code is written so
  kBadCheck,        // the check character does not match
  kNewerVersion,    // a number past version 1: made by a newer version of the game
  kInvalidBoard,    // (encoding) a board no code names: a holder over 4 balls, a colour
                    // without exactly 4 balls, a colour id past 11, no ball
  kTooManyHolders,  // (encoding) more than 14 holders
};

struct DecodedBoard {
  Board board;
  CodeError error = CodeError::kNone;
  std::string reason;  // empty when decoded; otherwise what the game shows
  int place = 0;       // 1-based place of the wrong character, for kWrongCharacter
};

struct EncodedBoard {
  std::string code;  // empty when no code names the board
  CodeError error = CodeError::kNone;
  std::string reason;  // empty when encoded; otherwise why no code names it
};

// The board with its groups renumbered 0, 1, 2, ... in order of first appearance (holders in
// order, bottom ball first).
Board CanonicalGroups(const Board& board);

// The code of `board`, or the reason none names it.
EncodedBoard EncodeBoard(const Board& board);

// The board a code names (as `CanonicalGroups` gives it, capacity 4), or the reason it names
// none. The code is taken exactly: no spaces, case counts.
DecodedBoard DecodeBoard(std::string_view code);

}  // namespace zorvan::solver
