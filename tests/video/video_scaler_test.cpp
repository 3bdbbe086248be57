#include "video/video_scaler.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

// A 1920x1080 frame's planes, every byte 0xee, so what the scaler leaves alone shows.
struct Planes {
  std::array<std::vector<std::uint8_t>, 3> bytes{std::vector<std::uint8_t>(1920 * 1080, 0xee),
                                                 std::vector<std::uint8_t>(960 * 540, 0xee),
                                                 std::vector<std::uint8_t>(960 * 540, 0xee)};
  YuvPlanes planes() {
    return {{bytes[0].data(), bytes[1].data(), bytes[2].data()}, {1920, 960, 960}};
  }
};

IndexedPicture onePage(std::uint8_t index, std::uint8_t red) {
  IndexedPicture picture{320, 200, std::vector<std::uint8_t>(320 * 200, index), {}};
  picture.palette[0][index] = red;
  return picture;
}

TEST(VideoScaler, ThePageFillsTheFourByThreeAreaInTheColoursOfItsOwnPalette) {
  VideoScaler scaler(1920, 1080);
  Planes frame;
  for (const std::uint8_t red : {std::uint8_t{255}, std::uint8_t{0}}) {  // the palette changes between the pictures
    const IndexedPicture picture = onePage(3, red);
    scaler.scale(picture, frame.planes());
    const std::array<ChannelTable, 3> yuv = yuvTables(picture.palette);
    // 1440x1080 from x = 240: the bars on either side are not touched.
    EXPECT_EQ(frame.bytes[0][239], 0xee);
    EXPECT_EQ(frame.bytes[0][240], yuv[0][3]) << int{red};
    EXPECT_EQ(frame.bytes[0][1079 * 1920 + 1679], yuv[0][3]) << int{red};
    EXPECT_EQ(frame.bytes[0][1680], 0xee);
    EXPECT_EQ(frame.bytes[1][539 * 960 + 120], yuv[1][3]) << int{red};
    EXPECT_EQ(frame.bytes[2][539 * 960 + 839], yuv[2][3]) << int{red};
    EXPECT_EQ(frame.bytes[2][840], 0xee);
  }
}

}  // namespace
}  // namespace vex
