// The browser build has no libpng: the page never asks for a picture file, and says so if it
// ever does.
#include <stdexcept>

#include "output/screenshot.h"

namespace vex {
namespace {

[[noreturn]] void refuse(const std::string& path) {
  throw std::runtime_error("cannot write PNG file " + path + ": not in the browser");
}

}  // namespace

void writePng(const std::string& path, std::span<const std::uint8_t>, int, int) { refuse(path); }
void writePng(const std::string& path, const Display&, int, PictureScale) { refuse(path); }
void writePng(const std::string& path, const Display&, int) { refuse(path); }

}  // namespace vex
