#pragma once
// Binding JSON data to fields by name: plain records (level files) and component fields
// (scene descriptions) share one mechanism. A type lists its fields once:
//
//   struct Level { int32_t no = 0; std::vector<LevelColumn> map;
//                  template <class V> void Visit(V& v) { v("no", no); v("map", map); } };
//   void Zorvan_Holder::Visit(FieldVisitor& v) { v("_maxBalls", _maxBalls); ... }
//
// Names are exact and case-sensitive. A missing member leaves the field at its empty value.
// Unknown members are ignored in plain records and are errors in scene descriptions. A wrong
// type, a number out of range or a dangling reference is a DataError naming the file and place;
// so is every error of the JSON library. An asset field whose file is missing or damaged takes
// the asset kind's stand-in, when it has one, with one error line (AssetWithStandIn). A field with
// a range is visited as `v("numColumns", engine::InRange(numColumns, 1, 100))`.
//
// Messages show an offending value by its kind ("an object", "an array of 3") or a short
// excerpt, never the whole value.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/math.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace engine {

using Json = nlohmann::json;

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Template;

struct ReadContext {
  std::string file;
  std::vector<std::string> path;  // where in the file: "objects[2]", "Zorvan_Holder", "_maxBalls"
  bool strict = false;
  const std::unordered_map<std::string, Object*>* ids = nullptr;  // objects by id, for references

  std::string Where() const;
  [[noreturn]] void Fail(std::string_view what) const;
};

// Parses JSON text; every error names the file, line and column: syntax, a number too large
// for a double (1e400), a member name given twice in one object, a NUL byte anywhere.
Json ParseJson(std::string_view text, const std::string& file);

// A value as messages show it: scalars as written (texts cut to a short excerpt), objects and
// arrays by their kind and size. Never recurses into the value.
std::string Describe(const Json& j);
// At most `max` characters of a text, with "..." when cut.
std::string Excerpt(std::string_view text, size_t max = 40);
// The message of a JSON library error without the library's "[json.exception...]" prefix.
std::string LibraryMessage(const std::exception& e);

// A whole-number field that must lie in [min, max]; see InRange.
template <class T>
requires std::is_integral_v<T>
struct Bounded {
  T& value;
  T min;
  T max;
};
template <class T>
requires std::is_integral_v<T> Bounded<T> InRange(T& value, std::type_identity_t<T> min,
                                                  std::type_identity_t<T> max) {
  return {value, min, max};
}

// --- reading one value ---
void ReadValue(const Json& j, int32_t& v, ReadContext& ctx);
void ReadValue(const Json& j, float& v, ReadContext& ctx);
void ReadValue(const Json& j, bool& v, ReadContext& ctx);
void ReadValue(const Json& j, std::string& v, ReadContext& ctx);
void ReadValue(const Json& j, Vec2& v, ReadContext& ctx);
void ReadValue(const Json& j, Vec3& v, ReadContext& ctx);
void ReadValue(const Json& j, Vec2Int& v, ReadContext& ctx);
void ReadValue(const Json& j, Color& v, ReadContext& ctx);
void ReadValue(const Json& j, Quat& v, ReadContext& ctx);  // Euler degrees [x, y, z]
void ReadValue(const Json& j, Template& v, ReadContext& ctx);
void ReadValue(const Json& j, Ref<Object>& v, ReadContext& ctx);
// The object with that id; the engine's object of a reference field.
Object* ResolveObjectRef(const Json& j, ReadContext& ctx);

template <class T>
concept Visitable = requires(T& t, class FieldVisitor& v) {
  t.Visit(v);
};

template <class T>
concept LoadableAsset = requires(const std::string& path) {
  { T::Load(path) } -> std::convertible_to<std::shared_ptr<const T>>;
};

// An asset kind that has something to show or play in place of a file that is missing or
// damaged: `StandIn(path)`, and `kStandIn`, what the stand-in does ("plays silence").
template <class T>
concept AssetWithStandIn = LoadableAsset<T> && requires(const std::string& path) {
  { T::StandIn(path) } -> std::convertible_to<std::shared_ptr<const T>>;
  { T::kStandIn } -> std::convertible_to<const char*>;
};

// One error line for an asset field whose file cannot be loaded: why (`what`, which names the
// file), where the description names it, and what stands in. Once per path and game run, however
// many objects name it.
void ReportStandIn(const ReadContext& ctx, const std::string& path, std::string_view what,
                   std::string_view standIn);

template <class E>
requires std::is_enum_v<E>
void ReadValue(const Json& j, E& v, ReadContext& ctx) {
  int32_t raw = 0;
  ReadValue(j, raw, ctx);
  v = static_cast<E>(raw);
}

template <class T>
void ReadValue(const Json& j, std::vector<T>& v, ReadContext& ctx);
template <class T>
void ReadValue(const Json& j, std::pair<T, T>& v, ReadContext& ctx);
template <class T>
void ReadValue(const Json& j, Bounded<T>& v, ReadContext& ctx);
template <class T>
requires std::is_base_of_v<Component, T>
void ReadValue(const Json& j, Ref<T>& v, ReadContext& ctx);
template <class T>
requires LoadableAsset<T>
void ReadValue(const Json& j, std::shared_ptr<const T>& v, ReadContext& ctx);
template <class T>
requires Visitable<T>
void ReadValue(const Json& j, T& v, ReadContext& ctx);

