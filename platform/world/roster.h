#pragma once
// The components of one kind that are active and enabled, in creation order, kept up to date by
// their enable and disable hooks, so queries (the main camera, the point query, drawing) walk
// a short list and allocate nothing.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/services.h"
#include "platform/engine/component.h"

namespace engine {

// Creation order of listed components in the current game run.
uint64_t NextCreationOrder();

template <class T>
class Roster {
 public:
  // T has `uint64_t CreationOrder() const`.
  static void Join(T* c) {
    auto& m = List();
    auto at = std::upper_bound(m.begin(), m.end(), c, [](const T* a, const T* b) {
      return a->CreationOrder() < b->CreationOrder();
    });
    m.insert(at, c);
  }
  static void Leave(T* c) {
    auto& m = List();
    m.erase(std::remove(m.begin(), m.end(), c), m.end());
  }
  static const std::vector<T*>& Members() { return List(); }

 private:
  // Each game run has its own list (see services.h).
  struct RunMembers {
    std::vector<T*> members;
  };
  static std::vector<T*>& List() { return CurrentServices().Get<RunMembers>().members; }
};

// A component that is on Roster<T> while it is active and enabled. A subclass that overrides
// OnEnable or OnDisable calls these first.
template <class T>
class RosterComponent : public Component {
 public:
  uint64_t CreationOrder() const { return order_; }

 protected:
  void OnEnable() override { Roster<T>::Join(static_cast<T*>(this)); }
  void OnDisable() override { Roster<T>::Leave(static_cast<T*>(this)); }

 private:
  uint64_t order_ = NextCreationOrder();
};

}  // namespace engine
