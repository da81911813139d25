// "Play a code": typed, pasted and mended codes in the menu's field, each bad code's message, a
// board that cannot be won refused before play, a good one opened with its proven par; a code
// the game starts with played as the menu comes; the share buttons copy the board's code.
#include <gtest/gtest.h>

#include <string>

#include "core/solver/board_code.h"
#include "platform/base/browser.h"
#include "platform/world/text_entry.h"
#include "support/screens_fixture.h"
#include "ui/game/Zorvan_GameScreens.h"
#include "ui/menu/Zorvan_CodePanel.h"

namespace {

using zorvan::solver::Board;
using zorvan::solver::EncodeBoard;

class CodePanelTest : public testsupport::ScreensTest {
 protected:
  Zorvan_CodePanel& Panel() { return *Find("CodePanel")->GetComponent<Zorvan_CodePanel>(); }
  void OpenPanel() {
    Open("Zorvan_MainMenu");
    ASSERT_TRUE(Press("Play a code"));
    ASSERT_TRUE(Settle(&Panel(), Zorvan_ShowState::Show));
  }
  void Type(const std::string& text) {
    eng.GetInput().QueueText(text);
    eng.Step();
  }
  void Key(const std::string& key) {
    eng.GetInput().QueueKeyDown(key);
    eng.GetInput().QueueKeyUp(key);
    eng.Step();
  }
  bool AwaitBoard() {
    return eng.StepUntil(
        [&] {
          return Zorvan_LevelManager::Instance() != nullptr &&
                 Zorvan_LevelManager::Instance()->Outside() &&
                 !Zorvan_SharedUIManager::LoadingPanel()->Showing();
        },
        900);
  }
  // One ball to put on its group: par 1.
  const std::string small = EncodeBoard(Board{4, {{0, 0, 0}, {1, 1, 1, 1}, {0}, {}}}).code;
};

TEST_F(CodePanelTest, TypedAndPastedCodesGetTheirMessageOrOpenTheirBoard) {
  OpenPanel();
  EXPECT_EQ(TextOf("CodeField"), "Type or paste a code");
  ASSERT_TRUE(Press("Play"));
  EXPECT_EQ(Panel().Message(), "Type or paste a code first.");

  Type("Ab.");
  EXPECT_EQ(TextOf("CodeField"), "Ab.");
  Key("return");
  EXPECT_EQ(Panel().Message(),
            "\".\" at place 3 is not a code character: codes use A-Z, a-z, 0-9, - and _.");
  Key("backspace");
  Key("backspace");
  Key("backspace");
  EXPECT_EQ(Panel().Message(), "") << "an edit clears the message";

  std::string wrong = small;
  wrong.back() = wrong.back() == 'B' ? 'C' : 'B';
  const std::string stuck = EncodeBoard(Board{4, {{0, 1, 0, 1}, {1, 0, 1, 0}}}).code;
  const struct {
    std::string code;
    const char* message;
  } cases[] = {
      {wrong, "The check character does not match: a character is wrong or two are swapped."},
      {"A" + small, "No code starts with A"},
      {std::string(30, 'B'), "A code has 2 to 24 characters."},
      {stuck, "This board cannot be won: no sequence of moves sorts it."},
  };
  for (const auto& c : cases) {
    Panel().SetCode(c.code);
    ASSERT_TRUE(Press("Play"));
    EXPECT_EQ(Panel().Message().find(c.message), 0u) << c.code << ": " << Panel().Message();
    EXPECT_EQ(eng.ActiveSceneName(), "Zorvan_MainMenu");
  }

  // Pasted with the spaces a message carries around it, into an emptied field.
  Panel().SetCode("");
  engine::TextEntry().Copy("  " + small + "\n");
  ASSERT_TRUE(Press("Paste"));
  EXPECT_EQ(Panel().Code(), small);
  ASSERT_TRUE(Press("Play"));
  ASSERT_TRUE(AwaitBoard());
  EXPECT_EQ(Zorvan_LevelManager::Instance()->Par(), 1);
  EXPECT_EQ(Zorvan_LevelManager::Instance()->Outside()->key, small);
  EXPECT_EQ(Zorvan_LevelManager::Instance()->Outside()->kind, "Code");
  EXPECT_EQ(TextOf("LevelText"), "Shared");
}

TEST_F(CodePanelTest, ACodeTheGameStartsWithIsPlayedAsTheMenuComes) {
  Zorvan_CodePanel::PendingCode = small;
  Open("Zorvan_MainMenu");
  ASSERT_TRUE(AwaitBoard());
  EXPECT_FALSE(Zorvan_CodePanel::PendingCode) << "played once";

  Zorvan_CodePanel::PendingCode = "nonsense!";
  Open("Zorvan_MainMenu");
  eng.Step();
  EXPECT_TRUE(Panel().Showing()) << "a bad code stays in the panel with its message";
  EXPECT_EQ(Panel().Code(), "nonsense!");
  EXPECT_NE(Panel().Message().find("\"!\" at place 9"), std::string::npos) << Panel().Message();
}

// The level screen's share: Skip's place on a board from a code, and the win card's on every
// board. The desktop copies the code; a page copies its address with ?board=.
TEST_F(CodePanelTest, ShareCopiesTheBoardsCodeOrThePagesAddress) {
  OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 3));
  eng.Step();
  EXPECT_TRUE(Find("Skip")->ActiveSelf());
  EXPECT_FALSE(Find("Share")->ActiveSelf()) << "a level of the catalogue keeps Skip";
  const std::string code = Game::Zorvan_UIManager::Instance()->ShareBoard();
  EXPECT_EQ(code, EncodeBoard(Zorvan_LevelManager::Instance()->StartBoard()).code);
  EXPECT_EQ(engine::TextEntry().Paste(), code);
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  EXPECT_EQ(Texts(PopUp()), "Share this board / Copied to the clipboard:\n" + code + " [Ok]");
  ASSERT_TRUE(Press("Ok"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));

  Open("Zorvan_MainMenu");
  Panel().Show(false, nullptr);
  Panel().SetCode(small);
  ASSERT_TRUE(Panel().OnClickPlay());
  ASSERT_TRUE(AwaitBoard());
  EXPECT_FALSE(Find("Skip")->ActiveSelf());
  ASSERT_TRUE(Find("Share")->ActiveSelf());
  engine::Browser().SetPageAddress("https://example.org/zorvan/");
  engine::TextEntry().Copy("");
  ASSERT_TRUE(Press("Share"));
  EXPECT_EQ(engine::TextEntry().Paste(), "https://example.org/zorvan/?board=" + small);
  engine::Browser().SetPageAddress("");
}

}  // namespace
