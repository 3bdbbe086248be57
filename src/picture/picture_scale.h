// Enlarging a picture on its way to a file: a whole factor across and down, or down as far as
// makes the picture 4:3, the shape it had on a monitor of its time.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "picture/sharp_scaler.h"

namespace vex {

struct PictureScale {
  int factor = 1;
  bool aspectCorrect = false;  // rows stretched to 4:3; a row straddling two is their blend
};

// The sharp scale of an indexed picture in its red, green and blue tables: whole factors only
// repeat pixels, the stretch to 4:3 blends only the rows it splits.
RgbImage scaledPicture(std::span<const std::uint8_t> indices, int width, int height,
                       const std::array<ChannelTable, 3>& palette, PictureScale scale);

}  // namespace vex
