// The graphics macro-string interpreter: pen moves, lines, scale, rotation, colour and fill.
#include "platform/display/macro_interpreter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/math/trig.h"

namespace vex {
namespace {

constexpr double pi = 3.141592653589793;
// The pen stays within this many 1/256 pixel of the origin, so no sum of moves can overflow;
// that is over 4 million pixels off the page, where nothing is drawn anyway.
constexpr std::int64_t penLimit256 = std::int64_t{1} << 30;

// std::llround without the library call: halves away from zero. The difference between a value
// and its truncation is exact, so the comparison with one half decides exactly.
std::int64_t roundToNearest(double value) {
  auto whole = static_cast<std::int64_t>(value);
  const double rest = value - static_cast<double>(whole);
  if (rest >= 0.5) ++whole;
  if (rest <= -0.5) --whole;
  return whole;
}

std::int32_t clampPen(std::int64_t value256) {
  return static_cast<std::int32_t>(std::clamp(value256, -penLimit256, penLimit256));
}

// The pixel at step i of a line whose major axis runs `steps` pixels and minor `minorSpan`:
// the minor offset is i * minorSpan / steps rounded to nearest, halves away from the start.
std::int64_t minorOffset(std::int64_t i, std::int64_t minorSpan, std::int64_t steps) {
  return (2 * i * minorSpan + steps) / (2 * steps);
}

// One seed per run of open pixels in [from, to] of a neighbouring row.
template <typename Open>
inline void pushRuns(int from, int to, const Open& open, std::vector<std::int32_t>& stack) {
  bool inRun = false;
  for (int i = from; i <= to; ++i) {
    const bool isOpen = open(i);
    if (isOpen && !inRun) stack.push_back(i);
    inRun = isOpen;
  }
}

using Op = MacroCommand::Op;

}  // namespace

// Computed once per angle; the same angle always gives the same bits.
const MacroWorkspace::Turn& MacroWorkspace::turnOf(int angle) {
  Turn& turn = turns_[static_cast<std::size_t>(angle)];
  if (!turn.known) {
    const double radians = angle * (pi / 180.0);
    turn = Turn{cosine(radians), sine(radians), true};
  }
  return turn;
}

void MacroInterpreter::run(std::span<const MacroCommand> commands) {
  for (const MacroCommand& command : commands) execute(command);
}

void MacroInterpreter::execute(const MacroCommand& command) {
  switch (command.op) {
    case Op::blind:
      blindNext_ = true;
      return;
    case Op::keepPen:
      returnNext_ = true;
      return;
    case Op::moveTo:
      finishMove(std::int64_t{command.a} * 256 + 128, std::int64_t{command.b} * 256 + 128);
      return;
    case Op::moveBy:
      moveBy(command.a, command.b);
      return;
    case Op::scale:
      pen_.scale = command.a;
      return;
    case Op::turn:
      pen_.rotated = true;
      pen_.angle = command.a;
      return;
    case Op::colour:
      pen_.colour = command.a;
      return;
    case Op::fill:
      floodFill(static_cast<std::uint8_t>(command.a), static_cast<std::uint8_t>(command.b));
      pen_.colour = command.a;
      return;
  }
}

inline void MacroInterpreter::moveBy(int dx, int dy) {
  std::int64_t sx = dx;
  std::int64_t sy = dy;
  if (pen_.scale != 0) {
    // Truncated toward zero: at S2 a move of 1 is no move at all.
    sx = sx * pen_.scale / 4;
    sy = sy * pen_.scale / 4;
  }
  if (!pen_.rotated) {
    finishMove(pen_.x256 + sx * 256, pen_.y256 + sy * 256);
    return;
  }
  const MacroWorkspace::Turn& turn = workspace_.turnOf(pen_.angle);
  const double aspect = screen_.aspect256 / 256.0;
  const double x = static_cast<double>(sx);
  const double y = static_cast<double>(sy);
  const double turnedX = x * turn.cosine + y * turn.sine / aspect;
  const double turnedY = y * turn.cosine - x * turn.sine * aspect;
  finishMove(pen_.x256 + roundToNearest(turnedX * 256.0),
             pen_.y256 + roundToNearest(turnedY * 256.0));
}

inline void MacroInterpreter::finishMove(std::int64_t x256, std::int64_t y256) {
  if (record_ != nullptr) reach256_ = std::max({reach256_, std::abs(x256), std::abs(y256)});
  const std::int32_t newX = clampPen(x256);
  const std::int32_t newY = clampPen(y256);
  if (!blindNext_) drawLine(pen_.pixelX(), pen_.pixelY(), newX >> 8, newY >> 8);
  if (!returnNext_) {
    pen_.x256 = newX;
    pen_.y256 = newY;
  }
  blindNext_ = false;
  returnNext_ = false;
}

// Both end points included; only the steps whose major coordinate lies on the page are
// visited, so a line far off the page costs nothing and nothing wraps.
inline void MacroInterpreter::drawLine(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                       std::int64_t y1) {
  if (record_ != nullptr) {
    recordLine(x0, y0, x1, y1);
    return;
  }
  if (onPage(x0, y0) && onPage(x1, y1)) {
    drawLineOnPage(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                   static_cast<int>(y1));
    return;
  }
  drawClippedLine(x0, y0, x1, y1);
}

// The same pixels as drawClippedLine, for the usual line that lies wholly on the page: no
// per-pixel bounds checks, one pointer step per pixel.
inline void MacroInterpreter::drawLineOnPage(int x0, int y0, int x1, int y1) {
  const int spanX = x1 - x0;
  const int spanY = y1 - y0;
  const bool alongX = std::abs(spanX) >= std::abs(spanY);
  const int steps = alongX ? std::abs(spanX) : std::abs(spanY);
  const int minorLength = alongX ? std::abs(spanY) : std::abs(spanX);
  const int width = screen_.width;
  const std::ptrdiff_t stepX = spanX < 0 ? -1 : 1;
  const std::ptrdiff_t stepY = spanY < 0 ? -width : width;
  const std::ptrdiff_t majorStep = alongX ? stepX : stepY;
  const std::ptrdiff_t minorStep = alongX ? stepY : stepX;
  const auto colour = static_cast<std::uint8_t>(pen_.colour);
  std::ptrdiff_t pixel = static_cast<std::ptrdiff_t>(y0) * width + x0;
  // The minor offset i * minorLength / steps rounded, halves away from the start, kept as
  // the remainder of (2 i minorLength + steps) / (2 steps).
  const int denominator = 2 * (steps == 0 ? 1 : steps);
  int remainder = steps;
  for (int i = 0; i <= steps; ++i) {
    page_[pixel] = colour;
    pixel += majorStep;
    remainder += 2 * minorLength;
    if (remainder >= denominator) {
      remainder -= denominator;
      pixel += minorStep;
    }
  }
}

inline void MacroInterpreter::drawClippedLine(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                              std::int64_t y1) {
  const std::int64_t spanX = x1 - x0;
  const std::int64_t spanY = y1 - y0;
  const bool alongX = std::abs(spanX) >= std::abs(spanY);
  const std::int64_t steps = alongX ? std::abs(spanX) : std::abs(spanY);
  if (steps == 0) {
    plot(x0, y0);
    return;
  }
  const std::int64_t majorStart = alongX ? x0 : y0;
  const std::int64_t majorDirection = (alongX ? spanX : spanY) < 0 ? -1 : 1;
  const std::int64_t minorStart = alongX ? y0 : x0;
  const std::int64_t minorSpan = alongX ? spanY : spanX;
  const std::int64_t majorLimit = alongX ? screen_.width - 1 : screenHeight - 1;
  // Steps i with 0 <= majorStart + direction * i <= majorLimit.
  std::int64_t first = 0;
  std::int64_t last = steps;
  if (majorDirection > 0) {
    first = std::max(first, -majorStart);
    last = std::min(last, majorLimit - majorStart);
  } else {
    first = std::max(first, majorStart - majorLimit);
    last = std::min(last, majorStart);
  }
  const std::int64_t minorDirection = minorSpan < 0 ? -1 : 1;
  const std::int64_t minorLength = std::abs(minorSpan);
  // minorOffset(i) kept as quotient and remainder, so each step adds instead of dividing.
  const std::int64_t denominator = 2 * steps;
  std::int64_t offset = minorOffset(first, minorLength, steps);
  std::int64_t remainder = (2 * first * minorLength + steps) % denominator;
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t major = majorStart + majorDirection * i;
    const std::int64_t minor = minorStart + minorDirection * offset;
    if (alongX) {
      plot(major, minor);
    } else {
      plot(minor, major);
    }
    remainder += 2 * minorLength;
    if (remainder >= denominator) {
      remainder -= denominator;
      ++offset;
    }
  }
}

