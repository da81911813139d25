#pragma once
// What the board says to assistive technology (platform/base/announcer.h): texts set in the
// scene (the level controller's "_announce"), each with slots. {0} and {1} are tube numbers as
// a player counts them (from 1, the order of the number keys): the tube the ball left and the
// one it went to; for a refused drop the tube selected before and the one tapped. {0} of "won"
// is the level's number. An empty text says nothing.
#include <string>
#include <string_view>

struct BoardAnnouncements {
  std::string moved;     // a ball moved
  std::string refused;   // a drop refused: the selection passes to the tube tapped
  std::string undone;    // a move taken back: the ball moved back
  std::string won;       // the level won
  std::string wonBoard;  // a board from outside the catalogue won

  template <class V>
  void Visit(V& v) {
    v("moved", moved);
    v("refused", refused);
    v("undone", undone);
    v("won", won);
    v("wonBoard", wonBoard);
  }

  // Each text whose slots do not read (a stray brace, a slot past {1}) is one error line naming
  // it and is dropped, so the board says nothing there.
  void Check();
  // Says `pattern` with its slots filled.
  static void Say(const std::string& pattern, int first, int second = 0);
};
