/*
 * Runs VideoRanges against a fake encoder that keeps the first luma byte of each picture instead
 * of encoding it. Pages go in through add, a range's encoder fills its planes and takes the
 * picture, and joinRange receives the finished range with the number of its first picture. The
 * tests read the joined list and the count of plane requests to check order, repeats, errors and
 * an early drop.
 */
#include "frontend/program/video_ranges.h"

#include <gtest/gtest.h>

#include <mutex>
#include <utility>

namespace vex {
namespace {

// 8 by 6 pixels give 48 luma bytes and two 4 by 3 chroma planes of 12, the sizes FakeRange's
// buffers must keep.
constexpr VideoFormat tiny{8, 6, 60, 48000};

// Each picture's luma corner, as its range's encoder saw it when it was added.
class FakeRange : public RangeEncoder {
 public:
  explicit FakeRange(int failingCorner) : failingCorner_(failingCorner) {}
  YuvPlanes pictureToFill() override {
    YuvPlanes planes;
    for (std::size_t plane = 0; plane < 3; ++plane) {
      planes.data[plane] = buffers_[plane].data();
      planes.stride[plane] = plane == 0 ? tiny.width : tiny.width / 2;
    }
    ++scaled;
    return planes;
  }
  void addPicture() override {
    // The test comes before the push, so a breaking picture leaves no corner. With the default of
    // -1 no byte can match and nothing breaks.
    if (buffers_[0][0] == failingCorner_) throw VideoError("the encoder broke");
    corners.push_back(buffers_[0][0]);
  }
  void finish() override { finished = true; }

  std::vector<std::uint8_t> corners;
  int scaled = 0;
  bool finished = false;

 private:
  int failingCorner_;
  std::array<std::vector<std::uint8_t>, 3> buffers_{std::vector<std::uint8_t>(48),
                                                    std::vector<std::uint8_t>(12),
                                                    std::vector<std::uint8_t>(12)};
};

class FakeEncoder : public VideoEncoder {
 public:
  std::unique_ptr<RangeEncoder> openRange() override {
    return std::make_unique<FakeRange>(failingCorner);
  }
  void joinRange(RangeEncoder& range, std::int64_t firstPicture) override {
    auto& fake = dynamic_cast<FakeRange&>(range);
    EXPECT_TRUE(fake.finished);
    joined.emplace_back(firstPicture, fake.corners);
    scaled += fake.scaled;
  }
  void addSamples(std::span<const std::int16_t>) override {}
  int finish() override { return 0; }

  std::vector<std::pair<std::int64_t, std::vector<std::uint8_t>>> joined;
  int scaled = 0;
  int failingCorner = -1;  // a picture whose luma corner is this breaks its encoder
};

// A page in one colour whose luma is the index itself.
std::shared_ptr<const IndexedPicture> page(std::uint8_t index) {
  IndexedPicture picture{4, 3, std::vector<std::uint8_t>(12, index), {}};
  for (auto& channel : picture.palette) {
    for (std::size_t i = 0; i < channel.size(); ++i) channel[i] = static_cast<std::uint8_t>(i);
  }
  return std::make_shared<const IndexedPicture>(std::move(picture));
}

TEST(VideoRanges, RangesAreJoinedInOrderWithTheirFirstPictures) {
  for (const int workers : {1, 3}) {
    FakeEncoder encoder;
    {
      VideoRanges ranges(encoder, tiny, workers, 4);
      for (int i = 0; i < 10; ++i) ranges.add(page(static_cast<std::uint8_t>(20 * i)));
      ranges.finish();
    }
    // Ten pictures in ranges of four make 4, 4 and 2, so the first pictures must be 0, 4 and 8,
    // with one worker or three.
    ASSERT_EQ(encoder.joined.size(), 3u) << workers;
    std::int64_t next = 0;
    std::vector<std::uint8_t> corners;
    for (const auto& [first, rangeCorners] : encoder.joined) {
      EXPECT_EQ(first, next) << workers;
      next += static_cast<std::int64_t>(rangeCorners.size());
      corners.insert(corners.end(), rangeCorners.begin(), rangeCorners.end());
    }
    ASSERT_EQ(corners.size(), 10u);
    // Grey 20 * i, one picture after the other.
    for (std::size_t i = 1; i < corners.size(); ++i) EXPECT_GT(corners[i], corners[i - 1]);
  }
}

TEST(VideoRanges, ARepeatedPictureIsScaledOnlyAtARangesStart) {
  FakeEncoder encoder;
  VideoRanges ranges(encoder, tiny, 2, 4);
  // One shared page is added six times: pictures 0 to 3 fall in one range, 4 and 5 in the next,
  // which has buffers of its own to fill.
  const auto held = page(50);
  for (int i = 0; i < 6; ++i) ranges.add(held);
  ranges.finish();
  EXPECT_EQ(encoder.scaled, 2);  // once in each range
}

TEST(VideoRanges, AWorkersErrorIsRaisedWhenItsRangeIsJoined) {
  FakeEncoder encoder;
  // The fake compares converted luma, which need not equal the palette index, so index 200 is
  // looked up in the luma table first.
  encoder.failingCorner = yuvTables(page(0)->palette)[0][200];
  VideoRanges ranges(encoder, tiny, 2, 3);
  // Ranges of three put picture 4 in the second range, pictures 3 to 5. The error may come out of
  // an add or only out of finish, so both are inside.
  EXPECT_THROW(
      {
        // The second range's second picture breaks it.
        for (int i = 0; i < 30; ++i) ranges.add(page(i == 4 ? 200 : 0));
        ranges.finish();
      },
      VideoError);
  EXPECT_EQ(encoder.joined.size(), 1u);  // the range before it
}

TEST(VideoRanges, StopsItsWorkersWhenDroppedUnfinished) {
  FakeEncoder encoder;
  {
    VideoRanges ranges(encoder, tiny, 4, 100);
    ranges.add(page(1));
  }
  EXPECT_TRUE(encoder.joined.empty());
}

}  // namespace
}  // namespace vex
