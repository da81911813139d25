/*
 * Turns JSON text into typed engine values, with failures thrown as a DataError that names the
 * place. ParseJson works on the text and reports line and column; the ReadValue overloads work on
 * the parsed tree, where positions are gone, and report the member path instead. That path lives
 * in the ReadContext they share: a reader pushes a name or index before going one level down and
 * pops it after success, so Fail can say where it happened. JsonReadVisitor looks up the members
 * of one object by field name, and its Finish must come after the last OnField, since it judges by
 * the names seen until then.
 */
#include "platform/engine/fields.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <unordered_set>

#include "platform/base/log.h"
#include "platform/base/services.h"
#include "platform/engine/scene.h"

namespace engine {

// Names are joined with dots and indices attach directly: file "a.json" with path "items", "[2]",
// "x" gives "a.json: at items[2].x". An empty path gives the file alone.
std::string ReadContext::Where() const {
  std::string out = file;
  std::string inner;
  for (const auto& p : path) {
    if (!inner.empty() && p[0] != '[') inner += '.';
    inner += p;
  }
  if (!inner.empty()) out += ": at " + inner;
  return out;
}

// Always throws, so callers rely on the code after a failed check not being reached.
void ReadContext::Fail(std::string_view what) const {
  throw DataError(Where() + ": " + std::string(what));
}

namespace {
// Paths already reported, kept in the current services rather than in a global, so the set belongs
// to whichever services are current.
struct ReportedStandIns {
  std::unordered_set<std::string> paths;
};
}  // namespace

void ReportStandIn(const ReadContext& ctx, const std::string& path, std::string_view what,
                   std::string_view standIn) {
  // The path alone decides: a second report for the same path is dropped even if its text or place
  // differs.
  if (!CurrentServices().Get<ReportedStandIns>().paths.insert(path).second) return;
  LogError(std::string(what) + " (" + ctx.Where() + "); " + std::string(standIn));
}

namespace {

// Hands the text to the JSON parser and counts the characters it took, so that an error the
// parser reports without a place (a number too large, a name given twice) still gets one.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // The count is reached through a pointer because the parser copies and moves its iterators; all
  // copies add to the one counter that ParseJson reads afterwards.
  CountingIterator(const char* at, size_t* taken) : at_(at), taken_(taken) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    ++*taken_;
    return *this;
  }
  // Counts once, through the prefix form; the returned copy keeps the old position but shares the
  // counter.
  CountingIterator operator++(int) {
    CountingIterator old = *this;
    ++*this;
    return old;
  }
  bool operator==(const CountingIterator& o) const { return at_ == o.at_; }

 private:
  const char* at_;
  size_t* taken_;
};

// "file:line:column" of the character at `at` (0-based; the end of the text counts as a place).
std::string Place(std::string_view text, size_t at, const std::string& file) {
  at = std::min(at, text.size());
  size_t line = 1;
  size_t col = 1;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return file + ":" + std::to_string(line) + ":" + std::to_string(col);
}

// Where the parser stopped: the start of the token a message quotes ("number overflow parsing
// '1e400'") when it is found just before, else the last character the parser took.
size_t StopPlace(std::string_view text, size_t taken, const std::string& message) {
  // One back from the count, since the count already includes the character that stopped the
  // parser.
  const size_t last = taken == 0 ? 0 : taken - 1;
  const auto open = message.find('\'');
  const auto close = message.rfind('\'');
  // Leaves out messages with a single quote mark, where both searches find the same one, and those
  // with nothing between the marks.
  if (open != std::string::npos && close > open + 1) {
    const std::string token = message.substr(open + 1, close - open - 1);
    // Searches backwards and only in what was taken, so the nearest occurrence wins and a later
    // one is not blamed. For "[1e400]" the token is found at offset 1, which Place reports as
    // column 2.
    const auto at = text.substr(0, std::min(taken, text.size())).rfind(token);
    if (at != std::string_view::npos) return at;
  }
  return last;
}

