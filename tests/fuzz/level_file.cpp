// Fuzz target: one level file through what start-up runs, ReadLevelFile (a fast path for the
// generator's plain files, the general reader for everything else), checked against the general
// record reader, ReadJsonRecord<LevelGroup>, and the rules of LevelData.h written out again here.
//   - ReadLevelFile never throws; each error line starts with the file name.
//   - It reports no problem exactly when the record reader reads the file and every level keeps
//     the rules; it then has the same levels.
//   - With a problem, the levels it keeps are the ones before the first level that breaks a
//     rule (when the record reader reads the file).
// Each input is read with the shipped scene's limits, the largest the reader allows, and one
// smaller capacity and holder count.
// The record reader may throw only DataError. Anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/levels/LevelData.h"
#include "platform/engine/fields.h"

namespace {

const std::string kFile = "levels/Fuzz.json";

[[noreturn]] void Finding(const std::string& what, std::string_view text) {
  std::fprintf(stderr, "level_file finding: %s\n-- input (%zu bytes):\n%.*s\n", what.c_str(),
               text.size(), static_cast<int>(std::min<size_t>(text.size(), 2000)), text.data());
  std::abort();
}

bool SameLevel(const Level& a, const Level& b) {
  if (a.no != b.no || a.map.size() != b.map.size()) return false;
  for (size_t h = 0; h < a.map.size(); ++h) {
    if (a.map[h].values != b.map[h].values) return false;
  }
  return true;
}

std::string Show(const std::vector<Level>& levels) {
  std::string out;
  for (const Level& l : levels) {
    out += "no " + std::to_string(l.no) + ":";
    for (const auto& column : l.map) {
      out += " [";
      for (int32_t v : column.values) out += std::to_string(v) + ",";
      out += "]";
    }
    out += "\n";
  }
  return out;
}

// The rules of a level file, on a level the record reader read at `position`.
bool KeepsTheRules(const Level& level, size_t position, const LevelLimits& limits) {
  if (level.no != static_cast<int64_t>(position) + 1) return false;
  if (level.map.empty() || static_cast<int64_t>(level.map.size()) > limits.maxHolders) return false;
  size_t balls = 0;
  std::map<int32_t, int64_t> groups;
  bool full = true, sorted = true;
  for (const auto& column : level.map) {
    if (static_cast<int64_t>(column.values.size()) > limits.holderCapacity) return false;
    for (int32_t v : column.values) {
      if (v < 0 || v > MAX_GROUP_ID) return false;
      ++groups[v];
      sorted = sorted && v == column.values.front();
    }
    balls += column.values.size();
    full = full && static_cast<int64_t>(column.values.size()) == limits.holderCapacity;
  }
  // Counts that rule out a win: a group larger than a holder, more groups than holders, a full
  // board that is not sorted (with groups no larger than a holder, full and sorted is won).
  for (const auto& [group, count] : groups) {
    if (count > limits.holderCapacity) return false;
  }
  if (groups.size() > level.map.size() || (full && !sorted)) return false;
  return balls > 0;
}

// What the record reader makes of the text: nullopt when it throws; else the levels, and whether
// the file has the shape the rules ask for (the record reader takes a missing or null "levels",
// the rules do not).
struct RecordRead {
  std::vector<Level> levels;
  bool shaped = false;
};

std::optional<RecordRead> ReadAsRecord(std::string_view text) {
  RecordRead out;
  try {
    out.levels = engine::ReadJsonRecord<LevelGroup>(text, kFile).levels;
  } catch (const engine::DataError& e) {
    if (std::string_view(e.what()).substr(0, kFile.size()) != kFile)
      Finding(std::string("record reader error without the file name: ") + e.what(), text);
    return std::nullopt;
  } catch (const std::exception& e) {
    Finding(std::string("record reader let through: ") + e.what(), text);
  }
  const engine::Json root = engine::ParseJson(text, kFile);
  const auto list = root.is_object() ? root.find("levels") : root.end();
  out.shaped = root.is_object() && list != root.end() && list->is_array();
  return out;
}

// The position of the first level that breaks a rule (the count when none does, -1 when the
// file's shape is wrong).
std::ptrdiff_t FirstBad(const RecordRead& record, const LevelLimits& limits) {
  if (!record.shaped) return -1;
  size_t k = 0;
  while (k < record.levels.size() && KeepsTheRules(record.levels[k], k, limits)) ++k;
  return static_cast<std::ptrdiff_t>(k);
}

void Check(std::string_view text, const std::optional<RecordRead>& record,
           const LevelLimits& limits) {
  const std::string with = " (limits " + std::to_string(limits.holderCapacity) + " balls, " +
                           std::to_string(limits.maxHolders) + " holders)";
  LevelFile read;
  try {
    read = ReadLevelFile(text, kFile, limits);
  } catch (const std::exception& e) {
    Finding("ReadLevelFile threw: " + std::string(e.what()) + with, text);
  } catch (...) {
    Finding("ReadLevelFile threw something" + with, text);
  }
  for (const std::string& e : read.errors) {
    if (std::string_view(e).substr(0, kFile.size()) != kFile)
      Finding("error line without the file name: " + e + with, text);
  }
  if (read.errors.size() > MAX_LEVEL_ERRORS + 1) Finding("too many error lines" + with, text);
  if (read.errors.empty() && read.leftOut != 0)
    Finding("levels left out without a word" + with, text);

  const std::ptrdiff_t firstBad = record ? FirstBad(*record, limits) : -1;
  const bool recordClean = record && firstBad == std::ptrdiff_t(record->levels.size());
  if (read.errors.empty() != recordClean) {
    std::string what = read.errors.empty() ? "ReadLevelFile takes a file that "
                                           : "ReadLevelFile refuses a file that ";
    what += !record        ? "the record reader refuses"
            : firstBad < 0 ? "has no \"levels\" array"
            : recordClean  ? "the record reader reads and that keeps every rule"
                           : "breaks the rules at level " + std::to_string(firstBad);
    if (!read.errors.empty()) what += ": " + read.errors.front();
    Finding(what + with, text);
  }
  if (!record || firstBad < 0) return;
  // The levels kept are those before the first one that breaks a rule.
  const auto kept = static_cast<size_t>(firstBad);
  bool same = read.levels.size() == kept && read.leftOut == record->levels.size() - kept;
  for (size_t i = 0; same && i < kept; ++i) same = SameLevel(read.levels[i], record->levels[i]);
  if (!same) {
    Finding("ReadLevelFile keeps other levels than the record reader reads" + with +
                "\n-- ReadLevelFile (" + std::to_string(read.leftOut) + " left out):\n" +
                Show(read.levels) + "-- record reader (first bad " + std::to_string(kept) + "):\n" +
                Show(record->levels),
            text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<RecordRead> record = ReadAsRecord(text);
  // The shipped scene's limits, the largest, and one smaller in each figure: the shipped levels
  // (full holders of 4; 5 to 14 holders) stand at and past those edges, seeds included.
  for (const LevelLimits& limits :
       {LevelLimits{}, LevelLimits{MAX_HOLDER_CAPACITY, MAX_HOLDER_COUNT},
        LevelLimits{3, MAX_HOLDER_COUNT}, LevelLimits{MAX_HOLDER_CAPACITY, 5}}) {
    Check(text, record, limits);
  }
  return 0;
}
