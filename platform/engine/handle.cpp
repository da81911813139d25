/*
 * Issues and retires the handles that Ref resolves. Freed slots are reused through a free list,
 * and each removal changes the slot's generation, so handles issued before it stop matching.
 */
#include "platform/engine/handle.h"

#include <atomic>

namespace engine {
namespace {
thread_local HandleTable* t_table = nullptr;

uint32_t NextTableId() {
  static std::atomic<uint32_t> next{0};
  uint32_t id = 0;
  while (id == 0) id = ++next;  // 0 is the id of no table
  return id;
}
}  // namespace

HandleTable::HandleTable() : id_(NextTableId()) {}

HandleTable& HandleTable::Get() {
  if (t_table != nullptr) return *t_table;
  thread_local HandleTable empty;
  return empty;
}

void HandleTable::SetCurrent(HandleTable* table) {
  t_table = table;
}

Handle HandleTable::Add(Entity* e) {
  uint32_t index = 0;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].entity = e;
  return {index, slots_[index].generation, id_};
}

void HandleTable::Remove(Handle h) {
  // A second Remove of one handle meets a newer generation and returns, so its index never enters
  // the free list twice.
  if (h.index >= slots_.size() || h.table != id_ || slots_[h.index].generation != h.generation)
    return;
  Slot& s = slots_[h.index];
  s.entity = nullptr;
  // When the counter wraps to 0 it skips to 1, because generation 0 means "nothing".
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(h.index);
}

}  // namespace engine
