// Every panel in every language, drawn at a phone's 1080 x 1920 and at a 1920 x 1080 landscape
// window: each text lies within its box at the size it is drawn (after the one fitting rule),
// and every text shown is a key of the string table.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/service/AdmobAdsManagerZV.h"
#include "apps/driver/driver.h"
#include "core/controller/LevelAutoplay.h"
#include "core/prefs/PrefKeys.h"
#include "core/timer/TimeManager.h"
#include "platform/ads_network/ad_unit_directory.h"
#include "platform/engine/backend.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/strings.h"
#include "support/driver_fixture.h"
#include "support/scoped_env.h"
#include "ui/editor/Zorvan_EditorPanel.h"
#include "ui/game/Zorvan_GameScreens.h"
#include "ui/menu/Zorvan_CodePanel.h"
#include "ui/popup/Zorvan_PopUpPanel.h"
#include "ui/settings/Zorvan_Rating.h"
#include "ui/settings/Zorvan_SettingsPanel.h"
#include "ui/start/Zorvan_SharedUI.h"

namespace {

namespace fs = std::filesystem;

// Plays one long session of the game per language and window shape. Start builds the driver, Do
// sends it commands, and Check builds the draw list of the current screen and measures its texts.
// Some screens are reached by driver commands, others by calling a panel's methods directly, and
// EveryPanel sweeps up panels that are still closed. The steps are ordered: each leaves the game
// where the next one begins, so dialogs and panels are closed again after their check. Two
// counters, compared at the end, show that no check was left out.
struct FitCase {
  std::string language;
  const char* shape;
  engine::Vec2Int size;
};
// GoogleTest finds this by argument-dependent lookup and prints it for the parameter, instead of
// the struct's raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.language << " " << c.shape;
}

// Six languages in two shapes give 12 cases.
std::vector<FitCase> Cases() {
  std::vector<FitCase> out;
  for (const char* lang : {"en", "de", "fr", "es", "pt-BR", "it"}) {
    out.push_back({lang, "portrait", {1080, 1920}});
    out.push_back({lang, "landscape", {1920, 1080}});
  }
  return out;
}

class LanguageFitTest : public ::testing::TestWithParam<FitCase> {
 protected:
  // The members below are initialised before this body runs, so root and the data variable are
  // already set here.
  LanguageFitTest() { testsupport::FreshGameFolder(root); }

  // A skip or a failed assertion returns from this function only, so the test body must look at
  // IsSkipped and HasFatalFailure before it uses d.
  void Start() {
    driver::DriverOptions options;
    options.screen = GetParam().size;
    options.language = GetParam().language;
    options.shot = driver::BuildShotFunction();
    if (!options.shot) GTEST_SKIP() << "this build draws no pictures";
    d = std::make_unique<driver::Driver>(out, std::move(options));
    ASSERT_TRUE(d->Start());
    ASSERT_TRUE(engine::HasTextMeasurer());
    // Without this, a language that failed to load would be checked as another one under this
    // case's name.
    ASSERT_EQ(engine::Strings().Language(), GetParam().language);
    testsupport::WithoutAds(*d);
  }
  void Do(const std::string& command) {
    // The stream keeps the answers of the whole session. Searching only what was added after this
    // point stops an earlier "ok" from passing for this command's.
    const size_t from = out.str().size();
    d->Execute(command);
    const std::string said = out.str().substr(from);
    ASSERT_NE(said.find("ok"), std::string::npos) << command << ": " << said;
  }
  // Gives the first match, or null when there is none, so callers assert on the result before
  // using it.
  template <class T>
  T* Find() {
    auto all = d->GetEngine().FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : all.front();
  }

