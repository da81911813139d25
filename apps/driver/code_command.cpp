// The share code's commands: the code of the board in play or what a given code names, typing
// and the clipboard, and playing a code through the menu's "Play a code" panel.
#include <string>

#include "apps/driver/driver.h"
#include "apps/driver/driver_internal.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/solver/board_code.h"
#include "platform/engine/engine.h"
#include "platform/world/text_entry.h"
#include "ui/menu/Zorvan_CodePanel.h"

namespace driver {
namespace {

// Writes the board as nested lists without spaces, holders in board order: three holders, the
// second empty, give "[[0,1],[],[2]]".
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

// The first panel found, or null when there is none.
Zorvan_CodePanel* CodePanel(engine::Engine& eng) {
  const auto panels = eng.FindObjectsOfType<Zorvan_CodePanel>(true);
  return panels.empty() ? nullptr : panels.front();
}

}  // namespace

std::string Driver::Type(const std::string& rest) {
  if (rest.empty()) return "error: type needs the text to type: type TEXT";
  // Queued before the step, so the frame that follows can read it. The text goes in whole, spaces
  // included.
  engine_->GetInput().QueueText(rest);
  StepFrames(1);
  return "ok typed " + Quoted(rest) + ", " + Clock();
}

std::string Driver::Clipboard(const std::string& rest) {
  // No argument means read, so this command cannot set the clipboard to an empty text.
  if (rest.empty()) return "ok " + Quoted(engine::TextEntry().Paste());
  engine::TextEntry().Copy(rest);
  return "ok clipboard " + Quoted(rest);
}

std::string Driver::PlayCode(const std::string& rest) {
  const std::vector<std::string> words = Words(rest);
  if (words.size() != 1) return "error: play-code takes one code: play-code CODE";
  // Asked before the panel is touched, so a refusal changes nothing on screen.
  if (std::string why = AdInTheWay(); !why.empty()) return why;
  Zorvan_CodePanel* panel = CodePanel(*engine_);
  if (panel == nullptr) return "error: no \"Play a code\" panel: open the menu first";
  // A panel already open is used as it is; only its code is replaced.
  if (!panel->Showing()) panel->Show(false, nullptr);
  panel->SetCode(words[0]);
  // The result is kept while the frame runs, and a failure's message is read from the panel after
  // it.
  const bool opened = panel->OnClickPlay();
  StepFrames(1);
  if (!opened) return "error: " + Quoted(words[0]) + " not opened: " + panel->Message();
  return "ok opening " + Quoted(words[0]) + ", " + Clock();
}

std::string Driver::Code(const std::string& rest) {
  const std::vector<std::string> words = Words(rest);
  if (words.size() > 1) return "error: code takes at most one code: code, code CODE";
  if (words.empty()) {
    const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
    if (level == nullptr) return "error: no board in play: open a level first";
    const auto encoded = zorvan::solver::EncodeBoard(level->StartBoard());
    // An empty code is the encoder's sign of failure, with the cause in `reason`.
    if (encoded.code.empty()) return "error: the board has no code: " + encoded.reason;
    return "ok " + encoded.code;
  }
  const auto decoded = zorvan::solver::DecodeBoard(words[0]);
  if (decoded.error != zorvan::solver::CodeError::kNone) {
    return "error: " + Quoted(words[0]) + " is no board: " + decoded.reason;
  }
  // The decoded board is encoded again, so the answer shows the code as EncodeBoard writes it, not
  // as it was typed.
  return "ok " + zorvan::solver::EncodeBoard(decoded.board).code + ": " +
         std::to_string(decoded.board.holders.size()) + " holders " + HoldersText(decoded.board);
}

}  // namespace driver
