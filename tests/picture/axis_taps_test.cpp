#include "picture/axis_taps.h"

#include <gtest/gtest.h>

#include "picture/blend.h"

namespace vex {
namespace {

struct WholeCase {
  int source, target;
};

// At a whole factor the filters agree: each source pixel repeated, nothing blended.
TEST(AxisTaps, EveryFilterOnlyRepeatsAtAWholeFactor) {
  const WholeCase cases[] = {{320, 320}, {320, 960}, {200, 1000}, {7, 21}};
  for (const AxisFilter filter :
       {AxisFilter::nearest, AxisFilter::centreLinear, AxisFilter::area}) {
    for (const WholeCase& c : cases) {
      const std::vector<AxisTap> taps = axisTaps(c.source, c.target, filter, packedWeightOne);
      ASSERT_EQ(taps.size(), static_cast<std::size_t>(c.target));
      const int factor = c.target / c.source;
      for (int x = 0; x < c.target; ++x) {
        const AxisTap expected{x / factor, x / factor, 0};
        EXPECT_EQ(taps[static_cast<std::size_t>(x)], expected)
            << c.source << " to " << c.target << ", filter " << static_cast<int>(filter);
      }
    }
  }
}

// The filters part where a seam falls inside a target pixel: 2 to 3 reads the middle pixel
// half and half either way, weighted as each filter weighs it.
TEST(AxisTaps, TheFiltersWeighASeamTheirOwnWay) {
  struct Case {
    AxisFilter filter;
    AxisTap middle;
  };
  const Case cases[] = {{AxisFilter::nearest, {1, 1, 0}},
                        {AxisFilter::centreLinear, {0, 1, 128}},
                        {AxisFilter::area, {0, 1, 128}}};
  for (const Case& c : cases) {
    EXPECT_EQ(axisTaps(2, 3, c.filter, packedWeightOne)[1], c.middle) << static_cast<int>(c.filter);
  }
}

TEST(AxisTaps, NoSourceGivesTapsOfTheFirstPixel) {
  EXPECT_EQ(axisTaps(0, 3, AxisFilter::area, channelWeightOne), std::vector<AxisTap>(3));
}

}  // namespace
}  // namespace vex