  // Draws the screen as it is and names every text that does not fit its box; `shows` (in
  // English) is among the texts drawn.
  void Check(const std::string& panel, const engine::Phrase& shows) {
    Do("wait 1");
    engine::DrawList list;
    engine::BuildUiDrawList(list, GetParam().size);
    // An empty phrase counts as shown from the start; such a call checks only that the texts fit.
    bool shown = shows.pattern.empty();
    const std::string wanted = engine::Strings().Show(shows);
    for (const engine::UiDraw& u : list.ui) {
      if (u.kind != engine::UiDraw::Kind::Text || u.text == nullptr || u.text->empty()) continue;
      // Compares the whole text in the case's language, and must come before the fit test, whose
      // continue would pass over every text that fits.
      shown = shown || *u.text == wanted;
      if (engine::FitsItsBox(u)) continue;
      const int size = static_cast<int>(u.fontSize);
      // These sizes only fill in the message; FitsItsBox has already decided. A wrapped text is
      // measured at its box's width, any other with 0.
      const engine::Vec2 m = engine::MeasureText(*u.text, size, u.bold, u.wrap ? int(u.w) : 0);
      ADD_FAILURE() << panel << ", " << GetParam().language << ", " << GetParam().shape << ": \""
                    << *u.text << "\" takes " << m.x << " x " << m.y << " px at " << size
                    << " px in a box of " << u.w << " x " << u.h;
    }
    EXPECT_TRUE(shown) << panel << " does not show \"" << wanted << "\"";
    ++checked;
  }
  // Every panel of the scene not yet open, opened in turn: a panel a new screen brings is
  // checked without being named here.
  void EveryPanel(const std::string& scene) {
    for (auto* p : d->GetEngine().FindObjectsOfType<Zorvan_ShowHidable>(true)) {
      const engine::Object* parent = p->GetObject()->Parent();
      // A panel under an inactive parent is passed over, as showing it would not put it on screen.
      // One without a parent is taken.
      if (p->Showing() || (parent != nullptr && !parent->ActiveInHierarchy())) continue;
      p->Show(false, nullptr);
      Check(scene + ": " + p->GetObject()->Name(), {});
      // Check lets game time pass, so the panel may have closed by itself.
      if (p->Showing()) p->Hide(false, nullptr);
      // Goes up once per Check made here, so checked - swept leaves just the checks the test
      // names.
      ++swept;
    }
  }
  // Closes the shared pop-up after the check, so that the next dialog starts from a closed one.
  void Dialog(const std::string& name, const std::string& title) {
    Check(name, title);
    Zorvan_SharedUIManager::PopUpPanel()->Hide(false, nullptr);
  }

  // Each case has its own folder. The order of these members matters: dataDir is built from root,
  // and d, declared after the stream and the variable, is destroyed before them.
  fs::path root = fs::path(::testing::TempDir()) / "zorvan_language_fit" /
                  (GetParam().language + "_" + GetParam().shape);
  testsupport::ScopedEnv dataDir{"ZORVAN_DATA_DIR", (root / "data").string()};
  std::ostringstream out;
  std::unique_ptr<driver::Driver> d;
  int checked = 0;
  int swept = 0;
};

