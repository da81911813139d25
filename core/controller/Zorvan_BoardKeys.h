#pragma once
// Playing by keys. A pick presses a holder as a tap on it does (selection, drop, refusal and
// their sounds), and only when a tap at that holder would reach it (no panel or dialog in front):
//   1 ... 9, 0             holders 1 to 10 (the number row or the keypad)
//   q w e r t y u i o p    holders 11 to 20 (the row under the numbers)
//   a s d f g h j k l      holders 21 to 29
//   left, right            move the cursor to the holder before or after (round the board)
//   up, down               move the cursor to the nearest holder of the row above or below
//   return, space          press the holder under the cursor
// Holders count in the board's order: left to right, top row first. The cursor is the
// cursor template's copy over its holder; it shows from the first arrow key until the pointer
// is pressed, the keyboard focus goes to a button, or the level is over. An arrow key takes the
// focus from a button, so that return and space press the board again.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/scene.h"

class Zorvan_LevelManager;

class Zorvan_BoardKeys : public engine::Component {
 public:
  // The holder a key picks (0 for the first), or -1 for a key that picks none.
  static int HolderForKey(const std::string& key);

  void Visit(engine::FieldVisitor& v) override;

  // The holder under the cursor while it shows, else -1.
  int CursorHolder() const { return _cursorShown ? _cursor : -1; }

 protected:
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  // Presses holder `index` when a tap on it would reach it.
  void Pick(Zorvan_LevelManager& level, int index) const;
  void MoveCursor(const Zorvan_LevelManager& level, const std::string& key);
  void HideCursor();

  engine::Template _cursorTemplate;  // set in the scene
  engine::Ref<engine::Object> _cursorObject;
  int _cursor = 0;
  bool _cursorShown = false;
};
