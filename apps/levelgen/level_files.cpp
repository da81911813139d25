/*
 * Turns JSON text into boards, stored solution records and generator settings, and writes text
 * files back. Each reader parses its file whole, insists on an object at the root, then takes
 * members out through shared helpers that check kind and range and put the place into the message.
 * Boards and mode plans go through the solver's own checks once they are filled. A bad level is
 * kept beside its error, while a bad solution record or setting ends the reading with InputError.
 */
#include "apps/levelgen/level_files.h"

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace levelgen {
namespace {

using Json = nlohmann::json;

// Turns the parser's own exception into InputError, the one type ReadLevelFile catches per level.
// An empty file opens without trouble but leaves the text empty, which the parser rejects as
// invalid JSON.
Json Parse(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(fmt::format("{}: cannot be read", path));
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Json::parse(text.str());
  } catch (const Json::parse_error& e) {
    throw InputError(fmt::format("{}: not valid JSON: {}", path, e.what()));
  }
}

// A member that is absent takes its empty value; one of the wrong kind is an error.
const Json* Member(const Json& object, const char* name, bool (Json::*is)() const,
                   const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) return nullptr;
  if (!((*it).*is)()) throw InputError(fmt::format("{}: \"{}\" has the wrong type", where, name));
  // Points into the parsed document, so the root must outlive each use of the result.
  return &*it;
}

int Int32(const Json& value, const std::string& where) {
  // The kind is tested first because get on a string would throw a Json exception instead of
  // InputError. 3.0 is refused, since the parser stores it as a float, and so is 2147483648, one
  // above INT32_MAX.
  if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN ||
      value.get<int64_t>() > INT32_MAX) {
    throw InputError(fmt::format("{}: {} is not a 32-bit integer", where, value.dump()));
  }
  return value.get<int>();
}

// Fills a settings record through its visitor, by member name.
struct SettingsReader {
  const Json& object;
  std::string where;

  // The type of the visited field picks the overload: a pair is read from an array of two, an
  // int32_t from a single number. In both a missing member is an error, unlike in Member.
  void operator()(const char* name, std::pair<int32_t, int32_t>& range) {
    const Json* v = Member(object, name, &Json::is_array, where);
    if (!v) throw InputError(fmt::format("{}: \"{}\" is missing", where, name));
    if (v->size() != 2) {
      throw InputError(fmt::format("{}: \"{}\" is not [minimum, maximum]", where, name));
    }
    range = {Int32((*v)[0], where + "." + name), Int32((*v)[1], where + "." + name)};
  }
  void operator()(const char* name, int32_t& value) {
    auto it = object.find(name);
    if (it == object.end()) throw InputError(fmt::format("{}: \"{}\" is missing", where, name));
    value = Int32(*it, where + "." + name);
  }
};

// Fills out in place, so a throw part way leaves what was read before it. The number is read first
// because where is then rebuilt around it, and later messages name the level; without "no" it
// stays 0.
void ReadLevel(const Json& level, std::string where, size_t position, const std::string& path,
               FileLevel& out) {
  if (!level.is_object()) throw InputError(where + ": not an object");
  if (const Json* no = Member(level, "no", &Json::is_number, where)) out.no = Int32(*no, where);
  where = fmt::format("{}: level {} (position {})", path, out.no, position);
  if (const Json* map = Member(level, "map", &Json::is_array, where)) {
    for (size_t h = 0; h < map->size(); ++h) {
      const std::string column = fmt::format("{}: holder {}", where, h);
      const Json& c = (*map)[h];
      if (!c.is_object()) throw InputError(column + ": not an object");
      auto& balls = out.board.holders.emplace_back();
      // A holder without "values" stays in the board as an empty one.
      if (const Json* values = Member(c, "values", &Json::is_array, column)) {
        for (const Json& v : *values) balls.push_back(Int32(v, column));
      }
    }
  }
  // Needs all holders read and the capacity already set by the caller. An empty text means no
  // error was found.
  if (auto error = zorvan::solver::CheckBoard(out.board); !error.empty()) {
    throw InputError(where + ": " + error);
  }
}

}  // namespace

std::vector<FileLevel> ReadLevelFile(const std::string& path, int capacity) {
  const Json root = Parse(path);
  if (!root.is_object()) throw InputError(fmt::format("{}: the root is not an object", path));
  std::vector<FileLevel> levels;
  const Json* list = Member(root, "levels", &Json::is_array, path);
  // A root object without "levels" gives an empty list, not an error, unlike in ReadSolutionFile.
  if (!list) return levels;
  for (size_t i = 0; i < list->size(); ++i) {
    // Added before it is read, so a bad level keeps its place and indexes still match positions in
    // the file.
    FileLevel& out = levels.emplace_back();
    out.board.capacity = capacity;
    try {
      ReadLevel((*list)[i], fmt::format("{}: level at position {}", path, i), i, path, out);
    } catch (const InputError& e) {
      // The board may be only partly filled here, so callers look at error before using it.
      out.error = e.what();
    }
  }
  return levels;
}

