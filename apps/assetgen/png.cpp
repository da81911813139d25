#include "apps/assetgen/png.h"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

namespace assetgen {
namespace {

void Put32(std::string& out, uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16 & 0xFF);
  out += static_cast<char>(v >> 8 & 0xFF);
  out += static_cast<char>(v & 0xFF);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  Put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                         static_cast<uInt>(body.size()))));
}

uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Row `y` filtered with filter `f` (0 none, 1 sub, 2 up, 3 average, 4 Paeth).
void Filter(const uint8_t* row, const uint8_t* prev, size_t n, int f, uint8_t* out) {
  for (size_t i = 0; i < n; ++i) {
    const int a = i >= 4 ? row[i - 4] : 0;
    const int b = prev != nullptr ? prev[i] : 0;
    const int c = (i >= 4 && prev != nullptr) ? prev[i - 4] : 0;
    int pred = 0;
    switch (f) {
      case 1:
        pred = a;
        break;
      case 2:
        pred = b;
        break;
      case 3:
        pred = (a + b) / 2;
        break;
      case 4:
        pred = Paeth(a, b, c);
        break;
      default:
        break;
    }
    out[i] = static_cast<uint8_t>(row[i] - pred);
  }
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  const size_t stride = static_cast<size_t>(width) * 4;
  if (rgba.size() != stride * static_cast<size_t>(height)) {
    throw std::invalid_argument("pixel buffer does not match the picture size");
  }
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<size_t>(height));
  std::vector<uint8_t> trial(stride);
  std::vector<uint8_t> best(stride);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = &rgba[stride * static_cast<size_t>(y)];
    const uint8_t* prev = y > 0 ? row - stride : nullptr;
    long bestCost = -1;
    int bestFilter = 0;
    for (int f = 0; f < 5; ++f) {
      Filter(row, prev, stride, f, trial.data());
      long cost = 0;
      for (uint8_t v : trial) cost += v < 128 ? v : 256 - v;
      if (bestCost < 0 || cost < bestCost) {
        bestCost = cost;
        bestFilter = f;
        best.swap(trial);
      }
    }
    raw.push_back(static_cast<uint8_t>(bestFilter));
    raw.insert(raw.end(), best.begin(), best.end());
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(),
                static_cast<uLong>(raw.size()), 9) != Z_OK) {
    throw std::runtime_error("zlib could not compress the picture");
  }
  packed.resize(packedSize);

  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no interlace
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", "");
  return out;
}

}  // namespace assetgen
