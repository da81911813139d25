// The driver's protocol on a small scene of this test's own: every answer and log line is one
// line, and what press and click start is timed as what a tap starts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/driver/driver.h"
#include "platform/base/log.h"
#include "platform/ui/widgets.h"
#include "platform/world/world.h"
#include "support/engine_fixture.h"

namespace {

// A button in the middle of the screen (reference pixels 540, 960), labelled "Start".
constexpr const char* kScene = R"({"objects": [
  {"id": "canvas", "components": [{"type": "Canvas"}]},
  {"id": "start", "parent": "canvas", "components": [
    {"type": "RectTransform", "fields": {"size": [400, 200]}},
    {"type": "Image", "fields": {"color": "#40a040"}}, {"type": "Button"}]},
  {"id": "startLabel", "parent": "start", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
    {"type": "Text", "fields": {"text": "Start"}}]}
]})";

class DriverProtocolTest : public testsupport::EngineTest {
 protected:
  DriverProtocolTest() {
    engine::RegisterWorldComponents();
    engine::RegisterUiComponents();
    AddScene("start", kScene);
    EXPECT_TRUE(eng.LoadSceneNow("start"));
    eng.Step();
  }
  // What the command wrote, line by line.
  std::vector<std::string> Send(std::string_view command) {
    const size_t from = out.str().size();
    d.Execute(command);
    std::vector<std::string> lines;
    std::istringstream in(out.str().substr(from));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  std::ostringstream out;
  driver::Driver d{eng, out};
};

// A log message with a newline (a database's check report has them) and a command with control
// bytes and broken UTF-8 in it: each line out is one line, its bytes escaped.
TEST_F(DriverProtocolTest, LogLinesAndAnswersStayOneLineEach) {
  engine::LogCapture capture;
  const size_t from = out.str().size();
  engine::LogWarning("*** in database main ***\nPage 3: btree\r\n\x1b[2J");
  EXPECT_EQ(out.str().substr(from),
            "[warning] *** in database main ***\\nPage 3: btree\\r\\n\\x1b[2J\n");
  EXPECT_EQ(capture.Texts().back(), "*** in database main ***\nPage 3: btree\r\n\x1b[2J")
      << "the message itself is kept as it was";

  static constexpr char kBogus[] = "bo\rgus\x1b[31m\0\xff\xc3\x28 caf\xc3\xa9";
  const auto lines = Send(std::string_view(kBogus, sizeof kBogus - 1));
  ASSERT_EQ(lines.size(), 1u) << out.str();
  EXPECT_EQ(lines[0].rfind("error: unknown command \"bo\\rgus\\x1b[31m\\x00\\xff\\xc3(\"", 0), 0u)
      << lines[0];
  const auto pressed = Send("press St\nart\xe2\x82");
  ASSERT_EQ(pressed.size(), 1u) << out.str();
  EXPECT_EQ(pressed[0],
            "error: no active button labelled 'St\\nart\\xe2\\x82' (labels: \"Start\")");
}

// A timed call 0.5 s after the button's click fires on the same frame, counted from the command,
// whether the button was tapped, pressed by its label or clicked by its name; and the click
// itself comes in the frame the command runs, as a tap's.
TEST_F(DriverProtocolTest, WhatPressAndClickStartIsTimedAsAfterATap) {
  engine::Object* start = eng.FindObject("start");
  ASSERT_NE(start, nullptr);
  uint64_t clicked = 0, fired = 0;
  start->GetComponent<engine::Button>()->onClick.Add([&] {
    clicked = eng.FrameCount();
    start->GetComponent<engine::Button>()->Invoke("timed", 0.5f, [&] { fired = eng.FrameCount(); });
  });
  for (const char* command : {"tap 540 960", "press Start", "click start"}) {
    SCOPED_TRACE(command);
    clicked = fired = 0;
    const uint64_t before = eng.FrameCount();
    const auto answer = Send(command);
    ASSERT_EQ(answer.size(), 1u);
    ASSERT_EQ(answer[0].rfind("ok ", 0), 0u) << answer[0];
    EXPECT_EQ(clicked, before + 1) << "the click comes in the frame the command runs";
    ASSERT_EQ(Send("wait 1")[0].rfind("ok ", 0), 0u);
    EXPECT_EQ(fired, before + 31) << "30 frames of 1/60 s after the click's frame";
  }
}

// A tap that press or click queued but that the frame did not deliver to its target (here the
// scene changes first) is an error, not an "ok".
TEST_F(DriverProtocolTest, PressAndClickSayWhenTheTapDidNotClickTheTarget) {
  AddScene("empty", R"({"objects": []})");
  for (const char* command : {"press Start", "click start"}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(eng.LoadSceneNow("start"));
    eng.LoadScene("empty");  // at the start of the next frame
    const auto answer = Send(command);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(
        answer[0].rfind("error: the tap on \"start\" did not click it: what was there changed "
                        "before the frame read the tap, frame ",
                        0),
        0u)
        << answer[0];
  }
  ASSERT_TRUE(eng.LoadSceneNow("start"));
  EXPECT_EQ(Send("press Start")[0].rfind("ok pressed \"Start\" on start, frame ", 0), 0u);
}

}  // namespace
