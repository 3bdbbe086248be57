// Enlarging a picture on its way to a file: a whole factor across and down, or down as far as
// makes the picture 4:3, the shape it had on a monitor of its time.
#pragma once

#include <cstdint>
#include <vector>

namespace vex {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows top to bottom, three bytes a pixel
};

struct PictureScale {
  int factor = 1;
  bool aspectCorrect = false;  // rows stretched to 4:3; a row straddling two is their blend
};

RgbPicture scaledPicture(const RgbPicture& source, PictureScale scale);

}  // namespace vex