// drawClippedLine's pixels, every step of the line.
inline void MacroInterpreter::recordLine(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                         std::int64_t y1) {
  const std::int64_t spanX = x1 - x0;
  const std::int64_t spanY = y1 - y0;
  const bool alongX = std::abs(spanX) >= std::abs(spanY);
  const std::int64_t steps = std::max<std::int64_t>(alongX ? std::abs(spanX) : std::abs(spanY), 1);
  const std::int64_t count = alongX ? std::abs(spanX) : std::abs(spanY);
  const auto colour = static_cast<std::uint8_t>(pen_.colour);
  for (std::int64_t i = 0; i <= count; ++i) {
    const std::int64_t along = i * ((alongX ? spanX : spanY) < 0 ? -1 : 1);
    const std::int64_t minorSpan = alongX ? spanY : spanX;
    const std::int64_t across =
        minorOffset(i, std::abs(minorSpan), steps) * (minorSpan < 0 ? -1 : 1);
    if (alongX) {
      record_->push_back({x0 + along, y0 + across, colour});
    } else {
      record_->push_back({x0 + across, y0 + along, colour});
    }
    if (record_->size() > stampPixelsMax) return;
  }
}

inline void MacroInterpreter::plot(std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x >= screen_.width || y >= screenHeight) return;
  page_[y * screen_.width + x] = static_cast<std::uint8_t>(pen_.colour);
}

