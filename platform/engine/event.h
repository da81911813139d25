#pragma once
// A multicast event. Adding the same handler twice gives two calls; removing takes one matching
// subscription away; raising calls a snapshot of the subscribers in order. A handler given as a
// component and a member is identified by both (so naming it again removes it) and is skipped
// once its component is destroyed.
#include <array>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <vector>

#include "platform/engine/handle.h"

namespace engine {

template <class... Args>
class Event {
 public:
  template <class T>
  void Add(T* target, void (T::*member)(Args...)) {
    subs_.push_back(
        {KeyOf(target, member), [target, member](Args... a) { (target->*member)(a...); }});
  }
  template <class T>
  void Remove(T* target, void (T::*member)(Args...)) {
    RemoveKey(KeyOf(target, member));
  }
  // A free handler; the returned number removes it.
  int Add(std::function<void(Args...)> fn) {
    Key k;
    k.id = ++nextId_;
    subs_.push_back({k, std::move(fn)});
    return k.id;
  }
  void Remove(int id) {
    Key k;
    k.id = id;
    RemoveKey(k);
  }

  void Raise(Args... args) const {
    const auto snapshot = subs_;
    for (const auto& s : snapshot) {
      if (s.key.tracked && HandleTable::Get().Resolve(s.key.target) == nullptr) continue;
      s.fn(args...);
    }
  }
  bool HasSubscribers() const { return !subs_.empty(); }
  size_t Count() const { return subs_.size(); }
  void Clear() { subs_.clear(); }

 private:
  struct Key {
    Handle target;
    const std::type_info* type = nullptr;
    std::array<unsigned char, 16> member{};
    int id = 0;
    bool tracked = false;
    bool operator==(const Key& o) const {
      return target == o.target && type == o.type && member == o.member && id == o.id;
    }
  };
  struct Sub {
    Key key;
    std::function<void(Args...)> fn;
  };

  template <class T>
  static Key KeyOf(T* target, void (T::*member)(Args...)) {
    static_assert(sizeof(member) <= 16, "member pointer too large");
    Key k;
    if constexpr (requires { target->handle(); }) {
      k.target = target->handle();
      k.tracked = true;
    } else {
      std::memcpy(&k.target, &target,
                  sizeof(k.target) < sizeof(target) ? sizeof(k.target) : sizeof(target));
    }
    k.type = &typeid(T);
    std::memcpy(k.member.data(), &member, sizeof(member));
    return k;
  }
  void RemoveKey(const Key& k) {
    // The newest matching subscription goes first, as with multicast delegates.
    for (auto it = subs_.rbegin(); it != subs_.rend(); ++it) {
      if (it->key == k) {
        subs_.erase(std::next(it).base());
        return;
      }
    }
  }

  std::vector<Sub> subs_;
  int nextId_ = 0;
};

}  // namespace engine
