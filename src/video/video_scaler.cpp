/*
 * Scales a page of colour indices straight into the three planes of a video frame. Each call gets
 * the tables for the page's palette and the scalers for its width, both kept between calls, then
 * runs every plane through its own table.
 */
#include "video/video_scaler.h"

namespace vex {

VideoScaler::VideoScaler(int frameWidth, int frameHeight)
    : area_(fourByThree(frameWidth, frameHeight, 2)) {}

VideoScaler::PageScalers& VideoScaler::scalersFor(const IndexedPicture& picture) {
  const int w = picture.width;
  const int h = picture.height;
  auto found = scalers_.find(w);
  // Width alone is the key, so pages of one width must share one height.
  if (found == scalers_.end()) {
    found = scalers_
                .emplace(w, PageScalers{SharpScaler(w, h, area_.w, area_.h),
                                        SharpScaler(w, h, area_.w / 2, area_.h / 2)})
                .first;
  }
  return found->second;
}

const std::array<ChannelTable, 3>& VideoScaler::yuvFor(
    const std::array<ChannelTable, 3>& palette) {
  // Without yuvKnown_, an all-black first palette would equal the zeroed palette_ and get the
  // unfilled yuv_.
  if (!yuvKnown_ || palette != palette_) {
    palette_ = palette;
    yuv_ = yuvTables(palette);
    yuvKnown_ = true;
  }
  return yuv_;
}

void VideoScaler::scale(const IndexedPicture& picture, const YuvPlanes& planes) {
  const std::array<ChannelTable, 3>& yuv = yuvFor(picture.palette);
  PageScalers& scalers = scalersFor(picture);
  for (std::size_t plane = 0; plane < 3; ++plane) {
    // The colour planes halve both offsets: an area starting at x = 160 starts at column 80 there.
    const int shift = plane == 0 ? 0 : 1;
    const int stride = planes.stride[plane];
    std::uint8_t* corner = planes.data[plane] +
                           static_cast<std::ptrdiff_t>(area_.y >> shift) * stride +
                           (area_.x >> shift);
    SharpScaler& scaler = plane == 0 ? scalers.luma : scalers.colour;
    scaler.scale(picture.pixels, yuv[plane], corner, stride);
  }
}

}  // namespace vex
