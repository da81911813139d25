#pragma once
// Helpers over dictionaries (any map type with find, insert_or_assign and erase), lists
// (std::vector) and sequences (anything with begin and end, walked once per walk), with random
// picks from the game's one shared random source. The default of a type T is T{}.
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/random.h"
#include "tasks/InvalidOperation.h"

namespace Zorvan_LinqExtensions {

// The element type of a sequence.
template <class Sequence>
using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<Sequence&>()))>;

// Walks the sequence once and copies its elements into a list.
template <class Sequence>
std::vector<ElementOf<Sequence>> ToList(Sequence&& enumerable) {
  std::vector<ElementOf<Sequence>> list;
  for (auto&& element : enumerable) {
    // NOLINTNEXTLINE(performance-inefficient-vector-operation): a sequence may not know its size
    list.push_back(element);
  }
  return list;
}

template <class Map>
void AddOrUpdate(Map& dict, const typename Map::key_type& key, typename Map::mapped_type val) {
  dict.insert_or_assign(key, std::move(val));
}

// The value of key, or the default of the value type when the key is absent.
template <class Map>
typename Map::mapped_type GetOrDefault(const Map& dict, const typename Map::key_type& key) {
  auto found = dict.find(key);
  return found == dict.end() ? typename Map::mapped_type{} : found->second;
}

// Removes and gives the element at index; out of 0 ... size - 1 the list stays as it is and the
// default of T comes back. On a list of int an int argument is the index.
template <class T>
T GetAndRemove(std::vector<T>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    return T{};
  }
  T element = std::move(list[static_cast<size_t>(index)]);
  list.erase(list.begin() + index);
  return element;
}

// Removes and gives the first element equal to item; the default of T when there is none.
template <class T>
T GetAndRemove(std::vector<T>& list, const std::type_identity_t<T>& item) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == item) {
      return GetAndRemove(list, static_cast<int>(i));
    }
  }
  return T{};
}

namespace detail {
template <class Action>
bool IsMissing(const Action& action) {
  if constexpr (std::is_null_pointer_v<Action>) {
    return true;
  } else if constexpr (std::is_constructible_v<bool, const Action&>) {
    return !static_cast<bool>(action);
  } else {
    return false;
  }
}
}  // namespace detail

// Calls action once per element, in order. A null action (empty std::function, null pointer,
// nullptr) walks the sequence without effect. A failing action ends the walk and its error
// passes on to the caller.
template <class Sequence, class Action>
void ForEach(Sequence&& enumerable, Action&& action) {
  if (detail::IsMissing(action)) {
    for ([[maybe_unused]] auto&& element : enumerable) {
    }
    return;
  }
  if constexpr (!std::is_null_pointer_v<std::remove_cvref_t<Action>>) {
    for (auto&& element : enumerable) {
      action(element);
    }
  }
}

// A random element of the sequence; index, when not null, receives its position (a pointer, so
// that GetRandom(list, n) with an int n always means the count form below). An empty sequence
// raises std::out_of_range.
template <class Sequence>
ElementOf<Sequence> GetRandom(Sequence&& enumerable, int* index) {
  auto list = ToList(enumerable);
  const int i = engine::random::Range(0, static_cast<int>(list.size()));
  if (index != nullptr) {
    *index = i;
  }
  if (list.empty()) {
    throw std::out_of_range("GetRandom: position 0 of an empty sequence");
  }
  return list[static_cast<size_t>(i)];
}

template <class Sequence>
ElementOf<Sequence> GetRandom(Sequence&& enumerable) {
  return GetRandom(enumerable, nullptr);
}

// The default of the element type for an empty sequence, else a random element.
template <class Sequence>
ElementOf<Sequence> GetRandomOrDefault(Sequence&& enumerable) {
  auto list = ToList(enumerable);
  if (list.empty()) {
    return ElementOf<Sequence>{};
  }
  return GetRandom(list);
}

