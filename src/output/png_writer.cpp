// Writing a page of the display out as a PNG picture, through libpng.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "output/screenshot.h"

namespace vex {
namespace {

std::vector<std::uint8_t> rgbRows(const Display& display, int page) {
  std::span<const std::uint8_t> pixels = display.pagePixels(page);
  std::vector<std::uint8_t> rgb;
  rgb.reserve(pixels.size() * 3);
  for (std::uint8_t index : pixels) {
    const Rgb colour = display.colourOf(index);
    rgb.push_back(colour.r);
    rgb.push_back(colour.g);
    rgb.push_back(colour.b);
  }
  return rgb;
}

// libpng reports errors by longjmp, so this frame holds nothing that needs a destructor.
bool encodePng(std::FILE* file, const std::uint8_t* rgb, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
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

void writePng(const std::string& path, const Display& display, int page) {
  writePng(path, display, page, PictureScale{});
}

void writePng(const std::string& path, const Display& display, int page, PictureScale scale) {
  RgbPicture picture{display.width(), display.height(), rgbRows(display, page)};
  if (scale.factor != 1 || scale.aspectCorrect) picture = scaledPicture(picture, scale);
  writePng(path, picture.rgb, picture.width, picture.height);
}

void writePng(const std::string& path, std::span<const std::uint8_t> rgb, int width, int height) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write PNG file " + path);
  const bool encoded = encodePng(file, rgb.data(), width, height);
  const bool closed = std::fclose(file) == 0;
  if (!encoded || !closed) throw std::runtime_error("cannot write PNG file " + path);
}

}  // namespace vex
