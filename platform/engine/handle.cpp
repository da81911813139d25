#include "platform/engine/handle.h"

namespace engine {

HandleTable& HandleTable::Get() {
  static HandleTable table;
  return table;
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
  return {index, slots_[index].generation};
}

void HandleTable::Remove(Handle h) {
  if (h.index >= slots_.size() || slots_[h.index].generation != h.generation) return;
  Slot& s = slots_[h.index];
  s.entity = nullptr;
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(h.index);
}

}  // namespace engine
