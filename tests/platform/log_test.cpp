/*
 * Checks the log's three sides: captures that hold messages in memory, the run file that is
 * rotated at each opening, and the escaping that keeps each message on one line. Captures receive
 * the raw message, while the file receives the level, the escaped text and a newline. The file
 * tests clear their folder first, then open, log and close before reading the result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/base/line_text.h"
#include "platform/base/log.h"
#include "tools/Logging.h"

namespace {

TEST(Log, CaptureSeesEveryLineInOrderWithItsLevel) {
  engine::LogCapture capture;
  engine::LogInfo("one");
  engine::LogWarning("two");
  Logging::Log("ZV >> three");
  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(capture.Lines()[1].level, engine::LogLevel::Warning);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"one", "two", "ZV >> three"}));
}

TEST(Log, RunFileKeepsThePreviousRunAndDropsOlder) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "zorvan_logtest";
  std::filesystem::remove_all(dir);
  // Each opening moves the last log to zorvan.prev.log: the second run sets "first" aside, and the
  // third replaces it with "second".
  for (const char* run : {"first", "second", "third"}) {
    ASSERT_TRUE(engine::OpenRunLogFile(dir));
    engine::LogInfo(run);
    engine::CloseRunLogFile();
  }
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(dir / "zorvan.log"), "[info] third\n");
  EXPECT_EQ(read(dir / "zorvan.prev.log"), "[info] second\n");
  // A default-made directory iterator is the end, so this counts the entries: the current and the
  // previous log, with nothing left of "first".
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
}

// Control bytes and bytes that are not UTF-8 become escapes; the rest, backslashes and valid
// UTF-8 included, stays, so escaping escaped text changes nothing.
TEST(Log, OneLineEscapesControlBytesAndBrokenUtf8) {
  struct Case {
    const char* name;
    std::string in, out;
  };
  const Case cases[] = {
      {"plain", "ZV >> Admob:iad:LoadRequest_H_Ecpm", "ZV >> Admob:iad:LoadRequest_H_Ecpm"},
      {"line ends and tab", "a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
      {"escape, NUL, DEL", std::string("\x1b[2J\0\x7f", 6), "\\x1b[2J\\x00\\x7f"},
      {"UTF-8 kept", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2"},
      {"C1 control", "a\xc2\x85z", "a\\u0085z"},
      {"stray and cut bytes", "\xff\xc3(\xe2\x82", "\\xff\\xc3(\\xe2\\x82"},
      {"overlong and surrogate", "\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"backslash kept", "C:\\dir \\n", "C:\\dir \\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::OneLine(c.in), c.out) << c.name;
    // IsOneLine has to agree with OneLine: true exactly when escaping would change nothing.
    EXPECT_EQ(engine::IsOneLine(c.in), c.in == c.out) << c.name;
    EXPECT_EQ(engine::OneLine(c.out), c.out) << c.name << ": escaped text stays as it is";
  }
}

// A message with a newline (a database's check report) is one line of the run's file; captures
// keep the message as it was.
TEST(Log, AMessageWithLineBreaksIsOneLineOfTheFile) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "zorvan_logtest_oneline";
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(engine::OpenRunLogFile(dir));
  // The capture and the run file are open together, so one call shows both forms of the message.
  engine::LogCapture capture;
  engine::LogError("the store fails its check:\n*** in database main ***\nPage 3");
  engine::CloseRunLogFile();
  std::ifstream in(dir / "zorvan.log");
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(file, "[error] the store fails its check:\\n*** in database main ***\\nPage 3\n");
  EXPECT_EQ(capture.Texts().back(), "the store fails its check:\n*** in database main ***\nPage 3");
}

}  // namespace
