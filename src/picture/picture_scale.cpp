/*
 * Works out the target size for sharpScale; at 4:3 the height follows from the width alone, so
 * 320x200 by 2 becomes 640x480.
 */
#include "picture/picture_scale.h"

namespace vex {

RgbImage scaledPicture(std::span<const std::uint8_t> indices, int width, int height,
                       const std::array<ChannelTable, 3>& palette, PictureScale scale) {
  const int outWidth = width * scale.factor;
  const int outHeight = scale.aspectCorrect ? outWidth * 3 / 4 : height * scale.factor;
  return sharpScale(indices, width, height, palette, outWidth, outHeight);
}

}  // namespace vex
