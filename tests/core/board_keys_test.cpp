// Playing by keys: a key pick does what a tap on that holder does, and the cursor moves over the
// board as the holders stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/controller/Zorvan_BoardKeys.h"
#include "platform/base/log.h"
#include "platform/ui/widgets.h"
#include "support/board_fixture.h"

namespace {

using testsupport::BoardTest;

class BoardKeysTest : public BoardTest {
 protected:
  void Key(const std::string& key) {
    eng.GetInput().QueueKeyDown(key);
    eng.GetInput().QueueKeyUp(key);
    eng.Step();
  }
  // A player's press on holder i, by a tap or by its key.
  void PressHolder(int i, bool byKey) {
    if (byKey) {
      Key(i == 9 ? "0" : std::to_string(i + 1));
    } else {
      Tap(i);
    }
  }
  int Cursor() {
    return Controller().GetObject()->GetComponent<Zorvan_BoardKeys>()->CursorHolder();
  }
  // All that a press shows and plays: each holder's balls, selection and top ball's look, the
  // log lines and the sounds.
  std::string Outcome(const engine::LogCapture& log) {
    std::string out;
    for (size_t i = 0; i < Controller().Holders().size(); ++i) {
      const Zorvan_Holder& h = Holder(static_cast<int>(i));
      out += "holder " + std::to_string(i) + ":";
      for (const int g : Groups(h)) out += " " + std::to_string(g);
      if (h.IsPending()) out += " selected";
      if (const Zorvan_Ball* top = h.TopBall())
        out += std::string(" ") + State(top) + (top->OutlineHidden() ? "" : " outlined");
      out += "\n";
    }
    for (const auto& line : log.Texts()) out += "log " + line + "\n";
    for (const auto& s : engine::Audio().Played())
      out += "sound " + s.clip + " " + std::to_string(s.volume) + "\n";
    return out;
  }
};

TEST_F(BoardKeysTest, AKeyPickDoesWhatATapOnThatHolderDoes) {
  struct Case {
    const char* name;
    Columns board;
    std::vector<int> before;  // presses before the one compared
    int press;
  };
  const Case cases[] = {
      {"select", {{1, 2}, {1}, {}}, {}, 0},
      {"drop on the same group", {{1, 2}, {2}, {}}, {0}, 1},
      {"drop in an empty holder", {{1, 2}, {1}, {}}, {0}, 2},
      {"refused drop passes the selection on", {{1, 2}, {1}, {}}, {0}, 1},
      {"deselect", {{1, 2}, {1}, {}}, {0}, 0},
      {"an empty holder is not selected", {{1, 2}, {1}, {}}, {}, 2},
      {"the tenth holder by 0", {{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {1, 1}}, {}, 9},
  };
  int no = 500;  // a level number of its own for each board: no stored moves come back
  for (const Case& c : cases) {
    std::string outcomes[2];
    for (const bool byKey : {false, true}) {
      Open(c.board, GameMode::Easy, ++no);
      for (const int i : c.before) PressHolder(i, byKey);
      engine::Audio().ClearPlayed();
      engine::LogCapture log;
      PressHolder(c.press, byKey);
      outcomes[byKey ? 1 : 0] = Outcome(log);
    }
    EXPECT_EQ(outcomes[1], outcomes[0]) << c.name;
    EXPECT_NE(outcomes[0].find("holder"), std::string::npos) << c.name;
  }
}

TEST_F(BoardKeysTest, KeysNameHoldersInBoardOrderAndPressNothingBehindAPanelOrAnAd) {
  const std::pair<const char*, int> keys[] = {
      {"1", 0},         {"9", 8},  {"0", 9},       {"keypad 1", 0}, {"keypad 0", 9},
      {"q", 10},        {"p", 19}, {"a", 20},      {"l", 28},       {"c", -1},
      {"keypad q", -1}, {"z", -1}, {"return", -1}, {"escape", -1},  {"", -1}};
  for (const auto& [key, holder] : keys)
    EXPECT_EQ(Zorvan_BoardKeys::HolderForKey(key), holder) << key;

  // A key beyond the board, and a key while a panel covers the board, press nothing.
  Open({{1, 2}, {1}});
  Key("3");
  Key("q");
  EXPECT_FALSE(Holder(0).IsPending() || Holder(1).IsPending());
  engine::Object* veil = eng.CreateObject("Veil");
  veil->AddComponent<engine::Canvas>()->SetSortOrder(1000);
  eng.CreateObject("VeilPicture", veil)->AddComponent<engine::Image>();
  Key("1");
  EXPECT_FALSE(Holder(0).IsPending()) << "the panel in front takes the key as it takes a tap";
  eng.Destroy(veil);
  eng.Step();
  // Behind a full-screen ad the game is paused: no key acts, then or after.
  eng.SetPaused(true);
  Key("1");
  Key("right");
  eng.SetPaused(false);
  eng.Step();
  EXPECT_FALSE(Holder(0).IsPending());
  EXPECT_EQ(Cursor(), -1);
  Key("1");
  EXPECT_TRUE(Holder(0).IsPending());
}

TEST_F(BoardKeysTest, TheCursorMovesOverTheRowsAndEnterPressesItsHolder) {
  // Seven holders: a row of five over a row of two.
  Open({{1}, {2}, {3}, {1, 1}, {2, 2}, {3, 3}, {}});
  EXPECT_EQ(Cursor(), -1) << "no cursor before an arrow key";
  Key("right");
  EXPECT_EQ(Cursor(), 0) << "the first arrow shows the cursor";
  Key("left");
  EXPECT_EQ(Cursor(), 6) << "round the start";
  Key("up");
  EXPECT_EQ(Cursor(), 1) << "the nearest holder across in the row above";
  Key("right");
  Key("right");
  Key("right");
  EXPECT_EQ(Cursor(), 4);
  Key("down");
  EXPECT_EQ(Cursor(), 6) << "the nearest of the row below";
  Key("down");
  EXPECT_EQ(Cursor(), 6) << "no row below: it stays";
  Key("4");
  EXPECT_EQ(Cursor(), 3) << "a pick moves the cursor along";
  EXPECT_TRUE(Holder(3).IsPending());
  Key("down");
  Key("return");
  EXPECT_EQ(Groups(Holder(6)), (std::vector<int>{1})) << "return drops on the cursor's holder";

  Tap(0);
  EXPECT_EQ(Cursor(), -1) << "a press of the pointer hides the cursor";
  Key("return");
  EXPECT_TRUE(Holder(0).IsPending()) << "return without a cursor presses nothing";
}

}  // namespace