// The member names of one object read so far; reused from object to object. Most objects have a
// few names: a short list, a hash set past kShort names.
class MemberNames {
 public:
  // Returns false for a name already present. At most one of the two containers holds names: the
  // 17th distinct name moves them all to the set, and a non-empty set then marks that later names
  // go there.
  bool Insert(const std::string& name) {
    if (!many_.empty()) return many_.insert(name).second;
    if (std::find(few_.begin(), few_.end(), name) != few_.end()) return false;
    few_.push_back(name);
    if (few_.size() > kShort) {
      many_.insert(few_.begin(), few_.end());
      few_.clear();
    }
    return true;
  }
  void Clear() {
    few_.clear();
    many_.clear();
  }

 private:
  static constexpr size_t kShort = 16;
  std::vector<std::string> few_;
  std::unordered_set<std::string> many_;
};

}  // namespace

std::string Excerpt(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  return std::string(text.substr(0, max)) + "...";
}

std::string Describe(const Json& j) {
  // Objects and arrays are given by size only and texts are shortened, which keeps the error line
  // short whatever the value holds.
  switch (j.type()) {
    case Json::value_t::object:
      return j.empty() ? "an empty object"
                       : "an object of " + std::to_string(j.size()) + " members";
    case Json::value_t::array:
      return j.empty() ? "an empty array" : "an array of " + std::to_string(j.size());
    case Json::value_t::string:
      return "\"" + Excerpt(j.get_ref<const std::string&>()) + "\"";
    default:
      return j.dump();  // a number, true, false or null
  }
}

std::string LibraryMessage(const std::exception& e) {
  std::string msg = e.what();
  // The library puts its own tag first: "[json.exception.out_of_range.406] number overflow"
  // becomes "number overflow". Other messages pass unchanged.
  if (msg.rfind("[json.exception.", 0) == 0) {
    const auto end = msg.find("] ");
    if (end != std::string::npos) msg = msg.substr(end + 2);
  }
  return msg;
}

Json ParseJson(std::string_view text, const std::string& file) {
  size_t taken = 0;
  // The names seen so far in each object being read, innermost last.
  std::vector<MemberNames> names;
  // Number of objects open now. Entries past it stay in the list, so a sibling object at the same
  // depth reuses one, cleared on entry.
  size_t depth = 0;
  auto check = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        if (depth == names.size()) names.emplace_back();
        names[depth++].Clear();
        break;
      case Json::parse_event_t::object_end:
        --depth;
        break;
      case Json::parse_event_t::key: {
        const auto& name = parsed.get_ref<const std::string&>();
        if (depth > 0 && !names[depth - 1].Insert(name)) {
          // The parser has just taken the closing quote of the name.
          const std::string quoted = Json(name).dump();
          // In {"a":1,"a":2} ten characters are taken when the second name ends; less the three of
          // the quoted name this gives offset 7, its opening quote.
          size_t at = taken >= quoted.size() ? taken - quoted.size() : 0;
          // A name written with escapes in the text can differ from its dumped form, so the offset
          // may be wrong; the last character taken is used then.
          if (text.substr(at, quoted.size()) != quoted) at = taken == 0 ? 0 : taken - 1;
          throw DataError(Place(text, at, file) + ": invalid JSON: the member \"" + Excerpt(name) +
                          "\" is given twice in one object");
        }
        break;
      }
      default:
        break;
    }
    // Returning false would make the library drop the value from the result.
    return true;
  };
  // JSON text has no NUL byte (inside a text it is written \u0000), and the library takes one as
  // the end of the text: what follows would be left unread without a word.
  const size_t nul = text.find('\0');
  const auto nulError = [&] {
    return DataError(Place(text, nul, file) +
                     ": invalid JSON: a NUL byte (JSON text has none; write \\u0000 in a text)");
  };
  const CountingIterator first(text.data(), &taken);
  const CountingIterator last(text.data() + text.size(), &taken);
  try {
    Json parsed = Json::parse(first, last, check);
    // The parse succeeded only on the part before the NUL, so the result is refused.
    if (nul != std::string_view::npos) throw nulError();
    return parsed;
  } catch (const Json::parse_error& e) {
    // The byte the parser stopped at, counted from 1.
    const size_t at = e.byte == 0 ? 0 : e.byte - 1;
    // An error before the NUL keeps its own message; at or after it, the NUL is the cause to name.
    if (nul != std::string_view::npos && at >= nul) throw nulError();
    std::string msg = e.what();
    // Cuts the library's own line and column, which Place already gives.
    const auto pos = msg.find("syntax error");
    msg = pos != std::string::npos ? msg.substr(pos) : LibraryMessage(e);
    throw DataError(Place(text, at, file) + ": invalid JSON: " + Excerpt(msg, 200));
  } catch (const Json::exception& e) {
    // These errors, such as number overflow, carry no byte position, so the place is worked out
    // from the count and the message.
    const std::string msg = LibraryMessage(e);
    throw DataError(Place(text, StopPlace(text, taken, msg), file) +
                    ": invalid JSON: " + Excerpt(msg, 200));
  }
}

