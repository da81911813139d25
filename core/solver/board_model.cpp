/*
 * Keeps a board together with the moves made on it, and turns that history into text and back. The
 * text holds the hash of the start and the moves, not the balls, so Decode needs the same start
 * board and replays each move through Apply, which checks it. A change to BoardHash makes texts
 * stored earlier fail that hash comparison.
 */
#include "core/solver/board_model.h"

#include <cstdio>
#include <sstream>
#include <utility>

namespace zorvan::solver {

uint32_t BoardHash(const Board& board) {
  uint32_t h = 2166136261u;  // FNV-1a over the capacity and the holders
  auto mix = [&h](int32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= static_cast<uint32_t>(v >> (8 * i)) & 0xffu;
      h *= 16777619u;
    }
  };
  mix(board.capacity);
  for (const auto& holder : board.holders) {
    // The marker keeps the holder boundaries in the hash: without it, holders {0, 1}, {} and {0},
    // {1} would feed in the same values.
    mix(-1);
    for (const int g : holder) mix(g);
  }
  return h;
}

// startHash_ is declared before board_, so it is initialised first and hashes `start` before the
// move empties it.
BoardModel::BoardModel(Board start) : startHash_(BoardHash(start)), board_(std::move(start)) {}

bool BoardModel::Apply(Move move) {
  if (!IsLegal(board_, move)) return false;
  solver::Apply(board_, move);
  moves_.push_back(move);
  return true;
}

std::optional<Move> BoardModel::Undo() {
  if (moves_.empty()) return std::nullopt;
  const Move m = moves_.back();
  moves_.pop_back();
  auto& to = board_.holders[static_cast<size_t>(m.to)];
  board_.holders[static_cast<size_t>(m.from)].push_back(to.back());
  to.pop_back();
  return m;
}

bool BoardModel::AddExtraHolder() {
  if (extraHolder_) return false;
  board_.holders.emplace_back();
  extraHolder_ = true;
  return true;
}

std::string BoardModel::Encode() const {
  char hash[16];
  std::snprintf(hash, sizeof hash, "%08x", startHash_);
  std::string text = hash;
  if (extraHolder_) text += " x";
  for (const auto& m : moves_) text += " " + std::to_string(m.from) + "-" + std::to_string(m.to);
  return text;
}

std::optional<BoardModel> BoardModel::Decode(const Board& start, const std::string& text,
                                             std::string& why) {
  std::istringstream in(text);
  std::string word;
  if (!(in >> word) || word.size() != 8 ||
      word.find_first_not_of("0123456789abcdef") != std::string::npos) {
    why = "it does not begin with the level's 8-digit hash";
    return std::nullopt;
  }
  const auto hash = static_cast<uint32_t>(std::stoul(word, nullptr, 16));
  bool extraHolder = false;
  std::vector<Move> moves;
  for (int n = 1; in >> word; ++n) {
    if (n == 1 && word == "x") {
      extraHolder = true;
      continue;
    }
    int from = -1, to = -1;
    char dash = 0;
    std::istringstream m(word);
    // Reading the last number must reach the end of the word: "3-10" does, while "3-10z" leaves a
    // letter and is refused.
    if (!(m >> from >> dash >> to) || dash != '-' || !m.eof() || from < 0 || to < 0 || from > 254 ||
        to > 254) {
      why = "\"" + word.substr(0, 16) + "\" is not a move";
      return std::nullopt;
    }
    moves.push_back({from, to});
  }
  BoardModel model(start);
  if (hash != model.startHash_) {
    why = "they were stored for another version of the level";
    return std::nullopt;
  }
  // The holder is added before the replay, whenever it came in play; it goes last, so the other
  // holder numbers stay the same.
  if (extraHolder) model.AddExtraHolder();
  for (size_t i = 0; i < moves.size(); ++i) {
    const Move m = moves[i];
    if (!model.Apply(m)) {
      why = "move " + std::to_string(i + 1) + ", " + std::to_string(m.from) + "-" +
            std::to_string(m.to) + ", is not legal there";
      return std::nullopt;
    }
  }
  // The AtStart test lets a bare hash through even when the start is itself won.
  if (!model.AtStart() && model.Won()) {
    why = "they win the level, which was not stored as completed";
    return std::nullopt;
  }
  return model;
}

}  // namespace zorvan::solver
