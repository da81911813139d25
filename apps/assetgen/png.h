#pragma once
// A small PNG encoder: 8-bit RGBA, one IDAT chunk, the filter of each row picked by the usual
// smallest-sum rule. The same pixels give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// rgba: width * height * 4 bytes, rows top first.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace assetgen
