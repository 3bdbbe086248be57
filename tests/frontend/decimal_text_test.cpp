#include "frontend/decimal_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace vex {
namespace {

template <typename Real>
std::string toChars(Real value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

struct SingleCase {
  float value;
  const char* text;
};

const SingleCase singleCases[] = {
    {0.0f, "0"},
    {-0.0f, "-0"},
    {1.0f, "1"},
    {0.1f, "0.1"},
    {-2.5f, "-2.5"},
    {160.0f, "160"},
    {0.001f, "0.001"},
    {0.0001f, "1e-04"},
    {1e10f, "1e+10"},
    {123456790.0f, "123456792"},
    {0.33333334f, "0.33333334"},
    {5.625f, "5.625"},
    {std::numeric_limits<float>::denorm_min(), "1e-45"},
    {std::numeric_limits<float>::max(), "3.4028235e+38"},
};

TEST(DecimalText, SinglesInTheirShortestForm) {
  for (const SingleCase& c : singleCases) {
    EXPECT_EQ(shortestDecimal(c.value), c.text);
    EXPECT_EQ(shortestDecimalByPrintf(c.value), c.text);
  }
  EXPECT_EQ(shortestDecimalByPrintf(43200.25), "43200.25");
  EXPECT_EQ(shortestDecimalByPrintf(1234.5), "1234.5");
}

// The browser build writes its traces and demos through printf alone: it must give what
// to_chars gives, for every kind of value (random bit patterns reach every exponent).
TEST(DecimalText, ThePrintfFormIsToCharssForAnySingle) {
  std::mt19937 bits(20261223);
  for (int i = 0; i < 40000; ++i) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(shortestDecimalByPrintf(value), toChars(value)) << std::hexfloat << value;
  }
  for (int e = -149; e <= 127; ++e) {
    const float power = std::ldexp(1.0f, e);
    ASSERT_EQ(shortestDecimalByPrintf(power), toChars(power)) << "2^" << e;
  }
}

TEST(DecimalText, ThePrintfFormIsToCharssForAnyDouble) {
  std::mt19937_64 bits(20261223);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::bit_cast<double>(static_cast<std::uint64_t>(bits()));
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(shortestDecimalByPrintf(value), toChars(value)) << std::hexfloat << value;
  }
  std::mt19937 clocks(7);
  for (int i = 0; i < 5000; ++i) {
    const double clock =
        std::floor(std::uniform_real_distribution<double>(0, 86400)(clocks) * 100) / 100;
    ASSERT_EQ(shortestDecimalByPrintf(clock), toChars(clock)) << clock;
  }
  for (int e = -1074; e <= 1023; e += 7) {
    const double power = std::ldexp(1.0, e);
    ASSERT_EQ(shortestDecimalByPrintf(power), toChars(power)) << "2^" << e;
  }
}

}  // namespace
}  // namespace vex
