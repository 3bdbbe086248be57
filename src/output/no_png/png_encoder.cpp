// The browser build has no libpng: the page never asks for a picture file, and says so if it
// ever does.
#include <stdexcept>

#include "output/png_encoder.h"

namespace vex {

std::vector<std::uint8_t> encodePng(const std::string& path, std::span<const std::uint8_t>, int,
                                    int) {
  throw std::runtime_error("cannot write PNG file " + path + ": not in the browser");
}

}  // namespace vex
