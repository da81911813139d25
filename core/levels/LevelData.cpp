#include "core/levels/LevelData.h"

#include "platform/engine/fields.h"

std::string_view GameModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Easy:
      return "Easy";
    case GameMode::Normal:
      return "Normal";
    case GameMode::Hard:
      return "Hard";
  }
  return "Unknown";
}

namespace {

using engine::Json;
using engine::ReadContext;

// The rules a read level breaks, as a DataError at the place of the first one.
void CheckLevel(const Json& j, const Level& level, size_t position, const LevelLimits& limits,
                ReadContext& ctx) {
  const auto expected = static_cast<int64_t>(position) + 1;
  const auto no = j.find("no");
  if (no == j.end()) {
    ctx.Fail("the level has no \"no\"; at this position it is " + std::to_string(expected));
  }
  if (level.no != expected) {
    ctx.path.emplace_back("no");
    ctx.Fail("level number " + std::to_string(level.no) + " where " + std::to_string(expected) +
             " belongs: levels are numbered 1, 2, 3, ... in file order");
  }
  const auto map = j.find("map");
  if (map == j.end() || map->is_null()) ctx.Fail("the level has no \"map\"");
  ctx.path.emplace_back("map");
  if (level.map.empty()) ctx.Fail("no holders");
  if (static_cast<int64_t>(level.map.size()) > limits.maxHolders) {
    ctx.Fail(std::to_string(level.map.size()) + " holders, more than the board lays out (" +
             std::to_string(limits.maxHolders) + ")");
  }
  size_t balls = 0;
  for (size_t h = 0; h < level.map.size(); ++h) {
    const auto& values = level.map[h].values;
    ctx.path.push_back("[" + std::to_string(h) + "]");
    if (static_cast<int64_t>(values.size()) > limits.holderCapacity) {
      ctx.Fail(std::to_string(values.size()) + " balls, more than a holder takes (" +
               std::to_string(limits.holderCapacity) + ")");
    }
    for (size_t k = 0; k < values.size(); ++k) {
      if (values[k] < 0 || values[k] > MAX_GROUP_ID) {
        ctx.path.push_back("values[" + std::to_string(k) + "]");
        ctx.Fail("ball id " + std::to_string(values[k]) + " is outside 0 to " +
                 std::to_string(MAX_GROUP_ID));
      }
    }
    balls += values.size();
    ctx.path.pop_back();
  }
  if (balls == 0) ctx.Fail("no balls: nothing can be moved, so the level can never be won");
}

}  // namespace

LevelFile ReadLevelFile(std::string_view text, const std::string& file, const LevelLimits& limits) {
  LevelFile out;
  ReadContext ctx;
  ctx.file = file;
  const Json* list = nullptr;
  Json root;
  try {
    root = engine::ParseJson(text, file);
    const auto it = root.is_object() ? root.find("levels") : root.end();
    if (!root.is_object()) {
      ctx.Fail("the root is an object with a \"levels\" array, got " + engine::Describe(root));
    }
    if (it == root.end()) ctx.Fail("there is no \"levels\" array");
    ctx.path = {"levels"};
    if (!it->is_array()) ctx.Fail("expected an array of levels, got " + engine::Describe(*it));
    list = &*it;
  } catch (const engine::DataError& e) {
    out.errors.emplace_back(e.what());
    return out;
  }
  size_t refused = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& j = (*list)[i];
    ctx.path = {"levels[" + std::to_string(i) + "]"};
    try {
      if (!j.is_object()) ctx.Fail("expected a level object, got " + engine::Describe(j));
      Level level;
      engine::ReadValue(j, level, ctx);
      CheckLevel(j, level, i, limits, ctx);
      if (refused == 0) out.levels.push_back(std::move(level));
    } catch (const engine::DataError& e) {
      if (++refused <= MAX_LEVEL_ERRORS) out.errors.emplace_back(e.what());
    }
  }
  out.leftOut = list->size() - out.levels.size();
  if (refused > MAX_LEVEL_ERRORS) {
    out.errors.push_back(file + ": " + std::to_string(refused - MAX_LEVEL_ERRORS) +
                         " more levels are refused");
  }
  return out;
}
