// Writing a page of the display out as a PNG picture, through the build's PNG encoder.
#include <vector>

#include "output/output_file.h"
#include "output/page_files.h"
#include "output/png_encoder.h"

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
  const std::vector<std::uint8_t> png = encodePng(path, rgb, width, height);
  OutputFile file(path);
  file.write(png);
  file.commit();
}

}  // namespace vex
