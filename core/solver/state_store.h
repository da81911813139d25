#pragma once
// The solver's packed states and the exact set that holds them (internal to core/solver).
//
// A holder is one integer: its balls from the bottom, `bits` bits each, value group + 1, so 0
// is a free slot and an empty holder is 0. A state is its holders sorted by that integer (holder
// order does not matter), packed side by side into `words` 64-bit words.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zorvan::solver::detail {

struct Layout {
  int holders = 0;
  int capacity = 0;  // effective capacity: never more than the number of balls
  int bits = 1;
  int holder_bits = 1;
  int words = 1;
  uint64_t slot_mask = 1;

  // Balls in a holder by the bit width of its code: width rounded up to whole slots.
  std::array<uint8_t, 65> height_by_width{};
  std::array<uint64_t, 65> ones_below{};

  void SetBits(int slot_bits) {
    bits = slot_bits;
    slot_mask = (uint64_t{1} << bits) - 1;
    for (int w = 0; w <= 64; ++w) height_by_width[w] = static_cast<uint8_t>((w + bits - 1) / bits);
    for (int h = 1; h <= 64 / bits; ++h)
      ones_below[h] = ones_below[h - 1] | uint64_t{1} << ((h - 1) * bits);
    const uint64_t all = ones_below[64 / bits];
    slot_lows = all * ((uint64_t{1} << (bits - 1)) - 1);
    slot_tops = all << (bits - 1);
  }
  // Every whole slot's bits below its top bit, and its top bit.
  uint64_t slot_lows = 0;
  uint64_t slot_tops = 1;
  int Height(uint64_t code) const { return height_by_width[std::bit_width(code)]; }
  // The lowest bit of each of the first `slots` slots (slots * bits at most 64).
  uint64_t SlotOnes(int slots) const { return ones_below[slots]; }
  // Each slot's lowest bit set when the slot is not 0, the other bits clear: adding to each
  // slot's low bits all ones below its top bit sets the top bit unless they were 0, and it never
  // carries into the next slot.
  uint64_t NonZeroSlots(uint64_t code) const {
    return ((((code & slot_lows) + slot_lows) | code) & slot_tops) >> (bits - 1);
  }
  // Group + 1 of the ball at slot i (0 = bottom).
  int Slot(uint64_t code, int i) const {
    return static_cast<int>((code >> (i * bits)) & slot_mask);
  }
  uint64_t Push(uint64_t code, int height, int value) const {
    return code | (static_cast<uint64_t>(value) << (height * bits));
  }
  uint64_t Pop(uint64_t code, int height) const {
    return code & ~(slot_mask << ((height - 1) * bits));
  }
  // Where each holder's code lies in the key; called once holders, holder_bits and words are set.
  void PlaceHolders() {
    straddles = false;
    for (int i = 0; i < holders; ++i) {
      const int offset = i * holder_bits;
      word_of[i] = static_cast<uint8_t>(offset / 64);
      shift_of[i] = static_cast<uint8_t>(offset % 64);
      straddles = straddles || offset % 64 + holder_bits > 64;
    }
  }
  void Pack(const uint64_t* codes, uint64_t* key) const {
    if (straddles) return PackStraddling(codes, key);
    for (int w = 0; w < words; ++w) key[w] = 0;
    for (int i = 0; i < holders; ++i) key[word_of[i]] |= codes[i] << shift_of[i];
  }
  void Unpack(const uint64_t* key, uint64_t* codes) const;

  // Set by PlaceHolders: holder i starts at bit shift_of[i] of word word_of[i]; straddles when
  // some holder's code runs on into the next word.
  bool straddles = true;
  std::array<uint8_t, 256> word_of{};
  std::array<uint8_t, 256> shift_of{};

 private:
  void PackStraddling(const uint64_t* codes, uint64_t* key) const;
};

uint64_t HashKey(const uint64_t* key, int words);

// A growing array in pages of 4096 elements: growing never moves or copies what is stored, and
// never holds more than one page beyond it.
template <class T>
class PagedArray {
 public:
  static constexpr size_t kPage = 4096;

  explicit PagedArray(size_t width = 1) : width_(width) {}
  // Appends `width` elements (one entry) and returns the first.
  T* Append() {
    if (size_ % kPage == 0) pages_.push_back(std::make_unique<T[]>(kPage * width_));
    T* at = Entry(size_);
    ++size_;
    return at;
  }
  T* Entry(size_t i) { return &pages_[i / kPage][(i % kPage) * width_]; }
  const T* Entry(size_t i) const { return &pages_[i / kPage][(i % kPage) * width_]; }
  T& operator[](size_t i) { return *Entry(i); }
  const T& operator[](size_t i) const { return *Entry(i); }
  size_t Size() const { return size_; }
  size_t Bytes() const {
    return pages_.size() * kPage * width_ * sizeof(T) + pages_.capacity() * sizeof(void*);
  }

 private:
  size_t width_;
  size_t size_ = 0;
  std::vector<std::unique_ptr<T[]>> pages_;
};

// Every state stored once, found again by its full packed key. Indices count from 0 in order of
// insertion and stay valid.
class StateStore {
 public:
  explicit StateStore(int words);

  struct Found {
    uint32_t index;
    bool inserted;
  };
  Found Insert(const uint64_t* key) { return Insert(key, HashKey(key, words_)); }
  // The same with the key's HashKey already known.
  Found Insert(const uint64_t* key, uint64_t hash);
  // Fetches the slot where a key of this hash is looked for first, ahead of its Insert.
  void Prefetch(uint64_t hash) const { __builtin_prefetch(&slots_[Home(hash)]); }
  const uint64_t* Key(uint32_t index) const { return keys_.Entry(index); }
  size_t Size() const { return size_; }
  size_t Bytes() const { return keys_.Bytes() + slots_.capacity() * 8; }

 private:
  void Grow();
  // A key's first slot: the hash's top bits, which its tag keeps, so growing needs no hashing.
  size_t Home(uint64_t hash) const { return static_cast<size_t>(hash >> home_shift_); }

  int words_;
  size_t size_ = 0;
  PagedArray<uint64_t> keys_;
  // 0 = free; otherwise the hash's high half over (index + 1).
  std::vector<uint64_t> slots_;
  int home_shift_ = 64 - 10;  // 64 - log2(slots_.size())
};

}  // namespace zorvan::solver::detail
