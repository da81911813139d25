// ReadLevelFile takes files of the generator's plain shape on a fast path and hands everything
// else to the general reader: whatever it reads must be what the general reader reads.
#include <gtest/gtest.h>

#include "core/levels/LevelData.h"
#include "platform/engine/fields.h"

namespace {

// Flattens levels into one list of lists so that a single EXPECT_EQ compares them whole. Level 1
// with columns {0} and {} becomes {-101}, {0}, {}: an empty holder keeps its place, so a reader
// that dropped one would be noticed.
std::vector<std::vector<int32_t>> Boards(const std::vector<Level>& levels) {
  std::vector<std::vector<int32_t>> out;
  for (const Level& l : levels) {
    // Without the mark, two levels of one holder each would equal one level of two.
    out.push_back({-100 - l.no});  // each level starts with a mark of its number
    for (const auto& column : l.map) {
      out.push_back(column.values);
    }
  }
  return out;
}

// The general record reader on the same text; throws on a JSON or type error.
std::vector<Level> GeneralRead(const std::string& text) {
  return engine::ReadJsonRecord<LevelGroup>(text, "f.json").levels;
}

TEST(LevelFileReader, UnusualButValidFilesReadAsTheGeneralReaderReadsThem) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"no levels", R"({"levels": []})"},
      {"every kind of whitespace",
       "\t{ \"levels\" :\r\n[ {\"no\" :1 ,\"map\":[ {\"values\" : [ 0 , 1 ] } "
       ",\n{\"values\":[1,0]}]"
       " } ] }\n\n"},
      {"map before no", R"({"levels": [{"map": [{"values": [0]}, {}], "no": 1}]})"},
      {"holder without values", R"({"levels": [{"no": 1, "map": [{}, {"values": [3, 3]}]}]})"},
      {"values null", R"({"levels": [{"no": 1, "map": [{"values": null}, {"values": [0]}]}]})"},
      {"an unknown member",
       R"({"levels": [{"no": 1, "extra": [1, {}], "map": [{"values": [0]}]}]})"},
      {"a member name with an escape", R"({"levels": [{"n\u006f": 1, "map": [{"values": [0]}]}]})"},
      {"minus zero", R"({"levels": [{"no": 1, "map": [{"values": [-0, 1]}, {}]}]})"},
      {"every holder full and sorted",
       R"({"levels": [{"no": 1, "map": [{"values": [1, 1, 1, 1]}, {"values": [0, 0, 0, 0]}]}]})"},
      {"groups short of a full holder",
       R"({"levels": [{"no": 1, "map": [{"values": [0, 1, 0]}, {"values": [1]}, {}]}]})"},
      {"a byte order mark",
       "\xEF\xBB\xBF{\"levels\": [{\"no\": 1, \"map\": [{\"values\": [2]}]}]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelFile read = ReadLevelFile(c.text, "f.json", {});
    ASSERT_TRUE(read.errors.empty()) << read.errors[0];
    EXPECT_EQ(read.leftOut, 0u);
    EXPECT_EQ(Boards(read.levels), Boards(GeneralRead(c.text)));
  }
}

TEST(LevelFileReader, ShapesOffThePlainPathKeepTheirPreciseMessages) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // Syntax errors carry line:column counted from one, type errors the path of the value. In "a
  // leading zero", 2:9 is the 1 after the 0 on the second line; in "values twice", 1:47 is the
  // opening quote of the second name.
  const std::vector<Case> cases = {
      {"a fraction", R"({"levels": [{"no": 1, "map": [{"values": [0, 1.0]}]}]})",
       "f.json: at levels[0].map[0].values[1]: expected an integer, got 1.0"},
      {"a leading zero", "{\"levels\": [\n{\"no\": 01}]}",
       "f.json:2:9: invalid JSON: syntax error"},
      {"text after the root", "{\"levels\": []}\nx", "f.json:2:1: invalid JSON: syntax error"},
      {"values twice", "{\"levels\": [{\"no\": 1, \"map\": [{\"values\": [0], \"values\": [0]}]}]}",
       "f.json:1:47: invalid JSON: the member \"values\" is given twice in one object"},
      {"levels twice", R"({"levels": [], "levels": []})",
       "f.json:1:16: invalid JSON: the member \"levels\" is given twice in one object"},
      {"no as a text", R"({"levels": [{"no": "1", "map": [{"values": [0]}]}]})",
       "f.json: at levels[0].no: expected an integer, got string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelFile read = ReadLevelFile(c.text, "f.json", {});
    ASSERT_EQ(read.errors.size(), 1u);
    // rfind from position 0 can match only at the start, so the error may go on after the expected
    // text.
    EXPECT_EQ(read.errors[0].rfind(c.message, 0), 0u) << read.errors[0];
    EXPECT_TRUE(read.levels.empty());
  }
}

// Every text one character away from a plain file (a character replaced, removed or added, at
// every place): when ReadLevelFile reports no problem, the general reader reads the same levels.
TEST(LevelFileReader, NoSmallChangeOfAPlainFileIsReadDifferentlyFromTheGeneralReader) {
  // Mixes compact and spaced writing, one- and two-digit numbers, and empty holders given both as
  // {} and as an empty list, so the changes hit each of these forms.
  const std::string base =
      "{\"levels\":[\n{\"no\":1,\"map\":[{\"values\":[0,1,15,9]},{\"values\":[1,0]},{},{}]},\n"
      "{\"no\": 2, \"map\": [{\"values\": [10]}, {\"values\": []}]}]}";
  const std::string alphabet = "{}[],:\" \n019-.eEx\\";
  std::vector<std::string> texts;
  // Each place before the end gives 37 texts: 18 replacements, 18 insertions and one removal. The
  // place at size() gives 18 insertions alone, since there is no character to replace or remove. A
  // replacement may repeat the old character, so the unchanged base is tried too.
  for (size_t at = 0; at <= base.size(); ++at) {
    for (char c : alphabet) {
      if (at < base.size()) texts.push_back(base.substr(0, at) + c + base.substr(at + 1));
      texts.push_back(base.substr(0, at) + c + base.substr(at));
    }
    if (at < base.size()) texts.push_back(base.substr(0, at) + base.substr(at + 1));
  }
  size_t taken = 0;
  for (const std::string& text : texts) {
    const LevelFile read = ReadLevelFile(text, "f.json", {});
    std::vector<Level> general;
    try {
      general = GeneralRead(text);
    } catch (const std::exception& e) {
      // A text the general reader refuses must be reported by ReadLevelFile too; the wording of
      // the two errors is not compared.
      EXPECT_FALSE(read.errors.empty())
          << "taken although the general reader refuses it (" << e.what() << "):\n"
          << text;
      continue;
    }
    // Refusing a text that the general reader accepts is allowed here, so such a text is skipped
    // and not counted.
    if (!read.errors.empty()) continue;
    ++taken;
    EXPECT_EQ(read.leftOut, 0u) << text;
    EXPECT_EQ(Boards(read.levels), Boards(general)) << text;
  }
  // Guards against a hollow pass: if ReadLevelFile refused everything, the loop above would
  // compare no boards and still succeed.
  EXPECT_GT(taken, 100u) << "the changes should include many files that read without a problem";
}

}  // namespace
