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

std::string written(float value) {
  char text[shortestSingleCapacity];
  return std::string(text, writeShortestDecimal(value, text));
}

// The trace's own writer against to_chars: the same bytes for every kind of single. Random bit
// patterns reach every exponent, NaNs and infinities; each binade's first and last significands
// are where the shortest form is most often uneven; subnormals are all in the first binade.
TEST(DecimalText, TheWrittenSingleIsToCharssByteForByte) {
  std::mt19937 bits(20261224);
  for (int i = 0; i < 1'000'000; ++i) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
    ASSERT_EQ(written(value), toChars(value)) << std::hexfloat << value;
  }
  constexpr std::uint32_t edge = 256;
  for (std::uint32_t exponent = 0; exponent < 256; ++exponent) {
    for (std::uint32_t sign : {0u, 1u << 31}) {
      for (std::uint32_t significand = 0; significand < edge; ++significand) {
        for (std::uint32_t low : {significand, (1u << 23) - 1 - significand}) {
          const float value = std::bit_cast<float>(sign | exponent << 23 | low);
          ASSERT_EQ(written(value), toChars(value)) << std::hexfloat << value;
        }
      }
    }
  }
  for (const SingleCase& c : singleCases) EXPECT_EQ(written(c.value), c.text);
}

// Every one of the 2^32 bit patterns: minutes in a release build, far longer under the
// sanitizers, so it runs only when asked for (--gtest_also_run_disabled_tests).
TEST(DecimalText, DISABLED_TheWrittenSingleIsToCharssForEveryBitPattern) {
  for (std::uint64_t pattern = 0; pattern < (std::uint64_t{1} << 32); ++pattern) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(pattern));
    ASSERT_EQ(written(value), toChars(value)) << std::hexfloat << value;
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