void ReadValue(const Json& j, int32_t& v, ReadContext& ctx) {
  // Null leaves the caller's value as it was, so a default set beforehand survives; the other
  // number, text and vector readers do the same.
  if (j.is_null()) return;
  // Must come before the signed case, which also accepts unsigned numbers: 18446744073709551615
  // read as int64_t would turn into -1 and pass the range check.
  if (j.is_number_unsigned()) {
    const auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      ctx.Fail("number " + std::to_string(u) + " is out of 32-bit range");
    }
    v = static_cast<int32_t>(u);
    return;
  }
  if (j.is_number_integer()) {
    const auto i = j.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
      ctx.Fail("number " + std::to_string(i) + " is out of 32-bit range");
    }
    v = static_cast<int32_t>(i);
    return;
  }
  // A number written as 3.0 is stored as floating point and is refused too.
  if (j.is_number_float()) ctx.Fail("expected an integer, got " + j.dump());
  ctx.Fail("expected an integer, got " + std::string(j.type_name()));
}

void ReadValue(const Json& j, float& v, ReadContext& ctx) {
  if (j.is_null()) return;
  if (!j.is_number()) ctx.Fail("expected a number, got " + std::string(j.type_name()));
  const double d = j.get<double>();
  // Checked while still a double, because converting a value beyond the float range is undefined.
  // 1e39 fails here.
  if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    ctx.Fail("number " + j.dump() + " is out of single-precision range");
  }
  v = static_cast<float>(d);
}

void ReadValue(const Json& j, bool& v, ReadContext& ctx) {
  if (j.is_null()) return;
  if (!j.is_boolean()) ctx.Fail("expected true or false, got " + std::string(j.type_name()));
  v = j.get<bool>();
}

void ReadValue(const Json& j, std::string& v, ReadContext& ctx) {
  if (j.is_null()) return;
  if (!j.is_string()) ctx.Fail("expected a text, got " + std::string(j.type_name()));
  v = j.get<std::string>();
}

namespace {
void ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, ReadContext& ctx) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    ctx.Fail("expected an array of " + std::to_string(minCount) +
             (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
  }
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.path.push_back("[" + std::to_string(i) + "]");
    // A null element, or one missing from a shorter array, keeps what the caller put in out
    // beforehand.
    ReadValue(j[i], out[i], ctx);
    ctx.path.pop_back();
  }
}
}  // namespace

void ReadValue(const Json& j, Vec2& v, ReadContext& ctx) {
  if (j.is_null()) return;
  float f[2] = {v.x, v.y};
  ReadFloats(j, f, 2, 2, ctx);
  v = {f[0], f[1]};
}

void ReadValue(const Json& j, Vec3& v, ReadContext& ctx) {
  if (j.is_null()) return;
  // Unlike x and y, z starts at 0 and not at the present value, so [1, 2] also resets z.
  float f[3] = {v.x, v.y, 0};
  ReadFloats(j, f, 2, 3, ctx);
  v = {f[0], f[1], f[2]};
}

void ReadValue(const Json& j, Vec2Int& v, ReadContext& ctx) {
  if (j.is_null()) return;
  if (!j.is_array() || j.size() != 2) ctx.Fail("expected an array of two integers");
  ctx.path.push_back("[0]");
  ReadValue(j[0], v.x, ctx);
  // Swaps the index in place, so the single pop below balances the push.
  ctx.path.back() = "[1]";
  ReadValue(j[1], v.y, ctx);
  ctx.path.pop_back();
}

