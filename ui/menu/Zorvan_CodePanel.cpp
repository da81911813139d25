/*
 * Collects a board code from the keyboard, the page's field, the clipboard or a caller, and tries
 * to open the board it stands for. All these routes write `_code`, cut to `_maxCharacters`, and
 * ShowCode copies it to the visible text. OnClickPlay works on `_code` alone: it decodes it, has
 * the board proven, and puts a refusal under the field through Say. The shared text entry is
 * opened when the panel is enabled and closed when it is disabled, and TakeTyping polls it each
 * frame while the panel shows.
 */
#include "ui/menu/Zorvan_CodePanel.h"

#include "core/game/OutsideBoards.h"
#include "core/solver/board_code.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/world/text_entry.h"
#include "ui/start/Zorvan_SharedUI.h"

namespace {

// A table shorter than the enum gives an empty string here, which Reason takes as having no
// message.
std::string Pick(const std::vector<std::string>& texts, size_t at) {
  return at < texts.size() ? texts[at] : std::string();
}

// Spaces, tabs and line ends around a pasted code are not part of it.
std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r\n");
  // Blank text has no first character to cut from, and substr would throw on npos.
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The scene's message for a refusal with its values; without one, the last value (the reason in
// full, in English) alone.
engine::Phrase Reason(const std::string& pattern, std::vector<engine::PhraseArg> args) {
  // `args` must not be empty, and its last value must read well alone, since it becomes the whole
  // message.
  if (pattern.empty()) return {"{0}", {args.back()}};
  return {pattern, std::move(args)};
}

}  // namespace

void Zorvan_CodePanel::Visit(engine::FieldVisitor& v) {
  Zorvan_ShowHidable::Visit(v);
  v("_fieldTxt", _fieldTxt);
  v("_messageTxt", _messageTxt);
  v("_placeholder", _placeholder);
  v("_codeErrors", _codeErrors);
  v("_verdicts", _verdicts);
  v("_boardTitle", _boardTitle);
  v("_maxCharacters", engine::InRange(_maxCharacters, 1, 256));
}

void Zorvan_CodePanel::OnStart() {
  ShowCode();
}

void Zorvan_CodePanel::OnEnable() {
  Zorvan_ShowHidable::OnEnable();
  engine::TextEntry().OpenField(_code);
}

void Zorvan_CodePanel::OnDisable() {
  engine::TextEntry().CloseField();
  Zorvan_ShowHidable::OnDisable();
}

void Zorvan_CodePanel::SetCode(std::string code) {
  if (code.size() > static_cast<size_t>(_maxCharacters))
    code.resize(static_cast<size_t>(_maxCharacters));
  _code = std::move(code);
  ShowCode();
  auto& entry = engine::TextEntry();
  // A changed page field replaces `_code` whole, so an open field is given the new code too.
  if (entry.FieldOpen()) entry.OpenField(_code);
}

std::string Zorvan_CodePanel::Message() const {
  return _messageTxt ? _messageTxt->GetText() : std::string();
}

void Zorvan_CodePanel::ShowCode() {
  if (!_fieldTxt) return;
  // The code is the player's, shown as typed: never looked up ("Share" is a code too).
  if (_code.empty()) {
    _fieldTxt->SetText(_placeholder);
  } else {
    _fieldTxt->SetText(engine::Phrase("{0}", {engine::PhraseArg::Literal(_code)}));
  }
}

void Zorvan_CodePanel::Say(const engine::Phrase& message) {
  if (_messageTxt) _messageTxt->SetText(message);
}

void Zorvan_CodePanel::OnUpdate() {
  if (!Showing()) return;
  TakeTyping();
}

// The field's value is taken before its submit, so a submit in the same frame plays the newest
// text.
void Zorvan_CodePanel::TakeTyping() {
  auto& entry = engine::TextEntry();
  if (std::optional<std::string> value = entry.TakeFieldValue()) {
    _code = value->substr(0, static_cast<size_t>(_maxCharacters));
    ShowCode();
    Say("");
  }
  if (entry.TakeFieldSubmit()) {
    OnClickPlay();
    // Without this return the same Enter could also reach the key check below and play twice.
    return;
  }
  if (entry.HasPlatformField()) return;  // the page's field has the keys
  const auto& input = engine::Engine::Get().GetInput();
  std::string typed = input.TypedText();
  const bool ctrl = input.KeyHeld("left ctrl") || input.KeyHeld("right ctrl");
  if (ctrl && input.KeyWentDown("v")) {
    typed = engine::TextEntry().Paste();
  }
  bool changed = false;
  for (const char c : typed) {
    // The cast keeps bytes from 0x80 up, which a signed char would make negative and so drop as
    // control characters. A tab (0x09) is skipped.
    if (static_cast<unsigned char>(c) < 0x20 || _code.size() >= static_cast<size_t>(_maxCharacters))
      continue;
    _code += c;
    changed = true;
  }
  if (input.KeyWentDown("backspace") && !_code.empty()) {
    _code.pop_back();
    changed = true;
  }
  if (changed) {
    ShowCode();
    Say("");
  }
  // Enter is read last, so characters typed in this frame are already in the code.
  if (input.KeyWentDown("return") || input.KeyWentDown("keypad enter")) OnClickPlay();
}

void Zorvan_CodePanel::PlayWhenFree(std::string code) {
  if (!Showing()) Show(false, nullptr);
  SetCode(std::move(code));
  StartRoutine(PlayOnceFree());
}

engine::Routine Zorvan_CodePanel::PlayOnceFree() {
  while (true) {
    // Asked anew each frame, as the panel may be gone after the wait; null counts as gone.
    const Zorvan_LoadingPanel* loading = Zorvan_SharedUIManager::LoadingPanel();
    if (loading == nullptr || !loading->Showing()) break;
    co_await engine::NextFrame();
  }
  OnClickPlay();
}

void Zorvan_CodePanel::OnClickPaste() {
  const std::string pasted = Trimmed(engine::TextEntry().Paste());
  SetCode(_code + pasted);
  Say("");
}

void Zorvan_CodePanel::OnClickClear() {
  SetCode("");
  Say("");
}

bool Zorvan_CodePanel::OnClickPlay() {
  const std::string code = Trimmed(_code);
  const auto decoded = zorvan::solver::DecodeBoard(code);
  if (decoded.error != zorvan::solver::CodeError::kNone) {
    // `place` counts from 1 in the trimmed code, 0 meaning no single character: place 3 in "ABCD"
    // shows "C".
    const std::string shown = decoded.place > 0 ? code.substr(decoded.place - 1, 1) : "";
    Say(Reason(Pick(_codeErrors, static_cast<size_t>(decoded.error)),
               {engine::PhraseArg::Literal(shown), decoded.place,
                engine::PhraseArg::Literal(decoded.reason)}));
    engine::LogInfo("code \"" + code + "\" refused: " + decoded.reason);
    return false;
  }
  const MyGame::OutsideProof proof =
      MyGame::OpenOutsideBoard({decoded.board, "Code", code, _boardTitle}, true);
  if (proof.Winnable()) {
    Say("");
    return true;
  }
  Say(Reason(Pick(_verdicts, static_cast<size_t>(proof.verdict)),
             {engine::PhraseArg::Inner(proof.shownProblem)}));
  engine::LogInfo("code \"" + code + "\" not opened: verdict " +
                  std::to_string(static_cast<int>(proof.verdict)) + " " + proof.problem);
  return false;
}
