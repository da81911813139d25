#include "core/levels/LevelData.h"

#include <array>
#include <iterator>

#include "core/solver/board.h"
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

// Why the ball counts of a level whose holders take `capacity` balls rule out a win, or ""
// when they do not. Ball ids are in 0 to MAX_GROUP_ID. A group may have fewer balls than a
// holder takes (the win does not ask for full holders), but not more: it would stay spread over
// two holders. Each group needs a holder of its own. A board whose holders are all full has no
// legal move, so it is lost unless it is won as it stands.
std::string WhyNeverWon(const std::vector<LevelColumn>& map, int32_t capacity) {
  std::array<int64_t, MAX_GROUP_ID + 1> balls{};
  bool full = true;
  for (const LevelColumn& column : map) {
    for (int32_t id : column.values) ++balls[static_cast<size_t>(id)];
    full = full && static_cast<int64_t>(column.values.size()) == capacity;
  }
  size_t groups = 0;
  for (size_t id = 0; id < balls.size(); ++id) {
    if (balls[id] == 0) continue;
    ++groups;
    if (balls[id] > capacity) {
      return "group " + std::to_string(id) + " has " + std::to_string(balls[id]) +
             " balls, more than a holder takes (" + std::to_string(capacity) +
             "), so the level can never be won";
    }
  }
  if (groups > map.size()) {
    return std::to_string(groups) + " groups of balls on " + std::to_string(map.size()) +
           " holders: each group needs a holder of its own, so the level can never be won";
  }
  if (full) {
    zorvan::solver::Board board;
    board.capacity = capacity;
    for (const LevelColumn& column : map) board.holders.emplace_back(column.begin(), column.end());
    if (!zorvan::solver::IsWon(board))
      return "every holder is full: no ball can be moved, so the level can never be won";
  }
  return {};
}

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
  if (const std::string why = WhyNeverWon(level.map, limits.holderCapacity); !why.empty())
    ctx.Fail(why);
}

// Reads level files of the plain shape the level generator writes, more than ten times faster than
// the general reader: only the members "levels", "no", "map" and "values", each at most once in
// its object; numbers as unsigned whole numbers without leading zeros; JSON whitespace between
// tokens. It takes a file only when every level keeps every rule, and gives up at anything else
// (another member, an escape, a sign, fraction or exponent, null, a broken rule, trailing text):
// the general reader then reads the file again and names each problem with its place. So what
// it takes, the general reader would take with the same levels and no problem.
class PlainLevelReader {
 public:
  PlainLevelReader(std::string_view text, const LevelLimits& limits)
      : at_(text.data()), end_(text.data() + text.size()), limits_(limits) {}

  // The file's levels, or false when it gives up.
  bool Read(std::vector<Level>& levels) {
    if (!Eat('{') || Name() != kLevels || !Eat(':') || !Eat('[')) return false;
    if (!Eat(']')) {
      do {
        if (!ReadLevel(levels)) return false;
      } while (Eat(','));
      if (!Eat(']')) return false;
    }
    if (!Eat('}')) return false;
    SkipSpace();
    return at_ == end_;
  }

 private:
  enum Member { kOther, kLevels, kNo, kMap, kValues };

  void SkipSpace() {
    while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }
  bool Eat(char c) {
    SkipSpace();
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }
  // A member name in quotes; kOther for any other name, an escape or no name.
  Member Name() {
    if (!Eat('"')) return kOther;
    const char* start = at_;
    while (at_ < end_ && *at_ != '"' && *at_ != '\\') ++at_;
    if (at_ == end_ || *at_ != '"') return kOther;
    const std::string_view name(start, static_cast<size_t>(at_ - start));
    ++at_;
    if (name == "no") return kNo;
    if (name == "map") return kMap;
    if (name == "values") return kValues;
    if (name == "levels") return kLevels;
    return kOther;
  }
  // A whole number from 0 to `max` as JSON writes it (no sign, no leading zero); a fraction or
  // an exponent after it is refused by what may follow a number.
  bool Number(int32_t max, int32_t& value) {
    SkipSpace();
    if (at_ == end_ || *at_ < '0' || *at_ > '9') return false;
    int64_t v = 0;
    const char* start = at_;
    while (at_ < end_ && *at_ >= '0' && *at_ <= '9') {
      v = v * 10 + (*at_ - '0');
      if (v > max) return false;
      ++at_;
    }
    if (*start == '0' && at_ - start > 1) return false;
    value = static_cast<int32_t>(v);
    return true;
  }
  // One member of an object whose members are all in `allowed`, each once.
  bool NextMember(unsigned allowed, unsigned& seen, Member& member) {
    member = Name();
    const unsigned bit = 1u << member;
    if ((allowed & bit) == 0 || (seen & bit) != 0 || !Eat(':')) return false;
    seen |= bit;
    return true;
  }

  bool ReadLevel(std::vector<Level>& levels) {
    const auto expected = static_cast<int32_t>(levels.size()) + 1;
    Level level;
    unsigned seen = 0;
    if (!Eat('{')) return false;
    do {
      Member member{};
      if (!NextMember(1u << kNo | 1u << kMap, seen, member)) return false;
      if (member == kNo) {
        if (!Number(expected, level.no) || level.no != expected) return false;
      } else if (!ReadMap(level)) {
        return false;
      }
    } while (Eat(','));
    if (!Eat('}') || seen != (1u << kNo | 1u << kMap)) return false;
    levels.push_back(std::move(level));
    return true;
  }

  bool ReadMap(Level& level) {
    columns_.clear();
    size_t balls = 0;
    if (!Eat('[')) return false;
    do {
      if (static_cast<int64_t>(columns_.size()) >= limits_.maxHolders) return false;
      if (!ReadHolder(columns_.emplace_back())) return false;
      balls += columns_.back().values.size();
    } while (Eat(','));
    if (!Eat(']') || balls == 0 || !WhyNeverWon(columns_, limits_.holderCapacity).empty())
      return false;
    level.map.assign(std::make_move_iterator(columns_.begin()),
                     std::make_move_iterator(columns_.end()));
    return true;
  }

  bool ReadHolder(LevelColumn& column) {
    if (!Eat('{')) return false;
    if (Eat('}')) return true;
    unsigned seen = 0;
    Member member{};
    if (!NextMember(1u << kValues, seen, member) || !Eat('[')) return false;
    size_t count = 0;
    if (!Eat(']')) {
      do {
        if (static_cast<int64_t>(count) >= limits_.holderCapacity || count == balls_.size())
          return false;
        if (!Number(MAX_GROUP_ID, balls_[count++])) return false;
      } while (Eat(','));
      if (!Eat(']')) return false;
    }
    column.values.assign(balls_.begin(), balls_.begin() + static_cast<std::ptrdiff_t>(count));
    return Eat('}');
  }

  const char* at_;
  const char* end_;
  const LevelLimits& limits_;
  std::vector<LevelColumn> columns_;                  // the map being read, reused
  std::array<int32_t, MAX_HOLDER_CAPACITY> balls_{};  // the holder being read
};

// The general reader: every rule checked, every problem named with its place.
LevelFile ReadLevelFileGeneral(std::string_view text, const std::string& file,
                               const LevelLimits& limits) {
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

}  // namespace

LevelFile ReadLevelFile(std::string_view text, const std::string& file, const LevelLimits& limits) {
  LevelFile out;
  if (PlainLevelReader(text, limits).Read(out.levels)) return out;
  return ReadLevelFileGeneral(text, file, limits);
}
