// The code command: the share code of the board in play, or what a given code names.
#include <string>

#include "apps/driver/driver.h"
#include "apps/driver/driver_internal.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/solver/board_code.h"

namespace driver {
namespace {

std::string HoldersText(const zorvan::solver::Board& board) {
  std::string text = "[";
  for (size_t h = 0; h < board.holders.size(); ++h) {
    text += h == 0 ? "[" : ",[";
    for (size_t i = 0; i < board.holders[h].size(); ++i) {
      text += (i == 0 ? "" : ",") + std::to_string(board.holders[h][i]);
    }
    text += "]";
  }
  return text + "]";
}

}  // namespace

std::string Driver::Code(const std::string& rest) {
  const std::vector<std::string> words = Words(rest);
  if (words.size() > 1) return "error: code takes at most one code: code, code CODE";
  if (words.empty()) {
    const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
    if (level == nullptr) return "error: no board in play: open a level first";
    const auto encoded = zorvan::solver::EncodeBoard(level->StartBoard());
    if (encoded.code.empty()) return "error: the board has no code: " + encoded.reason;
    return "ok " + encoded.code;
  }
  const auto decoded = zorvan::solver::DecodeBoard(words[0]);
  if (decoded.error != zorvan::solver::CodeError::kNone) {
    return "error: " + Quoted(words[0]) + " is no board: " + decoded.reason;
  }
  return "ok " + zorvan::solver::EncodeBoard(decoded.board).code + ": " +
         std::to_string(decoded.board.holders.size()) + " holders " + HoldersText(decoded.board);
}

}  // namespace driver
