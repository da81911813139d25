/*
 * Encodes RGBA pixels as a PNG held in memory. libpng hands its output to a callback that appends
 * to a string; its error callback stores the message and jumps back into EncodePng, which frees
 * the libpng structs and throws.
 */
#include "apps/assetgen/png.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

namespace assetgen {
namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// libpng requires that an error handler never returns, hence the jump; the message is stored first
// because nothing after the jump runs.
void Fail(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void Quiet(png_structp, png_const_charp) {}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  // The cast keeps the product in size_t, beyond int's range; 100 x 100 needs 40000 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
    throw std::runtime_error("EncodePng: pixel count does not match the size");
  std::string out, error;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, Fail, Quiet);
  if (png == nullptr) throw std::runtime_error("EncodePng: out of memory");
  png_infop info = png_create_info_struct(png);
  // Built before setjmp, so a jump back skips no destructor of this vector.
  std::vector<png_const_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[y] = rgba.data() + static_cast<size_t>(y) * width * 4;
  // A null info also lands here, with error still empty, hence the fallback text below.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("EncodePng: " +
                             (error.empty() ? std::string("out of memory") : error));
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  // Every setting that shapes the bytes is fixed here rather than left to the library's defaults.
  png_set_compression_level(png, 9);
  png_set_compression_mem_level(png, 9);
  png_set_compression_window_bits(png, 15);
  png_set_compression_strategy(png, 0);  // Z_DEFAULT_STRATEGY
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  // libpng keeps these pointers, so rows and rgba must outlive png_write_png.
  png_set_rows(png, info, const_cast<png_bytepp>(rows.data()));
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace assetgen
