// A page of colour indices into a video's 4:2:0 planes: the screen sharp-scaled into the
// largest 4:3 area of the frame, luma at full size and colour at half.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "picture/sharp_scaler.h"
#include "picture/window_geometry.h"
#include "video/video_encoder.h"

namespace vex {

// A page as the game left it: its colour indices and its colours' red, green and blue.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::array<ChannelTable, 3> palette{};
};

class VideoScaler {
 public:
  VideoScaler(int frameWidth, int frameHeight);

  // The picture into the area of planes; the bars around it are left as they are.
  void scale(const IndexedPicture& picture, const YuvPlanes& planes);

 private:
  struct PageScalers {
    SharpScaler luma;
    SharpScaler colour;
  };
  PageScalers& scalersFor(const IndexedPicture& picture);
  const std::array<ChannelTable, 3>& yuvFor(const std::array<ChannelTable, 3>& palette);

  PixelRect area_;
  std::map<int, PageScalers> scalers_;  // by the page's width: play, or title and farewell
  // The palette seen last and its luma and colour tables: the colours rarely change.
  std::array<ChannelTable, 3> palette_{};
  std::array<ChannelTable, 3> yuv_{};
  bool yuvKnown_ = false;
};

}  // namespace vex
