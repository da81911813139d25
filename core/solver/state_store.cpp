#include "core/solver/state_store.h"

#include <algorithm>

namespace zorvan::solver::detail {

void Layout::PackStraddling(const uint64_t* codes, uint64_t* key) const {
  std::fill(key, key + words, uint64_t{0});
  int word = 0;
  int shift = 0;
  for (int i = 0; i < holders; ++i) {
    key[word] |= codes[i] << shift;
    shift += holder_bits;
    if (shift >= 64) {
      shift -= 64;
      ++word;
      // The part that did not fit (holder_bits - shift bits went in above).
      if (shift > 0) key[word] |= codes[i] >> (holder_bits - shift);
    }
  }
}

void Layout::Unpack(const uint64_t* key, uint64_t* codes) const {
  const uint64_t mask = holder_bits == 64 ? ~uint64_t{0} : (uint64_t{1} << holder_bits) - 1;
  if (!straddles) {
    for (int i = 0; i < holders; ++i) codes[i] = key[word_of[i]] >> shift_of[i] & mask;
    return;
  }
  for (int i = 0; i < holders; ++i) {
    const int offset = i * holder_bits;
    const int word = offset / 64;
    const int shift = offset % 64;
    uint64_t code = key[word] >> shift;
    if (shift + holder_bits > 64) code |= key[word + 1] << (64 - shift);
    codes[i] = code & mask;
  }
}

uint64_t HashKey(const uint64_t* key, int words) {
  // Each word multiplied in, then one full mix: the table takes its slot from the low bits and
  // its tag from the high half.
  uint64_t h = 0x9e3779b97f4a7c15ull * static_cast<uint64_t>(words);
  for (int i = 0; i < words; ++i) {
    h = (h ^ key[i]) * 0xbf58476d1ce4e5b9ull;
    h ^= h >> 29;
  }
  h = (h ^ (h >> 32)) * 0x94d049bb133111ebull;
  return h ^ (h >> 31);
}

StateStore::StateStore(int words)
    : words_(words), keys_(static_cast<size_t>(words)), slots_(1024, 0) {}

StateStore::Found StateStore::Insert(const uint64_t* key, uint64_t hash) {
  // At most three slots in four taken: probes stay short, and the tag spares most comparisons.
  if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
  const uint64_t tag = hash & 0xffffffff00000000ull;
  const size_t mask = slots_.size() - 1;
  for (size_t at = Home(hash);; at = (at + 1) & mask) {
    const uint64_t slot = slots_[at];
    if (slot == 0) {
      const auto index = static_cast<uint32_t>(size_);
      slots_[at] = tag | (index + uint64_t{1});
      std::copy(key, key + words_, keys_.Append());
      ++size_;
      return {index, true};
    }
    if ((slot & 0xffffffff00000000ull) == tag) {
      const auto index = static_cast<uint32_t>((slot & 0xffffffffull) - 1);
      const uint64_t* stored = Key(index);
      int w = 0;
      while (w < words_ && stored[w] == key[w]) ++w;
      if (w == words_) return {index, false};
    }
  }
}

void StateStore::Grow() {
  std::vector<uint64_t> slots(slots_.size() * 2, 0);
  const size_t mask = slots.size() - 1;
  --home_shift_;
  if (home_shift_ < 32) {
    // The tag no longer holds every bit of the first slot: hash the keys again.
    for (size_t index = 0; index < size_; ++index) {
      const uint64_t hash = HashKey(Key(static_cast<uint32_t>(index)), words_);
      size_t at = Home(hash);
      while (slots[at] != 0) at = (at + 1) & mask;
      slots[at] = (hash & 0xffffffff00000000ull) | (index + 1);
    }
  } else {
    for (const uint64_t slot : slots_) {
      if (slot == 0) continue;
      size_t at = Home(slot);
      while (slots[at] != 0) at = (at + 1) & mask;
      slots[at] = slot;
    }
  }
  slots_.swap(slots);
}

}  // namespace zorvan::solver::detail
