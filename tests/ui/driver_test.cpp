/*
 * Runs one scripted first start through `driver::Driver` on the fixture's engine and checks what
 * it writes back. Good and bad commands go in as one text, the answers are collected from the
 * output stream and compared in order, and the JSON of the `state` answer is then read for the
 * scene, board and prefs the run left.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/driver/driver.h"
#include "support/screens_fixture.h"

namespace {

using testsupport::ScreensTest;

// A first start played through the driver's commands on this test's engine: consent, the menu
// after 10 s, a tile, the tutorial closed, a move; every bad command answers with its reason and
// the run goes on until quit.
TEST_F(ScreensTest, TheDriverAnswersEveryCommandAndGoesOnAfterErrors) {
  PrefKeys::Write(PrefKeys::HAVE_SETUP_CONSENT, 0);
  PrefKeys::WriteFlag(PrefKeys::IS_FIRST_TIME, true);
  ASSERT_TRUE(eng.LoadSceneNow("Zorvan_Start"));
  RemoveRealAds();
  std::ostringstream out;
  driver::Driver d(eng, out);
  std::istringstream script(R"(frames 1
press Yes
wait 10.5
press Play
wait 0.5
click LevelTile
wait 6
press Got it
wait 0.5
holder 1
holder 3
holder 9
frames x
wait -1
tap 1 two
press Nothing
click Nobody
bogus
shot out.png
state
quit
frames 1
)");
  d.Run(script);
  std::vector<std::string> answers;
  std::istringstream lines(out.str());
  for (std::string l; std::getline(lines, l);) {
    if (l.rfind('[', 0) == 0) continue;  // log lines
    // An "ok" with details is cut to "ok", but one holding a brace stays whole because its JSON is
    // parsed below.
    answers.push_back(l.rfind("ok", 0) == 0 && l.find('{') == std::string::npos ? "ok" : l);
  }
  // Each answer starts so.
  const std::vector<std::string> expected = {
      "ok",
      "ok",
      "ok",
      "ok",
      "ok",
      "ok",
      "ok",
      "ok",
      "ok",
      "ok",
      "ok",
      "error: bad number \"9\": the board has 4 holders, 0 to 3",
      "error: bad number \"x\": frames takes a whole number",
      "error: bad number \"-1\": wait takes seconds",
      "error: bad number \"two\"",
      "error: no active button labelled 'Nothing'",
      "error: no object named 'Nobody'",
      "error: unknown command \"bogus\"",
      "error: shot needs the SDL renderer",
      "ok {",
      "ok"};
  // The script has 22 commands and 21 answers are expected, since `frames 1` after `quit` gets
  // none. The loop below indexes both lists, so a difference in size has to stop the test here.
  ASSERT_EQ(answers.size(), expected.size()) << out.str();
  for (size_t i = 0; i < expected.size(); ++i) {
    // `rfind` from position 0 tests for a prefix, so an answer may say more than is listed.
    EXPECT_EQ(answers[i].rfind(expected[i], 0), 0u) << answers[i];
  }
  EXPECT_TRUE(d.Ended()) << "nothing after quit";

  // `quit` answers last, so the state is the answer before it; `substr(3)` drops "ok " and leaves
  // the JSON.
  const auto state = nlohmann::json::parse(answers[answers.size() - 2].substr(3));
  EXPECT_EQ(state["scene"], "Zorvan_Main");
  EXPECT_EQ(state["board"]["mode"], "Easy");
  EXPECT_EQ(state["board"]["level"], 1);
  EXPECT_TRUE(state["board"]["selected"].is_null()) << "a move was made: nothing selected";
  EXPECT_EQ(state["Timeover"], false);
  EXPECT_EQ(state["prefs"]["HaveSetupConsent"], 1);
  EXPECT_EQ(state["prefs"]["IsFirstTime"], 0);
  EXPECT_EQ(state["coins"], 0);
  bool levelCaption = false;
  for (const auto& t : state["texts"]) levelCaption |= t["text"] == "Level 1";
  EXPECT_TRUE(levelCaption);
}

}  // namespace
