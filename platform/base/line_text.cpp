#include "platform/base/line_text.h"

#include <cstdint>

namespace engine {
namespace {

// The length of the valid UTF-8 sequence at the start of `s`, or 0 when it is not one
// (overlong forms, surrogates and values past U+10FFFF are not).
size_t Utf8Length(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t b = byte(0);
  if (b < 0x80) return 1;
  size_t n = 0;
  uint32_t lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < n || byte(1) < lo || byte(1) > hi) return 0;
  for (size_t i = 2; i < n; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return n;
}

bool IsControl(uint8_t b) {
  return b < 0x20 || b == 0x7F;
}

// A C1 control character (U+0080 to U+009F): 0xC2 then 0x80 to 0x9F.
bool IsC1(std::string_view s, size_t n) {
  return n == 2 && static_cast<uint8_t>(s[0]) == 0xC2 && static_cast<uint8_t>(s[1]) <= 0x9F;
}

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

bool IsOneLine(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) {
      if (IsControl(b)) return false;
      ++i;
      continue;
    }
    const size_t n = Utf8Length(text.substr(i));
    if (n == 0 || IsC1(text.substr(i), n)) return false;
    i += n;
  }
  return true;
}

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    const size_t n = b < 0x80 ? 1 : Utf8Length(text.substr(i));
    if (n == 1 && !IsControl(b)) {
      out += text[i++];
    } else if (b == '\n' || b == '\r' || b == '\t') {
      out += b == '\n' ? "\\n" : b == '\r' ? "\\r" : "\\t";
      ++i;
    } else if (n == 1 || n == 0) {
      // A control byte, or a byte that starts no valid sequence: one byte, then read on.
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
      ++i;
    } else if (IsC1(text.substr(i), n)) {
      const auto c = static_cast<uint8_t>(text[i + 1]);
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      i += n;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace engine