void ReadValue(const Json& j, Color& v, ReadContext& ctx) {
  if (j.is_null()) return;
  if (j.is_string()) {
    // "#rrggbb" or "#rrggbbaa"
    const std::string s = j.get<std::string>();
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    std::all_of(s.begin() + 1, s.end(), [](char c) {
                      // The cast matters: isxdigit is undefined for negative char values, which
                      // non-ASCII bytes can be.
                      return std::isxdigit(static_cast<unsigned char>(c));
                    });
    if (!ok) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + Describe(j));
    auto byte = [&](size_t at) {
      return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    // "#ff8000" gives 1, 128/255 (about 0.5) and 0, with alpha 1 as no fourth pair is present.
    v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return;
  }
  // Three numbers give an opaque colour; the previous alpha is not kept.
  float f[4] = {1, 1, 1, 1};
  ReadFloats(j, f, 3, 4, ctx);
  v = {f[0], f[1], f[2], f[3]};
}

void ReadValue(const Json& j, Quat& v, ReadContext& ctx) {
  if (j.is_null()) return;
  float f[3] = {0, 0, 0};
  ReadFloats(j, f, 1, 3, ctx);
  // One number is a turn about the view axis (z).
  v = j.size() == 1 ? Quat::Euler(0, 0, f[0]) : Quat::Euler(f[0], f[1], f[2]);
}

Object* ResolveObjectRef(const Json& j, ReadContext& ctx) {
  if (j.is_null()) return nullptr;
  std::string id;
  if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
    id = j["ref"].get<std::string>();
  } else {
    ctx.Fail("expected a reference {\"ref\": \"<object id>\"}, got " + Describe(j));
  }
  // A context without an id table permits null but no actual reference.
  if (ctx.ids == nullptr) ctx.Fail("references to objects are not allowed here");
  auto it = ctx.ids->find(id);
  if (it == ctx.ids->end()) ctx.Fail("dangling reference: no object with id '" + Excerpt(id) + "'");
  return it->second;
}

void ReadValue(const Json& j, Ref<Object>& v, ReadContext& ctx) {
  // Here null is a value: it clears the reference instead of leaving it alone.
  v = ResolveObjectRef(j, ctx);
}

void ReadValue(const Json& j, Template& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = {};
    return;
  }
  std::string path;
  if (j.is_string()) {
    path = j.get<std::string>();
  } else if (j.is_object() && j.contains("template") && j["template"].is_string()) {
    path = j["template"].get<std::string>();
  } else {
    ctx.Fail("expected a template path, got " + Describe(j));
  }
  try {
    v = SceneLibrary::Current().LoadTemplate(path);
  } catch (const std::exception& e) {
    // Rethrown through the context, so the message names the member that asked for the template as
    // well as what went wrong in loading it.
    ctx.Fail(e.what());
  }
}

JsonReadVisitor::JsonReadVisitor(const Json& object, ReadContext& ctx)
    : object_(object), ctx_(ctx) {}

void JsonReadVisitor::OnField(std::string_view name, FieldRef field) {
  // Noted before the lookup, so the list holds the fields the type knows, whether or not the
  // object has them. An absent member leaves its field untouched.
  seen_.emplace_back(name);
  auto it = object_.find(std::string(name));
  if (it == object_.end()) return;
  ctx_.path.emplace_back(name);
  try {
    field.read(*it, field.ptr, ctx_);
  } catch (const Json::exception& e) {
    // Errors raised by the library itself know nothing of the path, so they are given the place
    // here, while the name is still on it.
    ctx_.Fail(LibraryMessage(e));
  }
  ctx_.path.pop_back();
}

void JsonReadVisitor::Finish() {
  // Unknown members are tolerated unless the context is strict; then the first one found throws.
  if (!ctx_.strict) return;
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end()) {
      ctx_.Fail("unknown field '" + Excerpt(it.key()) + "'");
    }
  }
}

}  // namespace engine