std::vector<StoredSolution> ReadSolutionFile(const std::string& path) {
  const Json root = Parse(path);
  if (!root.is_object()) throw InputError(fmt::format("{}: the root is not an object", path));
  const Json* list = Member(root, "levels", &Json::is_array, path);
  if (!list) throw InputError(fmt::format("{}: \"levels\" is missing", path));
  std::vector<StoredSolution> out;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& record = (*list)[i];
    const std::string where = fmt::format("{}: record at position {}", path, i);
    if (!record.is_object()) throw InputError(where + ": not an object");
    // Length must be a whole number, whereas score may have a fraction.
    const Json* length = Member(record, "length", &Json::is_number_integer, where);
    const Json* score = Member(record, "score", &Json::is_number, where);
    if (!length || !score) throw InputError(where + ": \"length\" or \"score\" is missing");
    StoredSolution& s = out.emplace_back();
    s.length = Int32(*length, where + ".length");
    if (s.length < 1) throw InputError(where + ": \"length\" is below 1");
    s.score = score->get<double>();
  }
  return out;
}

Settings ReadSettings(const std::string& path) {
  const Json root = Parse(path);
  if (!root.is_object()) throw InputError(fmt::format("{}: the root is not an object", path));
  Settings settings;
  if (auto it = root.find("seed"); it != root.end()) {
    // The parser marks whole numbers without a minus sign as unsigned, so -1 and 7.0 are both
    // refused.
    if (!it->is_number_unsigned()) {
      throw InputError(fmt::format("{}: \"seed\" is not a whole number from 0", path));
    }
    settings.seed = it->get<uint64_t>();
  }
  if (auto it = root.find("pool"); it != root.end()) {
    // Compared as 64-bit before the conversion to int, so a huge number cannot wrap into the
    // range.
    if (!it->is_number_unsigned() || it->get<uint64_t>() < 1 || it->get<uint64_t>() > 100) {
      throw InputError(fmt::format("{}: \"pool\" is not a whole number from 1 to 100", path));
    }
    settings.pool = it->get<int>();
  }
  // Returns -1 for an absent member, which the callers' n >= 0 test turns into keeping the
  // default. A written 0 is returned as 0 and does replace it.
  auto count = [&](const Json& object, const char* key, int most, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) return -1;
    if (!it->is_number_unsigned() || it->get<uint64_t>() > static_cast<uint64_t>(most)) {
      throw InputError(
          fmt::format("{}: \"{}\" is not a whole number from 0 to {}", where, key, most));
    }
    return it->get<int>();
  };
  if (int n = count(root, "screenGames", 100000, path); n >= 0) settings.screen_games = n;
  if (int n = count(root, "verdictGames", 100000, path); n >= 0) settings.verdict_games = n;
  if (int n = count(root, "maxShapeRun", 1000000, path); n >= 0) settings.max_shape_run = n;
  if (auto it = root.find("playersSeed"); it != root.end()) {
    if (!it->is_number_unsigned()) {
      throw InputError(fmt::format("{}: \"playersSeed\" is not a whole number from 0", path));
    }
    settings.players_seed = it->get<uint64_t>();
  }
  const Json* modes = Member(root, "modes", &Json::is_array, path);
  if (!modes) throw InputError(fmt::format("{}: \"modes\" is missing", path));
  for (size_t i = 0; i < modes->size(); ++i) {
    const Json& m = (*modes)[i];
    std::string where = fmt::format("{}: mode at position {}", path, i);
    if (!m.is_object()) throw InputError(where + ": not an object");
    zorvan::solver::ModePlan plan;
    if (const Json* name = Member(m, "name", &Json::is_string, where)) {
      // Read ahead of the other members so that their errors name the mode. SettingsReader copies
      // where, so it too must be built after this.
      plan.name = name->get<std::string>();
      where = fmt::format("{}: mode {}", path, plan.name);
    }
    SettingsReader reader{m, where};
    plan.settings.Visit(reader);
    if (const Json* least = Member(m, "minSuccess", &Json::is_number, where)) {
      plan.min_success = least->get<double>();
      if (!(plan.min_success >= 0 && plan.min_success <= 1)) {
        throw InputError(fmt::format("{}: \"minSuccess\" is not from 0 to 1", where));
      }
    }
    if (int n = count(m, "trapFreeLevels", 1000000, where); n >= 0) plan.trap_free_levels = n;
    if (int n = count(m, "longParLevels", 1000000, where); n >= 0) plan.long_par_levels = n;
    if (int n = count(m, "endLevels", 1000000, where); n >= 0) plan.end_levels = n;
    if (int n = count(m, "endDifficulty", 100, where); n >= 0) plan.end_difficulty = n;
    if (const Json* lessons = Member(m, "lessons", &Json::is_array, where)) {
      for (size_t k = 0; k < lessons->size(); ++k) {
        const std::string lesson = fmt::format("{}: lesson {}", where, k + 1);
        const Json& holders = (*lessons)[k];
        if (!holders.is_array()) throw InputError(lesson + ": not an array of holders");
        auto& board = plan.lessons.emplace_back();
        for (const Json& balls : holders) {
          if (!balls.is_array()) throw InputError(lesson + ": a holder is not an array of balls");
          // An empty array still adds a holder: [[0,0,0,1],[1,1,1],[],[]] gives four, the last two
          // empty.
          auto& holder = board.holders.emplace_back();
          for (const Json& g : balls) holder.push_back(Int32(g, lesson));
        }
      }
    }
    // Runs last, when the ranges, counts and lessons are all in the plan.
    if (auto error = zorvan::solver::CheckPlan(plan); !error.empty()) {
      throw InputError(fmt::format("{}: {}", path, error));
    }
    settings.modes.push_back(std::move(plan));
  }
  return settings;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a write that fails only then, as on a full disk, is still seen
  // by the test below. Directories are not created here, and the old content is gone once the file
  // is opened.
  out.close();
  if (!out) throw InputError(fmt::format("{}: cannot be written", path));
}

}  // namespace levelgen
