#include "frontend/decimal_text.h"

#include <dragonbox/dragonbox.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace vex {
namespace {

// A decimal: digits (no trailing zeros) times 10^(exponent - digits + 1).
struct Decimal {
  std::string digits;
  int exponent = 0;  // of the first digit
};

template <typename Real>
Real readBack(const std::string& text) {
  if constexpr (sizeof(Real) == sizeof(float)) {
    return std::strtof(text.c_str(), nullptr);
  } else {
    return std::strtod(text.c_str(), nullptr);
  }
}

std::string scientificText(const Decimal& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text.append(".").append(d.digits, 1);
  const int magnitude = std::abs(d.exponent);
  text += d.exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
}

std::string fixedText(const Decimal& d) {
  const auto count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) {
    std::string text = "0.";
    return text.append(static_cast<std::size_t>(-d.exponent - 1), '0').append(d.digits);
  }
  if (count <= d.exponent + 1)
    return d.digits + std::string(static_cast<std::size_t>(d.exponent + 1 - count), '0');
  const auto point = static_cast<std::size_t>(d.exponent + 1);
  std::string text = d.digits.substr(0, point);
  return text.append(".").append(d.digits, point);
}

Decimal fromInteger(std::uint64_t digits, int exponentOfLast) {
  Decimal d{std::to_string(digits), 0};
  d.exponent = exponentOfLast + static_cast<int>(d.digits.size()) - 1;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The nearest decimal of `precision` digits, and its two neighbours: near a power of two the
// values that read back lie unevenly around the number, so a neighbour may read back when the
// nearest does not.
template <typename Real>
std::optional<Decimal> roundTripping(Real magnitude, int precision) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(magnitude));
  const std::string printed(text);
  const std::size_t e = printed.find('e');
  std::string mantissa = printed.substr(0, e);
  if (mantissa.size() > 1) mantissa.erase(1, 1);  // the point
  const int exponent = std::atoi(printed.c_str() + e + 1);
  const std::uint64_t nearest = std::strtoull(mantissa.c_str(), nullptr, 10);
  const int exponentOfLast = exponent - precision + 1;
  const auto reads = [&](std::uint64_t digits) {
    return digits > 0 && readBack<Real>(std::to_string(digits) + "e" +
                                        std::to_string(exponentOfLast)) == magnitude;
  };
  if (reads(nearest)) return fromInteger(nearest, exponentOfLast);
  const bool below = reads(nearest - 1);
  const bool above = reads(nearest + 1);
  if (below && above) {
    // Both read back: the closer one, as the shortest form takes.
    const long double x = magnitude;
    const long double scale = std::pow(10.0L, exponentOfLast);
    const long double down = x - static_cast<long double>(nearest - 1) * scale;
    const long double up = static_cast<long double>(nearest + 1) * scale - x;
    return fromInteger(down <= up ? nearest - 1 : nearest + 1, exponentOfLast);
  }
  if (below) return fromInteger(nearest - 1, exponentOfLast);
  if (above) return fromInteger(nearest + 1, exponentOfLast);
  return std::nullopt;
}

template <typename Real>
std::string byPrintf(Real value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const Real magnitude = std::fabs(value);
  constexpr int mostDigits = sizeof(Real) == sizeof(float) ? 9 : 17;
  for (int precision = 1; precision <= mostDigits; ++precision) {
    if (const std::optional<Decimal> d = roundTripping(magnitude, precision)) {
      std::string fixed = fixedText(*d);
      if (d->exponent + 1 > static_cast<int>(d->digits.size())) {
        // A whole number longer than its shortest digits: the places those leave open take the
        // value's own digits, which cost nothing in length and come closest to it.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        fixed = whole;
      }
      const std::string scientific = scientificText(*d);
      return sign + (scientific.size() < fixed.size() ? scientific : fixed);
    }
  }
  return sign + std::to_string(magnitude);  // not reached: 9 or 17 digits always read back
}

char* copied(std::string_view text, char* out) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// digits (count of them, the first at 10^exponent) as "d.ddde+XX".
char* scientific(const char* digits, int count, int exponent, char* out) {
  *out++ = digits[0];
  if (count > 1) {
    *out++ = '.';
    out = copied({digits + 1, static_cast<std::size_t>(count - 1)}, out);
  }
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);  // at most 45 for a single
  *out++ = static_cast<char>('0' + magnitude / 10);
  *out++ = static_cast<char>('0' + magnitude % 10);
  return out;
}

// The same digits without an exponent; a whole number longer than its digits is written with
// the value's own digits in the places they leave open, as to_chars does (they cost nothing in
// length and come closest to it).
char* fixed(float magnitude, const char* digits, int count, int exponent, char* out) {
  if (exponent < 0) {
    out = copied("0.", out);
    std::memset(out, '0', static_cast<std::size_t>(-exponent - 1));
    return copied({digits, static_cast<std::size_t>(count)}, out - exponent - 1);
  }
  if (count <= exponent + 1) {
    // A whole single below 10^14 here (fixed is the shorter form): exact in 64 bits.
    constexpr int mostWholeDigits = 14;
    return std::to_chars(out, out + mostWholeDigits, static_cast<std::uint64_t>(magnitude)).ptr;
  }
  const auto whole = static_cast<std::size_t>(exponent + 1);
  out = copied({digits, whole}, out);
  *out++ = '.';
  return copied({digits + whole, static_cast<std::size_t>(count) - whole}, out);
}

template <typename Real>
std::string shortest(Real value) {
#if defined(__cpp_lib_to_chars)
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
#else
  return byPrintf(value);
#endif
}

}  // namespace

char* writeShortestDecimal(float value, char* out) {
  if (std::signbit(value)) *out++ = '-';
  if (std::isnan(value)) return copied("nan", out);
  if (std::isinf(value)) return copied("inf", out);
  if (value == 0) return copied("0", out);
  const auto decimal = jkj::dragonbox::to_decimal(value, jkj::dragonbox::policy::sign::ignore);
  char digits[10];
  const auto count = static_cast<int>(
      std::to_chars(digits, digits + sizeof digits, decimal.significand).ptr - digits);
  const int exponent = decimal.exponent + count - 1;  // of the first digit
  const int scientificLength = count + (count > 1 ? 1 : 0) + 4;
  const int fixedLength = exponent < 0            ? count + 1 - exponent
                          : count <= exponent + 1 ? exponent + 1
                                                  : count + 1;
  if (fixedLength <= scientificLength) return fixed(std::fabs(value), digits, count, exponent, out);
  return scientific(digits, count, exponent, out);
}

std::string shortestDecimal(float value) {
  char text[shortestSingleCapacity];
  return std::string(text, writeShortestDecimal(value, text));
}
std::string shortestDecimal(double value) { return shortest(value); }
std::string shortestDecimalByPrintf(float value) { return byPrintf(value); }
std::string shortestDecimalByPrintf(double value) { return byPrintf(value); }

}  // namespace vex