TEST_P(LanguageFitTest, EveryPanelsTextsFitTheirBoxes) {
  Start();
  if (IsSkipped() || HasFatalFailure()) return;
  Check("the splash's consent card", "Before you play");
  Do("press Yes");
  Do("wait 12");
  Check("the menu", "Play");

  Do("click Settings");
  Check("the settings panel", "Settings");
  auto* settings = Find<Zorvan_SettingsPanel>();
  ASSERT_NE(settings, nullptr);
  settings->OnClickLook(3);
  Dialog("the dialog of too few coins", "Not enough coins");
  // The same click is made twice: short of coins it brings the refusal, and with 12345 coins the
  // confirmation.
  PrefKeys::Write(PrefKeys::COINS, 12345);
  settings->OnClickLook(3);
  Dialog("the confirmation of a ball look", "Ball look");
  settings->Hide(false, nullptr);

  EveryPanel("the menu");

  // Play a code with its refusals shown, the long ones among them.
  auto* code = Find<Zorvan_CodePanel>();
  ASSERT_NE(code, nullptr);
  code->Show(false, nullptr);
  for (const char* refused : {"", "Ab#cd", "B", "AB", "BBBBBB"}) {
    code->SetCode(refused);
    EXPECT_FALSE(code->OnClickPlay()) << refused;
    // A refusal without a message would leave the check below nothing new to measure.
    EXPECT_NE(code->Message(), "") << refused;
    Check(std::string("the code panel refusing \"") + refused + "\"", {});
  }
  code->Hide(false, nullptr);

  // The board editor with a flaw, a refused tap, and its longest verdict and notice.
  auto* editor = Find<Zorvan_EditorPanel>();
  ASSERT_NE(editor, nullptr);
  editor->Show(false, nullptr);
  editor->Choose(0);
  editor->TapHolder(0);
  Check("the editor with a colour short", {});
  // With the tap above, this makes five on holder 0; by the last one the notice must be filled.
  for (int i = 0; i < 4; ++i) editor->TapHolder(0);
  EXPECT_NE(editor->NoticeText(), "");
  Check("the editor refusing a tap", {});
  engine::Object* verdict = d->GetEngine().FindObject("editorVerdict");
  engine::Object* notice = d->GetEngine().FindObject("editorNotice");
  ASSERT_TRUE(verdict != nullptr && notice != nullptr);
  // Filled in, it reads "Can be won in 199 moves", then "after 12345678 positions": wide numbers
  // that stretch the line.
  const engine::Phrase longest(
      "Can be won in {0} moves; a shorter way is not ruled out after {1} positions.",
      {199, 12345678});
  verdict->GetComponent<engine::Text>()->SetText(longest);
  notice->GetComponent<engine::Text>()->SetText(
      "The game could not prove this board in time: it does not open.");
  // Naming the phrase also proves that the text set by hand was still there after the check's
  // wait.
  Check("the editor's longest verdict", longest);
  editor->OnClickClear();
  editor->Hide(false, nullptr);
  Zorvan_EditorPanel::ForgetComposition();

  auto* rating = Find<Zorvan_RatingPopUp>();
  ASSERT_NE(rating, nullptr);
  rating->Show(false, nullptr);
  Check("the rating card", "Enjoying Zorvan?");
  rating->Hide(false, nullptr);

  if (GetParam().size.x > GetParam().size.y) {
    // A phone held sideways: the turn card.
    auto& backend = static_cast<engine::HeadlessBackend&>(d->GetEngine().GetBackend());
    // At 0.4 points a pixel, 1920 x 1080 becomes 768 x 432 points, low enough for the card.
    backend.SetPointsPerPixel(0.4f);
    Check("the turn card", "Turn your phone upright to play.");
    // The card must be gone before the next press, since it covers the buttons beneath it.
    backend.SetPointsPerPixel(1);
    Do("wait 1");
  }

  Do("press Play");
  Check("the levels panel", "Easy");
  Do("press 1");
  Do("wait 7");
  Check("the tutorial", "How to play");
  Do("press Got it");
  Check("the game screen", engine::Phrase("Level {0}", {1}));

  EveryPanel("the game scene");

  auto* play = Find<Zorvan_GamePlayPanel>();
  ASSERT_NE(play, nullptr);
  play->OnClickMenu();
  Dialog("the exit dialog", "Exit?");
  play->OnClickHint();
  Dialog("the hint's confirmation", "Hint");
  play->OnClickBooster();
  Dialog("the extra tube's confirmation", "Extra tube");
  play->OnClickSkip();
  Dialog("the skip's confirmation", "Skip");
  play->OnClickUndo();
  Dialog("the undo's confirmation", "Undo Move");
  play->ShowNoMoreMoves();
  Dialog("the notice of no more moves", "No more moves");

  Game::Zorvan_UIManager::Instance()->Levelfail(true);
  Check("the level-failed card", "Time is up");
  Game::Zorvan_UIManager::Instance()->Levelfail(false);
  Do("wait 1");

  ASSERT_TRUE(autoplay::SolveAndPlay());
  Do("wait 4");
  Check("the level-complete card", "Continue");
  // Landscape has one more for the turn card. The five refused codes count singly, and a Check or
  // Dialog added to this test changes both numbers.
  EXPECT_EQ(checked - swept, GetParam().size.x > GetParam().size.y ? 26 : 25);
  EXPECT_GE(swept, 6) << "the panels of the menu and the game scene";

  std::string missing;
  // Read last, so that it covers the texts of the whole session.
  for (const std::string& t : engine::Strings().Missing()) missing += "\n  \"" + t + "\"";
  EXPECT_TRUE(missing.empty()) << "shown, but no key of strings/en.json:" << missing;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageFitTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           std::string name = info.param.language + "_" + info.param.shape;
                           for (char& c : name) {
                             // GoogleTest allows only letters, digits and underscores here:
                             // "pt-BR_portrait" becomes "pt_BR_portrait".
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
