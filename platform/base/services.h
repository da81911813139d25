#pragma once
// The services of one game run: the sound and vibration records, the component registry, the
// asset caches, the random source, the wall clock, the preference store and whatever else
// belongs to one game rather than to the process. Each is made on first use and destroyed with
// the run, newest first.
//
// The engine owns the services of the game it runs and makes them this thread's current ones
// while it exists, so several games run in one process: one after the other, and at the same
// time on different threads. A thread without an engine has services of its own; the next
// engine made on that thread takes them over (a store opened or a seed set before the engine is
// the engine's), and an engine's end leaves the thread with fresh ones.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Services {
 public:
  Services() = default;
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The run's T, made (default-constructed) on first use.
  template <class T>
  T& Get() {
    const size_t slot = SlotOf<T>();
    if (slot < slots_.size() && slots_[slot] != nullptr)
      return static_cast<Holder<T>*>(slots_[slot].get())->value;
    auto made = std::make_unique<Holder<T>>();
    T& value = made->value;
    Put(slot, std::move(made));
    return value;
  }

 private:
  struct Entry {
    virtual ~Entry() = default;
  };
  template <class T>
  struct Holder : Entry {
    T value{};
  };

  static size_t NewSlot();
  template <class T>
  static size_t SlotOf() {
    static const size_t slot = NewSlot();
    return slot;
  }
  void Put(size_t slot, std::unique_ptr<Entry> entry);

  std::vector<std::unique_ptr<Entry>> slots_;
  std::vector<size_t> made_;  // slots in the order their services were made
};

// This thread's current services: those of the engine running on it, else the thread's own.
Services& CurrentServices();

// Used by the engine: takes the thread's own services over (fresh ones when it has none).
std::unique_ptr<Services> TakeThreadServices();
// Used by the engine: makes `services` current on this thread; nullptr goes back to the
// thread's own.
void SetCurrentServices(Services* services);

}  // namespace engine
