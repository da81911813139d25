// What a player may ask of the screen besides the game: less motion (from the system), and the
// announcer that speaks for a screen reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/announcer.h"
#include "platform/base/reduce_motion.h"
#include "platform/world/world.h"
#include "support/engine_fixture.h"
#include "support/scoped_env.h"

namespace {

using testsupport::ScopedEnv;

class AssistiveTest : public testsupport::EngineTest {
 protected:
  // The base fixture is built first, then the world components are registered, before a test body
  // adds an Animator or a Sparkle.
  AssistiveTest() { engine::RegisterWorldComponents(); }
};

// nullopt means that the source does not decide, which is different from false: a variable of "0"
// settles the question, while "yes" leaves it to the settings files.
TEST(ReduceMotionRule, TheVariableDecidesElseGtksSettingsSay) {
  EXPECT_EQ(engine::ReduceMotionFromVariable(nullptr), std::nullopt);
  EXPECT_EQ(engine::ReduceMotionFromVariable("1"), true);
  EXPECT_EQ(engine::ReduceMotionFromVariable(" 0 "), false);
  EXPECT_EQ(engine::ReduceMotionFromVariable("yes"), std::nullopt) << "only 1 or 0";

  struct Case {
    const char* name;
    const char* ini;
    // The opposite sense of the key in the file: gtk-enable-animations=false gives true here, and
    // a file that does not set the key under [Settings] gives nullopt.
    std::optional<bool> off;
  };
  const Case cases[] = {
      {"animations off", "[Settings]\ngtk-enable-animations=false\n", true},
      {"off as 0, spaced, any case", "[Settings]\n  gtk-enable-animations = FALSE\r\n", true},
      {"on", "[Settings]\ngtk-enable-animations=1\n", false},
      {"the last line wins", "[Settings]\ngtk-enable-animations=0\ngtk-enable-animations=true\n",
       false},
      {"not said", "[Settings]\ngtk-theme-name=Adwaita\n", std::nullopt},
      {"another section", "[Other]\ngtk-enable-animations=false\n", std::nullopt},
      {"a comment", "[Settings]\n# gtk-enable-animations=false\n", std::nullopt},
      {"a longer key", "[Settings]\ngtk-enable-animations-x=false\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::GtkAnimationsOff(c.ini), c.off);
  }
}

TEST(ReduceMotionRule, TheSystemIsReadFromTheVariableThenGtk3ThenGtk4) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "zorvan_reduce_motion";
  // Settings files left by an earlier run would answer the first check, which needs a folder
  // without any.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "gtk-4.0");
  ScopedEnv config("XDG_CONFIG_HOME", dir.string());
  // An empty variable decides nothing, so the files are consulted whatever the environment of the
  // test run holds.
  ScopedEnv unset("ZORVAN_REDUCE_MOTION", "");
  EXPECT_FALSE(engine::SystemAsksReduceMotion()) << "no settings file";
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the next line reads it.
  std::ofstream(dir / "gtk-4.0" / "settings.ini") << "[Settings]\ngtk-enable-animations=false\n";
  EXPECT_TRUE(engine::SystemAsksReduceMotion()) << "gtk-4.0 says it";
  std::filesystem::create_directories(dir / "gtk-3.0");
  // The two files now disagree: gtk-4.0 still turns animations off, gtk-3.0 turns them on, and the
  // answer follows gtk-3.0.
  std::ofstream(dir / "gtk-3.0" / "settings.ini") << "[Settings]\ngtk-enable-animations=true\n";
  EXPECT_FALSE(engine::SystemAsksReduceMotion()) << "gtk-3.0 comes first";
  {
    ScopedEnv asked("ZORVAN_REDUCE_MOTION", "1");
    EXPECT_TRUE(engine::SystemAsksReduceMotion());
  }
  // Both files now ask for less motion, so a false answer can come only from the variable.
  std::ofstream(dir / "gtk-3.0" / "settings.ini") << "[Settings]\ngtk-enable-animations=0\n";
  ScopedEnv refused("ZORVAN_REDUCE_MOTION", "0");
  EXPECT_FALSE(engine::SystemAsksReduceMotion()) << "the variable wins";
}

TEST_F(AssistiveTest, TheAnnouncerRecordsTheNewestTextsAndHandsEachToItsHandler) {
  std::vector<std::string> heard;
  engine::Announcer().SetHandler([&](const std::string& t) { heard.push_back(t); });
  engine::Announcer().Say("");
  EXPECT_TRUE(engine::Announcer().Said().empty()) << "an empty text says nothing";
  const size_t limit = engine::AnnouncerService::kRecordLimit;
  // Five texts more than the record holds: "text 0" to "text 4" drop out, "text 5" becomes the
  // oldest kept, and the handler still hears every one.
  for (size_t i = 0; i < limit + 5; ++i) engine::Announcer().Say("text " + std::to_string(i));
  EXPECT_EQ(heard.size(), limit + 5);
  ASSERT_EQ(engine::Announcer().Said().size(), limit);
  EXPECT_EQ(engine::Announcer().Said().front(), "text 5");
  // TakeSaid hands over the record and empties it, as the next check shows, whereas Said only
  // looks.
  EXPECT_EQ(engine::Announcer().TakeSaid().back(), "text " + std::to_string(limit + 4));
  EXPECT_TRUE(engine::Announcer().Said().empty());
}

// A full stop is added only where a part lacks an end mark: "Undo Move" gains one, while "Exit?",
// "Loading..." and "Note:" stay as they are. Empty parts vanish without leaving a space, and no
// parts give an empty text.
TEST(JoinSentences, EachPartEndsASentence) {
  struct Case {
    std::vector<std::string> parts;
    const char* joined;
  };
  const Case cases[] = {
      {{"Exit?", "Are you sure want to exit the game?"},
       "Exit? Are you sure want to exit the game?"},
      {{"Undo Move", "Watch Video to Undo this Last Move"},
       "Undo Move. Watch Video to Undo this Last Move."},
      {{"", "Level 7", ""}, "Level 7."},
      {{"Loading...", "Note:", "x!"}, "Loading... Note: x!"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::JoinSentences(c.parts), c.joined);
}

// With less motion asked for, an animator put at a state's end shows its last pose at once, and a
// sparkle shows nothing and asks for no frames.
TEST_F(AssistiveTest, AStatePlayedAtItsEndShowsTheLastPoseAndSparklesStayDark) {
  eng.Scenes().RegisterText("anim/grow.json", R"({"duration": 0.25,
    "scale": [{"time": 0, "value": 1}, {"time": 0.25, "value": 2}]})");
  engine::Object* o = eng.CreateObject("ball");
  auto* anim = o->AddComponent<engine::Animator>();
  anim->SetStates({{"Grow", engine::AnimationClip::Load("anim/grow.json")}});
  // No frame is stepped before the checks below, so the scale of 2, the clip's value at 0.25
  // seconds, has to be applied by this call itself.
  anim->PlayAtEnd(engine::Animator::StringToHash("Grow"));
  EXPECT_EQ(anim->CurrentState(), "Grow");
  EXPECT_GE(anim->NormalizedTime(), 1.0f);
  EXPECT_FLOAT_EQ(o->LocalScale().x, 2);
  eng.Step(3);
  EXPECT_FLOAT_EQ(o->LocalScale().x, 2) << "the pose holds";

  EXPECT_FALSE(engine::ReduceMotion()) << "each game run starts with full motion";
  auto* sparkle = eng.CreateObject("spark")->AddComponent<engine::Sparkle>();
  // Gives the sparkle time to show particles at full motion; without that, the empty list further
  // down would prove nothing.
  eng.Step(6);
  std::vector<engine::Particle> particles;
  sparkle->Particles(particles);
  EXPECT_FALSE(particles.empty());
  // Zero means that a frame is wanted at once, as long as the sparkle is running.
  EXPECT_EQ(eng.SecondsUntilDue(), 0);
  // Set while the sparkle is already running, so it has to heed the setting after its creation
  // too.
  engine::SetReduceMotion(true);
  eng.Step();
  // Emptied so that anything found afterwards comes from the second call and not from the first.
  particles.clear();
  sparkle->Particles(particles);
  EXPECT_TRUE(particles.empty());
  // Infinity means that nothing waits for a frame: neither the dark sparkle nor the animator,
  // which still exists and holds its last pose.
  EXPECT_EQ(eng.SecondsUntilDue(), std::numeric_limits<double>::infinity());
}

}  // namespace
