#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/driver/driver.h"
#include "support/screens_fixture.h"

namespace {

using testsupport::ScreensTest;

// A first start played through the driver's commands: consent, the menu after 10 s, a tile,
// the tutorial closed, a move; every bad command answers with its reason and the run goes on.
TEST_F(ScreensTest, TheDriverAnswersEveryCommandAndGoesOnAfterErrors) {
  PrefKeys::Write(PrefKeys::HAVE_SETUP_CONSENT, 0);
  PrefKeys::WriteFlag(PrefKeys::IS_FIRST_TIME, true);
  ASSERT_TRUE(eng.LoadSceneNow("Zorvan_Start"));
  driver::Driver d(eng);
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
quit
frames 1
)");
  std::ostringstream out;
  driver::RunScript(d, script, out);
  std::vector<std::string> answers;
  std::istringstream lines(out.str());
  for (std::string l; std::getline(lines, l);)
    answers.push_back(l.rfind("ok frame", 0) == 0 ? "ok" : l);
  const std::vector<std::string> expected = {"ok",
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
                                             "error: no holder 9 (the board has 5)",
                                             "error: frames needs one whole number, got \"x\"",
                                             "error: wait needs a number of seconds, got \"-1\"",
                                             "error: tap needs two numbers X Y, got \"1 two\"",
                                             "error: no active button labelled 'Nothing'",
                                             "error: no object named 'Nobody'",
                                             "error: unknown command \"bogus\"",
                                             "error: no renderer",
                                             "ok"};
  EXPECT_EQ(answers, expected);
  EXPECT_TRUE(d.Done()) << "nothing after quit";

  const auto state = nlohmann::json::parse(d.State());
  EXPECT_EQ(state["scene"], "Zorvan_Main");
  EXPECT_EQ(state["board"]["mode"], "Easy");
  EXPECT_EQ(state["board"]["level"], 1);
  EXPECT_EQ(state["board"]["selected"], -1) << "a move was made: nothing selected";
  EXPECT_EQ(state["Timeover"], false);
  EXPECT_EQ(state["prefs"]["HaveSetupConsent"], 1);
  EXPECT_EQ(state["prefs"]["IsFirstTime"], 0);
  EXPECT_EQ(state["coins"], 0);
  bool levelCaption = false;
  for (const auto& t : state["texts"]) levelCaption |= t == "Level 1";
  EXPECT_TRUE(levelCaption);
}

}  // namespace
