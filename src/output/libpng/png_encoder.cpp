// The PNG encoder natively: libpng.
#include <png.h>

#include <csetjmp>

#include "output/output_file.h"
#include "output/png_encoder.h"
#include "platform/printable_text.h"

namespace vex {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

// libpng reports errors by longjmp, so this frame holds nothing that needs a destructor, and
// setjmp stands alone as the whole condition, the only use of it the language defines.
bool encodeRows(std::vector<std::uint8_t>* out, const std::uint8_t* rgb, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, appendBytes, noFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const auto stride = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rgb + static_cast<std::size_t>(y) * stride);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const std::string& path, std::span<const std::uint8_t> rgb,
                                    int width, int height) {
  std::vector<std::uint8_t> png;
  if (!encodeRows(&png, rgb.data(), width, height)) {
    throw OutputError(printableText(path) + ": the PNG encoder failed");
  }
  return png;
}

}  // namespace vex
