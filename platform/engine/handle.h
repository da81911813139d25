#pragma once
// Generational handles: a reference to something destroyed reads as nothing, never dangles.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

// Base of everything a handle can point at (objects and components).
class Entity {
 public:
  virtual ~Entity() = default;
};

struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never issued: a default handle is "nothing"
  uint32_t table = 0;       // the table that issued it: another engine's handle is "nothing"
  friend bool operator==(Handle a, Handle b) = default;
  explicit operator bool() const { return generation != 0; }
};

// The table behind the handles of one engine's objects and components.
class HandleTable {
 public:
  HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // The table of the engine running on this thread; without one, an empty table of the thread,
  // in which every handle reads as nothing.
  static HandleTable& Get();
  // Used by the engine: makes `table` this thread's; nullptr goes back to the empty one.
  static void SetCurrent(HandleTable* table);

  Handle Add(Entity* e);
  void Remove(Handle h);
  Entity* Resolve(Handle h) const {
    if (h.index >= slots_.size() || h.table != id_) return nullptr;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.entity : nullptr;
  }
  size_t LiveCount() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    Entity* entity = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  uint32_t id_;
};

// A safe reference to an object or component of type T (T derives from Entity).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* p);              // NOLINT(google-explicit-constructor): defined where T's handle is known
  template <class U>
  Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor): derived to base
      requires std::is_convertible_v<U*, T*> : handle_(other.handle()) {
    T* check = other.get();
    (void)check;
  }

  T* get() const {
    Entity* e = HandleTable::Get().Resolve(handle_);
    return e == nullptr ? nullptr : static_cast<T*>(e);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  Handle handle() const { return handle_; }
  void reset() { handle_ = {}; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  static Ref FromHandle(Handle h) {
    Ref r;
    r.handle_ = h;
    return r;
  }

 private:
  Handle handle_;
};

template <class T>
Ref<T>::Ref(T* p) : handle_(p == nullptr ? Handle{} : p->handle()) {}

}  // namespace engine