// A scanline fill with an explicit stack of seed pixels: its depth never depends on the
// shape, so no page can exhaust the call stack.
inline void MacroInterpreter::floodFill(std::uint8_t paint, std::uint8_t border) {
  const int width = screen_.width;
  const int x = pen_.pixelX();
  const int y = pen_.pixelY();
  if (x < 0 || y < 0 || x >= width || y >= screenHeight) return;
  if (page_[y * width + x] == border) return;
  // When paint differs from border, painted pixels are no barrier, so they are marked seen.
  const bool markSeen = paint != border;
  std::vector<std::uint8_t>& seen = workspace_.fillSeen;
  if (markSeen) seen.assign(static_cast<std::size_t>(width * screenHeight), 0);
  auto open = [&](int index) {
    return page_[index] != border && !(markSeen && seen[static_cast<std::size_t>(index)] != 0);
  };
  std::vector<std::int32_t>& stack = workspace_.fillStack;
  stack.clear();
  stack.push_back(y * width + x);
  while (!stack.empty()) {
    const int seed = stack.back();
    stack.pop_back();
    if (!open(seed)) continue;
    const int row = seed / width;
    const int rowStart = row * width;
    int left = seed;
    while (left > rowStart && open(left - 1)) --left;
    int right = seed;
    while (right < rowStart + width - 1 && open(right + 1)) ++right;
    for (int i = left; i <= right; ++i) {
      page_[i] = paint;
      if (markSeen) seen[static_cast<std::size_t>(i)] = 1;
    }
    if (row > 0) pushRuns(left - width, right - width, open, stack);
    if (row < screenHeight - 1) pushRuns(left + width, right + width, open, stack);
  }
}

}  // namespace vex