// The lazy result of GetRandom(enumerable, count). Each walk copies the source as it is when the
// walk starts and gives count elements of distinct source positions in random order; only that
// private copy is ever changed. Iterators of one walk share it (single pass).
template <class Source>
class RandomSelection {
 public:
  using value_type = ElementOf<Source>;

  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = RandomSelection::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    iterator() = default;  // the end of every walk

    reference operator*() const { return _walk->list[_walk->position]; }
    pointer operator->() const { return &**this; }
    // Drops the position just given from the private copy, then picks the next one.
    iterator& operator++() {
      _walk->list.erase(_walk->list.begin() + static_cast<std::ptrdiff_t>(_walk->position));
      if (++_walk->given < _walk->count) {
        _walk->Pick();
      }
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const iterator& a, const iterator& b) { return a.Done() == b.Done(); }

   private:
    friend class RandomSelection;
    struct Walk {
      std::vector<value_type> list;
      int count = 0;
      int given = 0;
      size_t position = 0;
      void Pick() {
        position = static_cast<size_t>(engine::random::Range(0, static_cast<int>(list.size())));
      }
    };
    explicit iterator(std::shared_ptr<Walk> walk) : _walk(std::move(walk)) {}
    bool Done() const { return !_walk || _walk->given >= _walk->count; }

    std::shared_ptr<Walk> _walk;
  };

  RandomSelection(Source&& source, int count)
      : _source(std::forward<Source>(source)), _count(count) {}

  // Starts a walk: copies the source and raises InvalidOperationError when it holds fewer than
  // count elements. A count of 0 or less gives an empty walk.
  iterator begin() const {
    if (_count <= 0) {
      return iterator{};
    }
    auto walk = std::make_shared<typename iterator::Walk>();
    walk->list = ToList(_source);
    walk->count = _count;
    if (walk->list.size() < static_cast<size_t>(_count)) {
      throw InvalidOperationError("GetRandom: the sequence holds " +
                                  std::to_string(walk->list.size()) + " elements, fewer than the " +
                                  std::to_string(_count) + " asked for");
    }
    walk->Pick();
    return iterator{std::move(walk)};
  }
  iterator end() const { return iterator{}; }

 private:
  std::conditional_t<std::is_lvalue_reference_v<Source>, Source, std::remove_cvref_t<Source>>
      _source;
  int _count;
};

// A lazy sequence of count distinct elements in random order; nothing happens at the call (see
// RandomSelection). A named source is referred to, not copied, and must outlive the sequence;
// each walk sees it as it is when the walk starts. A temporary source is moved into the sequence.
template <class Sequence>
RandomSelection<Sequence> GetRandom(Sequence&& enumerable, int count) {
  return RandomSelection<Sequence>(std::forward<Sequence>(enumerable), count);
}

// The sum of the n weights 1, factor, factor^2, ... (at least one weight), each weight the
// previous one times factor in single precision.
float ReduceFactorWeightSum(int n, float factor);

// The position chosen by the draw r (0 ... the weight sum) over n weights falling by factor:
// the first j at which r minus the weights 0 ... j is at most 0. -1 when rounding leaves r above
// 0 after the last weight.
int ReduceFactorPosition(int n, float factor, float r);

// One element, element j picked with probability factor^j over the weight sum: a factor below 1
// favours the front, 1 picks uniformly, above 1 favours the back. An empty sequence raises
// std::out_of_range.
template <class Sequence>
ElementOf<Sequence> GetRandomWithReduceFactor(Sequence&& enumerable, float factor) {
  auto list = ToList(enumerable);
  const int n = static_cast<int>(list.size());
  const float r = engine::random::Range(0.0f, ReduceFactorWeightSum(n, factor));
  const int position = ReduceFactorPosition(n, factor, r);
  if (position < 0) {
    return GetRandom(list);
  }
  return list[static_cast<size_t>(position)];
}

}  // namespace Zorvan_LinqExtensions
