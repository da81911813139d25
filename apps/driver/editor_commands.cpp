// The editor command: the "Your board" editor's taps as a player makes them, and its verdict.
#include <string>

#include "apps/driver/driver.h"
#include "apps/driver/driver_internal.h"
#include "platform/engine/engine.h"
#include "ui/editor/Zorvan_EditorPanel.h"

namespace driver {
namespace {

using zorvan::solver::BoardEditor;
using zorvan::solver::Verdict;

// These words appear both in the editor command's answers and in the JSON state, so changing one
// changes both. The final "?" covers a value outside the listed kinds.
const char* KindName(Verdict::Kind k) {
  switch (k) {
    case Verdict::Kind::Flawed:
      return "invalid";
    case Verdict::Kind::Checking:
      return "checking";
    case Verdict::Kind::Winnable:
      return "winnable";
    case Verdict::Kind::Unwinnable:
      return "unwinnable";
    case Verdict::Kind::Undecided:
      return "undecided";
  }
  return "?";
}

// The editor when it is open.
Zorvan_EditorPanel* OpenEditor(const engine::Engine& eng) {
  for (Zorvan_EditorPanel* p : eng.FindObjectsOfType<Zorvan_EditorPanel>()) {
    if (p->Showing()) return p;
  }
  return nullptr;
}

// Gives a line such as `winnable par 12 proven, 340 states: "..."`, ending in the panel's own
// text. Par and proof are added for a winnable board alone.
std::string VerdictLine(const Zorvan_EditorPanel& p) {
  const Verdict& v = p.CurrentVerdict();
  std::string line = KindName(v.kind);
  if (v.kind == Verdict::Kind::Winnable) {
    line += " par " + std::to_string(v.par) + (v.proven ? " proven" : " unproven");
  }
  return line + ", " + std::to_string(v.states) + " states: " + Quoted(p.VerdictText());
}

// The most frames "editor verdict" runs while waiting for a decision.
constexpr long kVerdictFrames = 600;

}  // namespace

// Checks the words first, then acts through Press and Click by label or name, so the board changes
// by the panel's own handling of a tap. "open" is dealt with before the panel is looked up, since
// every other tap needs the editor to be showing already.
std::string Driver::Editor(const std::string& rest) {
  const auto words = Words(rest);
  const std::string usage =
      "editor open, editor colour N|off, editor tube K, editor add|remove|clear|play|share, "
      "editor verdict";
  if (words.empty()) return "error: editor needs what to tap: " + usage;
  const std::string& what = words[0];
  if (what == "open") {
    if (words.size() != 1) return "error: editor open takes nothing more";
    if (OpenEditor(*engine_) != nullptr) return "error: the editor is open already";
    return Press("Your board");
  }
  Zorvan_EditorPanel* panel = OpenEditor(*engine_);
  if (panel == nullptr) return "error: the editor is not open (editor open, from the menu)";
  if (what == "colour") {
    if (words.size() != 2) return "error: editor colour takes a colour number or off";
    if (words[1] == "off") return Click("Take off");
    const int colours = panel->Editor().Limits().colours;
    // Colours count from 0 in the command and in the name clicked: with 8 colours, 0 to 7 are
    // taken and 7 clicks "Colour 7".
    const auto n = Integer(words[1], 0, colours - 1);
    if (!n) {
      return "error: bad colour " + Quoted(words[1]) + ": 0 to " + std::to_string(colours - 1) +
             " or off";
    }
    return Click("Colour " + std::to_string(*n));
  }
  if (what == "tube") {
    const int count = panel->Editor().HolderCount();
    // A missing number, an extra word and a number out of range all end in the same error.
    const auto k = words.size() == 2 ? Integer(words[1], 0, count - 1) : std::nullopt;
    if (!k) {
      return "error: editor tube takes a tube number from 0 to " + std::to_string(count - 1);
    }
    // The command counts tubes from 0 but the names clicked count from 1, so "editor tube 0"
    // clicks "Tube 1".
    std::string answer = Click("Tube " + std::to_string(*k + 1));
    // rfind at position 0 tests whether the answer starts with "ok". A click can succeed while the
    // panel shows a notice, which is then passed on in brackets.
    if (answer.rfind("ok", 0) == 0 && !panel->NoticeText().empty()) {
      answer += " (" + panel->NoticeText() + ")";
    }
    return answer;
  }
  // Covers all the taps below at once, so an unknown word followed by another gets this error, not
  // the one at the end.
  if (words.size() != 1) return "error: editor " + what + " takes nothing more";
  if (what == "add") return Press("Add tube");
  if (what == "remove") return Press("Remove tube");
  if (what == "clear") return Press("Clear");
  if (what == "share") {
    // Sharing, like playing, needs a board that is both playable and decided; otherwise the
    // verdict line says how it stands.
    if (!panel->Playable() || !panel->Decided()) {
      return "error: the board cannot be shared: " + VerdictLine(*panel);
    }
    std::string answer = Press("Share");
    // The code is read only after a successful press, as it is the panel that holds it.
    if (answer.rfind("ok", 0) == 0) answer += ": code " + panel->SharedCode();
    return answer;
  }
  if (what == "play") {
    if (!panel->Playable() || !panel->Decided()) {
      return "error: the board cannot be played: " + VerdictLine(*panel);
    }
    return Click("PlayBoard");
  }
  if (what == "verdict") {
    // The verdict may need more frames to settle, so they are run one at a time until it does.
    // Once the game asks to quit, StepFrames runs nothing and returns 0, so the ended_ test is
    // what stops the loop then.
    long run = 0;
    while (!panel->Decided() && run < kVerdictFrames && !ended_) run += StepFrames(1);
    if (!panel->Decided()) return "error: still checking after " + FramesRun(run) + Clock();
    return "ok " + VerdictLine(*panel) + ", " + Clock();
  }
  return "error: unknown editor tap " + Quoted(what) + ": " + usage;
}

nlohmann::ordered_json Driver::EditorState() const {
  const Zorvan_EditorPanel* panel = OpenEditor(*engine_);
  if (panel == nullptr) return nullptr;
  const BoardEditor& e = panel->Editor();
  // Made an array explicitly, so a composition without tubes is written as [] and not as null.
  Json tubes = Json::array();
  for (const auto& balls : e.Composition().holders) tubes.push_back(balls);
  const Verdict& v = panel->CurrentVerdict();
  Json verdict = {{"kind", KindName(v.kind)},
                  {"decided", panel->Decided()},
                  {"text", panel->VerdictText()},
                  {"states", v.states}};
  // The par and proven keys are absent for other kinds, so a reader of the state has to look at
  // kind first.
  if (v.kind == Verdict::Kind::Winnable) {
    verdict["par"] = v.par;
    verdict["proven"] = v.proven;
  }
  // The chosen entry is either the word "off" or a number, depending on whether the editor is set
  // to take balls off.
  return Json{{"tubes", tubes},
              {"chosen", e.Chosen() == BoardEditor::kTakeOff ? Json("off") : Json(e.Chosen())},
              {"verdict", verdict},
              {"notice", panel->NoticeText()}};
}

}  // namespace driver
