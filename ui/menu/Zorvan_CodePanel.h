#pragma once
// "Play a code": a panel of the menu with a field for a share code (typed, or pasted from the
// clipboard), the reason a code is refused, and Play, which opens the board it names with its
// proven par, or says before play why it does not (it cannot be won, ...). In the browser the
// field is a real field of the page (so a phone shows its keyboard), mirrored here.
//
// A code given with the game's address (`PendingCode`, the browser's `?board=`) opens this panel
// with the code in it and plays it as soon as the menu first comes.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/ui/widgets.h"
#include "ui/panels/Zorvan_ShowHidable.h"

class Zorvan_CodePanel : public Zorvan_ShowHidable {
 public:
  // A code to play when the menu first comes; one per thread, like the game.
  static inline thread_local std::optional<std::string> PendingCode;

  void Visit(engine::FieldVisitor& v) override;
  const std::string& Code() const { return _code; }
  // Puts `code` in the field (and in the page's field).
  void SetCode(std::string code);
  // The message under the field ("" while none).
  std::string Message() const;
  // Decodes the field's code and opens its board, or shows why not; true when it opens.
  bool OnClickPlay();
  // Shows the panel with `code` and presses Play as soon as the loading panel (bringing the
  // menu in) has gone, which a scene change needs.
  void PlayWhenFree(std::string code);
  // Appends the clipboard's text to the field.
  void OnClickPaste();
  // Empties the field.
  void OnClickClear();

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  engine::Routine PlayOnceFree();
  void ShowCode();
  void Say(const engine::Phrase& message);
  // Takes what was typed, pasted or changed in the page's field this frame.
  void TakeTyping();

  engine::Ref<engine::Text> _fieldTxt;
  engine::Ref<engine::Text> _messageTxt;
  std::string _placeholder;  // the field's text while empty
  // The message for each refusal of a code, in the order of CodeError ({0} the character,
  // {1} its place, {2} the reason in full).
  std::vector<std::string> _codeErrors;
  // The message for each verdict that keeps a board from opening, in the order of
  // OutsideVerdict ({0}: what breaks the game's limits).
  std::vector<std::string> _verdicts;
  std::string _boardTitle;  // the top bar's text for a board from a code
  int32_t _maxCharacters = 64;
  std::string _code;
};
