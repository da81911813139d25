// The README's table of the driver's commands names every command the driver runs, and nothing
// else, each with the forms it takes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "apps/driver/driver.h"

namespace {

using Forms = std::map<std::string, std::set<std::string>>;

// The commands of the README's table: each row's first cell lists its forms, `name form`.
Forms ReadmeCommands(std::string& error) {
  const std::string path = std::string(ZORVAN_SOURCE_DIR) + "/README.md";
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return {};
  }
  Forms forms;
  bool inTable = false;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (line.rfind("| command | does |", 0) == 0) {
      // Reading goes on after this error, and a later bad row replaces the message, so the caller
      // sees the last of these problems.
      if (inTable || !forms.empty())
        error = path + ":" + std::to_string(lineNo) + ": a second table";
      inTable = true;
      continue;
    }
    if (!inTable || line.rfind("|---", 0) == 0) continue;
    // The first line that does not start with a bar ends the table.
    if (line.rfind('|', 0) != 0) {
      inTable = false;
      continue;
    }
    // For "| `frames N` | runs |" cellEnd is 12 and the cell is " `frames N`". A row with no
    // closing " |" gives an empty cell and so ends as a row without a command.
    const size_t cellEnd = line.find(" |", 1);
    const std::string cell = line.substr(1, cellEnd == std::string::npos ? 0 : cellEnd - 1);
    size_t at = 0;
    int found = 0;
    while ((at = cell.find('`', at)) != std::string::npos) {
      const size_t end = cell.find('`', at + 1);
      if (end == std::string::npos) break;
      const std::string usage = cell.substr(at + 1, end - at - 1);
      const size_t space = usage.find(' ');
      // `frames N` adds the form "N" under "frames"; a bare `quit` adds the empty form under
      // "quit".
      forms[usage.substr(0, space)].insert(space == std::string::npos ? ""
                                                                      : usage.substr(space + 1));
      ++found;
      // Steps past the closing backtick, which would otherwise be read as the next opening one.
      at = end + 1;
    }
    if (found == 0) error = path + ":" + std::to_string(lineNo) + ": a row without a command";
  }
  if (forms.empty() && error.empty()) error = path + ": no table of the driver's commands";
  return forms;
}

TEST(DriverCommandsTest, TheReadmeTableListsEveryCommandWithItsForms) {
  Forms table;
  for (const driver::Command& c : driver::Driver::Commands()) {
    // Each pass leaves at least one form behind, so a set that is already filled means the name
    // came up before.
    auto& forms = table[std::string(c.name)];
    EXPECT_TRUE(forms.empty()) << "the command " << c.name << " is in the table twice";
    // The empty form stands for a command without arguments, as ReadmeCommands records it.
    if (c.forms.empty()) forms.insert("");
    for (const auto f : c.forms) forms.insert(std::string(f));
    EXPECT_FALSE(c.help.empty()) << c.name;
    EXPECT_EQ(c.help.find('\n'), std::string_view::npos) << c.name;
  }
  std::string error;
  const Forms readme = ReadmeCommands(error);
  // Stops here on a parse error, since the forms read may then be incomplete.
  ASSERT_EQ(error, "");
  EXPECT_EQ(readme, table);
}

}  // namespace