// A field seen through a visitor: where it lives and how to read it.
struct FieldRef {
  void* ptr;
  void (*read)(const Json&, void*, ReadContext&);

  template <class T>
  static FieldRef Of(T& value) {
    return {&value,
            [](const Json& j, void* p, ReadContext& c) { ReadValue(j, *static_cast<T*>(p), c); }};
  }
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  template <class T>
  void operator()(std::string_view name, T& value) {
    OnField(name, FieldRef::Of(value));
  }
  // A field with a range: the bounds live as long as this call.
  template <class T>
  void operator()(std::string_view name, Bounded<T>&& bounded) {
    OnField(name, FieldRef::Of(bounded));
  }

 protected:
  virtual void OnField(std::string_view name, FieldRef field) = 0;
};

// Reads the members of one JSON object into the visited fields.
class JsonReadVisitor : public FieldVisitor {
 public:
  JsonReadVisitor(const Json& object, ReadContext& ctx);
  // In strict mode, a member that no field took is an error.
  void Finish();

 protected:
  void OnField(std::string_view name, FieldRef field) override;

 private:
  const Json& object_;
  ReadContext& ctx_;
  std::vector<std::string> seen_;
};

// Lists the names of the visited fields (for messages and tools).
class FieldNameVisitor : public FieldVisitor {
 public:
  std::vector<std::string> names;

 protected:
  void OnField(std::string_view name, FieldRef) override { names.emplace_back(name); }
};

template <class T>
void ReadValue(const Json& j, std::vector<T>& v, ReadContext& ctx) {
  v.clear();
  if (j.is_null()) return;
  if (!j.is_array()) ctx.Fail("expected an array, got " + std::string(j.type_name()));
  v.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.path.push_back("[" + std::to_string(i) + "]");
    T item{};
    ReadValue(j[i], item, ctx);
    v.push_back(std::move(item));
    ctx.path.pop_back();
  }
}

template <class T>
void ReadValue(const Json& j, std::pair<T, T>& v, ReadContext& ctx) {
  if (!j.is_array() || j.size() != 2) ctx.Fail("expected an array of two values");
  ctx.path.push_back("[0]");
  ReadValue(j[0], v.first, ctx);
  ctx.path.back() = "[1]";
  ReadValue(j[1], v.second, ctx);
  ctx.path.pop_back();
}

template <class T>
void ReadValue(const Json& j, Bounded<T>& v, ReadContext& ctx) {
  if (j.is_null()) return;
  T read = v.value;
  ReadValue(j, read, ctx);
  if (read < v.min || read > v.max) {
    ctx.Fail(Describe(j) + " is out of range: " + std::to_string(v.min) + " to " +
             std::to_string(v.max));
  }
  v.value = read;
}

template <class T>
requires std::is_base_of_v<Component, T>
void ReadValue(const Json& j, Ref<T>& v, ReadContext& ctx) {
  Object* o = ResolveObjectRef(j, ctx);
  if (o == nullptr) {
    v = nullptr;
    return;
  }
  T* c = o->GetComponent<T>();
  if (c == nullptr)
    ctx.Fail("object '" + Excerpt(o->Name()) + "' has no component of the field's type");
  v = c;
}

template <class T>
requires LoadableAsset<T>
void ReadValue(const Json& j, std::shared_ptr<const T>& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Fail("expected an asset path, got " + std::string(j.type_name()));
  const std::string& path = j.get_ref<const std::string&>();
  try {
    v = T::Load(path);
  } catch (const std::exception& e) {
    // A missing sound or picture should not keep a whole scene from opening.
    if constexpr (AssetWithStandIn<T>) {
      ReportStandIn(ctx, path, e.what(), T::kStandIn);
      v = T::StandIn(path);
    } else {
      ctx.Fail(e.what());
    }
  }
}

template <class T>
requires Visitable<T>
void ReadValue(const Json& j, T& v, ReadContext& ctx) {
  if (j.is_null()) return;
  if (!j.is_object()) ctx.Fail("expected an object, got " + std::string(j.type_name()));
  JsonReadVisitor reader(j, ctx);
  v.Visit(reader);
  reader.Finish();
}

// Reads a name from a table of names into a field (an enum read from text); another value fails
// naming the choices; null leaves the field as it is.
template <class E, size_t N>
void ReadNamed(const Json& j, E& v, ReadContext& ctx, const std::pair<const char*, E> (&names)[N]) {
  if (j.is_null()) return;
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    for (const auto& [name, value] : names) {
      if (s == name) {
        v = value;
        return;
      }
    }
  }
  std::string choices;
  for (const auto& [name, value] : names)
    choices += std::string(choices.empty() ? "" : ", ") + '"' + name + '"';
  ctx.Fail("expected one of " + choices + ", got " + j.dump());
}

// Reads a plain record from JSON text with the level-file rules (unknown members ignored).
template <class T>
T ReadJsonRecord(std::string_view text, const std::string& file) {
  const Json j = ParseJson(text, file);
  ReadContext ctx;
  ctx.file = file;
  T value{};
  try {
    ReadValue(j, value, ctx);
  } catch (const Json::exception& e) {
    ctx.Fail(LibraryMessage(e));
  }
  return value;
}

}  // namespace engine
