#pragma once
// PNG files through libpng: 8-bit RGBA, fixed compression settings and no time or text chunks, so
// the same pixels always give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// rgba: width * height * 4 bytes, rows top first. Throws std::runtime_error when libpng fails.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace assetgen
