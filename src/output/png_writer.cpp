// Writing a page of the display out as a PNG picture, through the build's PNG encoder.
#include <vector>

#include "output/output_file.h"
#include "output/page_files.h"
#include "output/png_encoder.h"
#include "picture/palette.h"

namespace vex {

void writePng(const std::string& path, const Display& display, int page) {
  writePng(path, display, page, PictureScale{});
}

void writePng(const std::string& path, const Display& display, int page, PictureScale scale) {
  const RgbImage picture = scaledPicture(display.pagePixels(page), display.width(),
                                         display.height(), paletteTables(display), scale);
  writePng(path, picture.rgb, picture.width, picture.height);
}

void writePng(const std::string& path, std::span<const std::uint8_t> rgb, int width, int height) {
  const std::vector<std::uint8_t> png = encodePng(path, rgb, width, height);
  OutputFile file(path);
  file.write(png);
  file.commit();
}

}  // namespace vex
