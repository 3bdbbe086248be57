// The graphics macro-string interpreter: pen moves, lines, scale, rotation, colour and fill.
// A string is read into commands as it is carried out; the commands of a string drawn often
// are kept, so drawing it again carries them out without reading it again.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/characters.h"
#include "platform/display/display.h"
#include "platform/display/mode_table.h"
#include "platform/error.h"
#include "platform/math/trig.h"

namespace vex {
namespace {

constexpr double pi = 3.141592653589793;
// The pen stays within this many 1/256 pixel of the origin, so no sum of moves can overflow;
// that is over 4 million pixels off the page, where nothing is drawn anyway.
constexpr std::int64_t penLimit256 = std::int64_t{1} << 30;
// Numbers as the interpreter reads them are 16-bit.
constexpr int numberMax = 32767;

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

// The string being read. Blanks and tabs are skipped before every character looked at, digits
// included, so "1 2" reads as 12.
class MacroCursor {
 public:
  explicit MacroCursor(std::string_view text)
      : begin_(text.data()), at_(text.data()), end_(text.data() + text.size()) {}

  // The next character after any blanks; a 0 at the end, which no command or number takes.
  char peek() {
    while (at_ != end_ && isBlank(*at_)) ++at_;
    return at_ == end_ ? '\0' : *at_;
  }
  bool atEnd() {
    peek();
    return at_ == end_;
  }
  void skip() { ++at_; }
  // Where the reading stands, from 0.
  std::size_t position() const { return static_cast<std::size_t>(at_ - begin_); }

 private:
  const char* begin_;
  const char* at_;
  const char* end_;
};

using Op = MacroCommand::Op;

}  // namespace

// A pixel a string sets while its stamp is made, relative to the pen's first pixel.
struct StampPixel {
  std::int64_t x;
  std::int64_t y;
  std::uint8_t colour;
};

// Carries out commands on the display's pen and active page. Prefixes B and N live only as long
// as the string.
class MacroInterpreter {
 public:
  explicit MacroInterpreter(Display& display)
      : display_(display),
        pen_(display.pen_),
        screen_(screenMode(display.mode_)),
        page_(display.pixels_[static_cast<std::size_t>(display.activePage_)].data()) {}
  // Draws nothing: notes the pixels the pen would set on a page without edges, and how far
  // from the origin the pen goes.
  MacroInterpreter(Display& display, PenState& pen, std::vector<StampPixel>& record)
      : display_(display), pen_(pen), screen_(screenMode(display.mode_)), record_(&record) {}

  std::int64_t reach256() const { return reach256_; }

  void execute(const MacroCommand& command) {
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

 private:
  void moveBy(int dx, int dy) {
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
    const Display::Turn& turn = display_.turnOf(pen_.angle);
    const double aspect = screen_.aspect256 / 256.0;
    const double x = static_cast<double>(sx);
    const double y = static_cast<double>(sy);
    const double turnedX = x * turn.cosine + y * turn.sine / aspect;
    const double turnedY = y * turn.cosine - x * turn.sine * aspect;
    finishMove(pen_.x256 + roundToNearest(turnedX * 256.0),
               pen_.y256 + roundToNearest(turnedY * 256.0));
  }

  void finishMove(std::int64_t x256, std::int64_t y256) {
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
  void drawLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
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

  bool onPage(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < screen_.width && y < screenHeight;
  }

  // The same pixels as drawClippedLine, for the usual line that lies wholly on the page: no
  // per-pixel bounds checks, one pointer step per pixel.
  void drawLineOnPage(int x0, int y0, int x1, int y1) {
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

  void drawClippedLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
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
  void recordLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    const std::int64_t spanX = x1 - x0;
    const std::int64_t spanY = y1 - y0;
    const bool alongX = std::abs(spanX) >= std::abs(spanY);
    const std::int64_t steps =
        std::max<std::int64_t>(alongX ? std::abs(spanX) : std::abs(spanY), 1);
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
      if (record_->size() > Display::stampPixelsMax) return;
    }
  }

  void plot(std::int64_t x, std::int64_t y) {
    if (x < 0 || y < 0 || x >= screen_.width || y >= screenHeight) return;
    page_[y * screen_.width + x] = static_cast<std::uint8_t>(pen_.colour);
  }

  // A scanline fill with an explicit stack of seed pixels: its depth never depends on the
  // shape, so no page can exhaust the call stack.
  void floodFill(std::uint8_t paint, std::uint8_t border) {
    const int width = screen_.width;
    const int x = pen_.pixelX();
    const int y = pen_.pixelY();
    if (x < 0 || y < 0 || x >= width || y >= screenHeight) return;
    if (page_[y * width + x] == border) return;
    // When paint differs from border, painted pixels are no barrier, so they are marked seen.
    const bool markSeen = paint != border;
    std::vector<std::uint8_t>& seen = display_.fillSeen_;
    if (markSeen) seen.assign(static_cast<std::size_t>(width * screenHeight), 0);
    auto open = [&](int index) {
      return page_[index] != border && !(markSeen && seen[static_cast<std::size_t>(index)] != 0);
    };
    std::vector<std::int32_t>& stack = display_.fillStack_;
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

  // One seed per run of open pixels in [from, to] of a neighbouring row.
  template <typename Open>
  static void pushRuns(int from, int to, const Open& open, std::vector<std::int32_t>& stack) {
    bool inRun = false;
    for (int i = from; i <= to; ++i) {
      const bool isOpen = open(i);
      if (isOpen && !inRun) stack.push_back(i);
      inRun = isOpen;
    }
  }

  Display& display_;
  PenState& pen_;
  const ScreenMode& screen_;
  std::uint8_t* page_ = nullptr;
  std::vector<StampPixel>* record_ = nullptr;
  std::int64_t reach256_ = 0;
  bool blindNext_ = false;
  bool returnNext_ = false;
};

namespace {

// Reads a string into commands, handing each to the interpreter as soon as it is read, so a
// bad letter stops the string where it stands, after what came before it was drawn.
class MacroReader {
 public:
  MacroReader(std::string_view macro, int maxColour, MacroInterpreter& interpreter,
              std::vector<MacroCommand>& commands)
      : macro_(macro),
        cursor_(macro),
        maxColour_(maxColour),
        interpreter_(interpreter),
        commands_(commands) {}

  void run() {
    while (!cursor_.atEnd()) {
      const char letter = upperCase(cursor_.peek());
      cursor_.skip();
      command(letter);
    }
  }

 private:
  // The reading stops where it is, or at a value it has read whole and found out of range.
  [[noreturn]] void fail() const { failAt(cursor_.position()); }
  [[noreturn]] void failAt(std::size_t at) const {
    throw IllegalFunctionCall("drawMacro", std::string(macro_), at);
  }

  void emit(Op op, int a = 0, int b = 0) {
    const MacroCommand command{op, a, b};
    commands_.push_back(command);
    interpreter_.execute(command);
  }

  bool numberFollows() {
    const char c = cursor_.peek();
    return isDigit(c) || c == '+' || c == '-';
  }

  // An optional sign and digits, blanks allowed anywhere between them.
  int readNumber() {
    char c = cursor_.peek();
    const bool negative = c == '-';
    if (c == '+' || c == '-') {
      cursor_.skip();
      c = cursor_.peek();
    }
    if (!isDigit(c)) fail();
    int magnitude = 0;
    do {
      magnitude = magnitude * 10 + (c - '0');
      cursor_.skip();
      if (magnitude > numberMax + 1) fail();  // just after the digit too many
      c = cursor_.peek();
    } while (isDigit(c));
    if (!negative && magnitude > numberMax) fail();
    return negative ? -magnitude : magnitude;
  }

  int readNumberInRange(int low, int high) {
    cursor_.peek();
    const std::size_t start = cursor_.position();
    const int value = readNumber();
    if (value < low || value > high) failAt(start);
    return value;
  }

  void expect(char wanted) {
    if (upperCase(cursor_.peek()) != wanted) fail();
    cursor_.skip();
  }

  // A move without a number moves 1.
  int stepCount() { return numberFollows() ? readNumber() : 1; }

  void command(char letter) {
    switch (letter) {
      case 'B':
        return emit(Op::blind);
      case 'N':
        return emit(Op::keepPen);
      case 'M':
        return moveCommand();
      case 'U':
        return emit(Op::moveBy, 0, -stepCount());
      case 'D':
        return emit(Op::moveBy, 0, stepCount());
      case 'L':
        return emit(Op::moveBy, -stepCount(), 0);
      case 'R':
        return emit(Op::moveBy, stepCount(), 0);
      case 'S':
        return emit(Op::scale, readNumberInRange(1, 255));
      case 'T':
        return turnCommand();
      case 'C':
        return emit(Op::colour, readNumberInRange(0, maxColour_));
      case 'P':
        return fillCommand();
      default:
        failAt(cursor_.position() - 1);  // at the letter itself
    }
  }

  // The sign rule: only a sign before the first number makes the pair relative.
  void moveCommand() {
    const char first = cursor_.peek();
    const bool relative = first == '+' || first == '-';
    const int x = readNumber();
    expect(',');
    const int y = readNumber();
    emit(relative ? Op::moveBy : Op::moveTo, x, y);
  }

  void turnCommand() {
    expect('A');
    int angle = readNumberInRange(-360, 360);
    if (angle < 0) angle += 360;
    emit(Op::turn, angle);
  }

  void fillCommand() {
    const int paint = readNumberInRange(0, maxColour_);
    expect(',');
    const int border = readNumberInRange(0, maxColour_);
    emit(Op::fill, paint, border);
  }

  std::string_view macro_;
  MacroCursor cursor_;
  int maxColour_;
  MacroInterpreter& interpreter_;
  std::vector<MacroCommand>& commands_;
};

// A placement as the game writes it: "B M x,y", then "TA a" for a rock or the ship, each number
// its sign position (a blank or a sign) then one to five digits, and nothing else. Such a string is
// new nearly every time it is drawn, so it is read here in one pass and never kept. What this
// reader does not take (another blank, lower case, a number out of range, anything after it) goes
// to the full reader, which draws the same or finds the same fault.
struct Placement {
  MacroCommand move{Op::moveTo, 0, 0};
  bool turns = false;
  int angle = 0;
};

class PlacementReader {
 public:
  explicit PlacementReader(std::string_view text)
      : at_(text.data()), end_(text.data() + text.size()) {}

  bool read(Placement& placement) {
    if (at_ == end_ || *at_ != 'B') return false;  // a shape string, at once
    const bool relative = at_ + 3 < end_ && (at_[3] == '+' || at_[3] == '-');
    if (!word("B M") || !number(placement.move.a, -numberMax, numberMax) || !word(",") ||
        !number(placement.move.b, -numberMax, numberMax)) {
      return false;
    }
    placement.move.op = relative ? Op::moveBy : Op::moveTo;
    if (at_ == end_) return true;
    placement.turns = true;
    if (!word("TA") || !number(placement.angle, -360, 360) || at_ != end_) return false;
    if (placement.angle < 0) placement.angle += 360;
    return true;
  }

 private:
  bool word(std::string_view text) {
    if (static_cast<std::size_t>(end_ - at_) < text.size()) return false;
    if (std::string_view(at_, text.size()) != text) return false;
    at_ += text.size();
    return true;
  }

  // The sign position (a blank or a sign), then one to five digits and no sixth.
  bool number(int& value, int low, int high) {
    if (end_ - at_ < 2) return false;
    const char sign = *at_++;
    if (sign != ' ' && sign != '-' && sign != '+') return false;
    const char* const first = at_;
    unsigned magnitude = 0;  // wraps harmlessly on a run of digits too long to take
    for (unsigned digit = 0; at_ != end_ && (digit = digitValue(*at_)) <= 9; ++at_) {
      magnitude = magnitude * 10 + digit;
    }
    if (at_ == first || at_ - first > 5) return false;
    const auto whole = static_cast<int>(magnitude);
    value = sign == '-' ? -whole : whole;
    return value >= low && value <= high;
  }

  static unsigned digitValue(char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
  }

  const char* at_;
  const char* end_;
};

}  // namespace

// Computed once per angle; the same angle always gives the same bits.
const Display::Turn& Display::turnOf(int angle) {
  Turn& turn = turns_[static_cast<std::size_t>(angle)];
  if (!turn.known) {
    const double radians = angle * (pi / 180.0);
    turn = Turn{cosine(radians), sine(radians), true};
  }
  return turn;
}

// A string's first eight bytes, so that most kept strings it is not are passed over in one
// comparison: a frame's rock shapes differ only in their third and fourth.
std::uint64_t Display::headOf(std::string_view macro) {
  std::uint64_t head = 0;
  // Eight bytes as one load; a copy of a varying length would be stored in pieces and read back
  // whole, which the processor cannot forward and waits for.
  if (macro.size() >= sizeof head) {
    std::memcpy(&head, macro.data(), sizeof head);
  } else if (!macro.empty()) {
    std::memcpy(&head, macro.data(), macro.size());
  }
  return head;
}

namespace {

// Equal texts of the same length, compared eight bytes at a time inline: a frame looks up its
// shape strings once for every object, and the library's call costs more than the comparison.
bool sameBytes(const char* a, const char* b, std::size_t size) {
  if (size < 8) return std::memcmp(a, b, size) == 0;
  const auto wordAt = [](const char* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
  };
  for (std::size_t i = 0; i + 8 < size; i += 8) {
    if (wordAt(a + i) != wordAt(b + i)) return false;
  }
  return wordAt(a + size - 8) == wordAt(b + size - 8);  // the last eight, overlapping
}

}  // namespace

// A string seen before is found by its text; a new one takes the place of the least used,
// the oldest among equals, so the strings a frame draws every time stay while its position
// strings, each drawn once, take turns in the rest.
Display::KeptMacro& Display::keptMacro(std::string_view macro, bool& found) {
  const std::uint64_t head = headOf(macro);
  // Every kept head compared at once, with no branch on where the string is kept: a frame draws
  // its rocks' sizes in no order.
  unsigned candidates = 0;
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    candidates |= unsigned{keptHeads_[i] == head} << i;
  }
  for (; candidates != 0; candidates &= candidates - 1) {
    KeptMacro& entry = kept_[static_cast<std::size_t>(std::countr_zero(candidates))];
    if (entry.valid && entry.text.size() == macro.size() &&
        sameBytes(entry.text.data(), macro.data(), macro.size())) {
      if (entry.uses < keptUsesCap) ++entry.uses;
      found = true;
      return entry;
    }
  }
  found = false;
  return *std::min_element(kept_.begin(), kept_.end(), [](const KeptMacro& a, const KeptMacro& b) {
    return a.uses < b.uses || (a.uses == b.uses && a.readOrder < b.readOrder);
  });
}

// A string carries the same pixels and pen steps from any pen with the same state and the
// same fractions of a pixel, wherever the pen stands, as long as nothing is clipped.
std::uint64_t Display::stampKey(const PenState& pen) {
  return static_cast<std::uint64_t>(pen.scale & 0xFF) << scaleShift |
         static_cast<std::uint64_t>(pen.rotated ? 1 : 0) << rotatedShift |
         static_cast<std::uint64_t>(pen.angle & 0x1FF) << angleShift |
         static_cast<std::uint64_t>(pen.colour & 0xFF) << colourShift |
         static_cast<std::uint64_t>(pen.x256 & 0xFF) << 26 |
         static_cast<std::uint64_t>(pen.y256 & 0xFF) << 34;
}

std::uint64_t Display::stampMaskOf(bool readsScale, bool readsTurn, bool readsColour) {
  std::uint64_t mask = std::uint64_t{0xFFFF} << 26;  // the fractions always count
  if (readsScale) mask |= std::uint64_t{0xFF} << scaleShift;
  if (readsTurn) mask |= std::uint64_t{0x3FF} << rotatedShift;  // rotated and angle
  if (readsColour) mask |= std::uint64_t{0xFF} << colourShift;
  return mask;
}

// The stamp for the pen as it stands, made the first time it is needed; null when there is none.
const Display::StampSlot* Display::stampOf(KeptMacro& entry) {
  if (!entry.stampable) return nullptr;
  const std::uint64_t key = stampKey(pen_) & entry.stampMask;
  StampSlot* slot = stampSlotOf(entry, key);
  if (slot == nullptr || slot->index == 0) {
    if (entry.stamps.size() >= stampsPerMacro || entry.stampPixels >= stampPixelsPerMacro) {
      return nullptr;
    }
    const MacroStamp& made = entry.stamps.emplace_back(makeStamp(entry));
    entry.stampPixels +=
        made.offsets.size() + made.steps.size();
    slot = keepStampSlot(entry, key);
  }
  if (slot->pixels != nullptr) {  // none for a stamp that sets no pixel
    __builtin_prefetch(slot->pixels);
    __builtin_prefetch(slot->pixels + 32);
  }
  return slot->usable ? slot : nullptr;
}

Display::StampSlot Display::slotFor(std::uint64_t key, std::uint32_t index,
                                    const MacroStamp& stamp) {
  StampSlot slot;
  slot.key = key;
  slot.index = index;
  // Within stampPixelsMax, with the groups of four made up.
  slot.count = static_cast<std::uint16_t>(stamp.count);
  slot.distinct = static_cast<std::uint16_t>(stamp.distinct);
  slot.sorted = stamp.sorted;
  slot.pixels = stamp.offsets.data();
  // A usable stamp's extent and moves lie within its bounds on offsets and reach.
  slot.left = static_cast<std::int16_t>(stamp.left);
  slot.right = static_cast<std::int16_t>(stamp.right);
  slot.top = static_cast<std::int16_t>(stamp.top);
  slot.bottom = static_cast<std::int16_t>(stamp.bottom);
  slot.endX256 = stamp.end.x256;
  slot.endY256 = stamp.end.y256;
  slot.endAngle = static_cast<std::int16_t>(stamp.end.angle);
  slot.endScale = static_cast<std::uint8_t>(stamp.end.scale);
  slot.endColour = static_cast<std::uint8_t>(stamp.end.colour);
  slot.colour = stamp.colour;
  slot.usable = stamp.usable;
  slot.oneColour = stamp.colours.empty();
  slot.endRotated = stamp.end.rotated;
  slot.setsScale = stamp.setsScale;
  slot.setsTurn = stamp.setsTurn;
  slot.setsColour = stamp.setsColour;
  return slot;
}

// The stamps of a string are found through a table of keys open to the next free slot, at most
// half full: one look at a slot, where a node-based map would follow two pointers first.
Display::StampSlot* Display::stampSlotOf(KeptMacro& entry, std::uint64_t key) {
  if (entry.stampSlots.empty()) return nullptr;
  const std::size_t mask = entry.stampSlots.size() - 1;
  std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15U) >> 32) & mask;
  while (entry.stampSlots[at].index != 0 && entry.stampSlots[at].key != key) at = (at + 1) & mask;
  return &entry.stampSlots[at];
}

// Notes the stamp just made, the last of the string's stamps, under its key.
Display::StampSlot* Display::keepStampSlot(KeptMacro& entry, std::uint64_t key) {
  const std::size_t count = entry.stamps.size();
  if (2 * count > entry.stampSlots.size()) {
    std::vector<StampSlot> old(std::max<std::size_t>(64, 2 * entry.stampSlots.size()));
    old.swap(entry.stampSlots);
    for (const StampSlot& slot : old) {
      if (slot.index != 0) *stampSlotOf(entry, slot.key) = slot;
    }
  }
  StampSlot* slot = stampSlotOf(entry, key);
  *slot = slotFor(key, static_cast<std::uint32_t>(count), entry.stamps.back());
  return slot;
}

void Display::forgetStamps(KeptMacro& entry) {
  entry.stamps.clear();
  entry.stampSlots.clear();
  entry.stampPixels = 0;
}

Display::MacroStamp Display::makeStamp(const KeptMacro& entry) {
  PenState pen = pen_;
  pen.x256 &= 0xFF;
  pen.y256 &= 0xFF;
  std::vector<StampPixel> pixels;
  MacroInterpreter recorder(*this, pen, pixels);
  for (const MacroCommand& command : entry.commands) recorder.execute(command);
  MacroStamp stamp;
  // Within these limits the pen is never held at its bounds, here or on the page.
  constexpr std::int64_t reachMax256 = std::int64_t{4096} * 256;
  if (pixels.size() > stampPixelsMax || recorder.reach256() > reachMax256) return stamp;
  const bool oneColour = std::all_of(pixels.begin(), pixels.end(), [&](const StampPixel& pixel) {
    return pixel.colour == pixels.front().colour;
  });
  if (oneColour) {
    // Order and repeats mean nothing when every pixel takes the same colour.
    std::sort(pixels.begin(), pixels.end(), [](const StampPixel& a, const StampPixel& b) {
      return a.y < b.y || (a.y == b.y && a.x < b.x);
    });
    auto same = [](const StampPixel& a, const StampPixel& b) { return a.x == b.x && a.y == b.y; };
    pixels.erase(std::unique(pixels.begin(), pixels.end(), same), pixels.end());
    stamp.colour = pixels.empty() ? 0 : pixels.front().colour;
  }
  if (!setStampPixelList(stamp, pixels, screenMode(mode_).width, oneColour)) return MacroStamp{};
  stamp.end = pen;
  stamp.end.x256 -= pen_.x256 & 0xFF;
  stamp.end.y256 -= pen_.y256 & 0xFF;
  stamp.setsScale = entry.setsScale;
  stamp.setsTurn = entry.setsTurn;
  stamp.setsColour = entry.setsColour;
  stamp.usable = true;
  return stamp;
}

namespace {

// For pixels sorted by one coordinate, where each value from first to last + 1 of it begins
// among them, appended to a stamp's block (at most stampPixelsMax, so 16 bits hold it).
void appendStarts(std::vector<std::int16_t>& block, const std::vector<StampPixel>& pixels,
                  std::int64_t StampPixel::*coordinate, int first, int last) {
  std::size_t i = 0;
  for (int value = first; value <= last + 1; ++value) {
    while (i < pixels.size() && pixels[i].*coordinate < value) ++i;
    block.push_back(static_cast<std::int16_t>(i));
  }
}

}  // namespace

// Offsets in 16 bits halve the memory a frame's stamps are read from, so that they stay in the
// cache; a shape whose offsets do not fit (over a hundred rows from its pen) is carried out
// instead. False then. A stamp of one colour no wider than half the page either side of its pen
// is kept sorted by offset, which sorts it by row, and finds a pixel's row and column from its
// offset alone; any other keeps each pixel's column and row too.
bool Display::setStampPixelList(MacroStamp& stamp, const std::vector<StampPixel>& pixels,
                                std::int64_t width, bool oneColour) {
  constexpr std::int64_t offsetMax = 32767;
  stamp.sorted = oneColour && std::all_of(pixels.begin(), pixels.end(), [&](const StampPixel& p) {
                   return 2 * p.x >= -width && 2 * p.x < width;
                 });
  for (const StampPixel& pixel : pixels) {
    const std::int64_t offset = pixel.y * width + pixel.x;
    if (offset < -offsetMax || offset > offsetMax) return false;
    stamp.left = std::min(stamp.left, static_cast<int>(pixel.x));
    stamp.right = std::max(stamp.right, static_cast<int>(pixel.x));
    stamp.top = std::min(stamp.top, static_cast<int>(pixel.y));
    stamp.bottom = std::max(stamp.bottom, static_cast<int>(pixel.y));
    stamp.offsets.push_back(static_cast<std::int16_t>(offset));
    if (stamp.sorted) continue;
    stamp.steps.push_back(static_cast<std::int16_t>(pixel.x));
    stamp.steps.push_back(static_cast<std::int16_t>(pixel.y));
    if (!oneColour) stamp.colours.push_back(pixel.colour);
  }
  if (stamp.sorted) {
    // Whole groups of four, the last pixel repeated: setting a pixel of one colour again
    // changes nothing, and a stamp on the page then sets its pixels with no loop for the rest.
    while (!stamp.offsets.empty() && stamp.offsets.size() % 4 != 0) {
      stamp.offsets.push_back(stamp.offsets.back());
    }
    stamp.count = stamp.offsets.size();
    setColumnOrder(stamp, pixels, width);
    // Then where row top + r begins among the offsets in order, the pixels being sorted by row.
    appendStarts(stamp.offsets, pixels, &StampPixel::y, stamp.top, stamp.bottom);
  } else {
    stamp.count = stamp.offsets.size();
  }
  return true;
}

// The same offsets by column, and where each column begins: a stamp across only the page's left
// or right side then sets one run of them, as a stamp wholly on the page does.
void Display::setColumnOrder(MacroStamp& stamp, std::vector<StampPixel> pixels,
                             std::int64_t width) {
  std::sort(pixels.begin(), pixels.end(), [](const StampPixel& a, const StampPixel& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  for (const StampPixel& pixel : pixels) {
    stamp.offsets.push_back(static_cast<std::int16_t>(pixel.y * width + pixel.x));
  }
  stamp.distinct = pixels.size();
  appendStarts(stamp.offsets, pixels, &StampPixel::x, stamp.left, stamp.right);
}

namespace {

// Pixels [begin, end) of a stamp of one colour, at page[origin + offset]. Four at a time: the
// loop's own steps cost as much as the stores. Held in locals, since the page's bytes may alias
// anything and fields would be read again per pixel.
void setPixelRun(std::uint8_t* page, std::ptrdiff_t origin, const std::int16_t* offsets,
                 std::size_t begin, std::size_t end, std::uint8_t colour) {
  std::size_t i = begin;
  for (; i + 4 <= end; i += 4) {
    page[origin + offsets[i]] = colour;
    page[origin + offsets[i + 1]] = colour;
    page[origin + offsets[i + 2]] = colour;
    page[origin + offsets[i + 3]] = colour;
  }
  for (; i < end; ++i) page[origin + offsets[i]] = colour;
}

}  // namespace

// False, having changed nothing, when the pen is so far off that the string's moves might be
// held at the pen's bounds. A stamp wholly on the page is drawn from its slot alone.
bool Display::applyStamp(const StampSlot& slot, const KeptMacro& entry) {
  constexpr int farthest = 1 << 20;  // pixels from the origin
  const int width = screenMode(mode_).width;
  const int x = pen_.pixelX();
  const int y = pen_.pixelY();
  if (std::abs(x) > farthest || std::abs(y) > farthest) return false;
  std::uint8_t* page = pixels_[static_cast<std::size_t>(activePage_)].data();
  if (x + slot.left >= 0 && x + slot.right < width && y + slot.top >= 0 &&
      y + slot.bottom < screenHeight) {
    const std::ptrdiff_t origin = std::ptrdiff_t{y} * width + x;
    if (slot.oneColour) {
      setPixelRun(page, origin, slot.pixels, 0, slot.count, slot.colour);
    } else {
      setStampPixels(entry.stamps[slot.index - 1], page, origin);
    }
  } else if (x + slot.right >= 0 && x + slot.left < width && y + slot.bottom >= 0 &&
             y + slot.top < screenHeight) {
    if (slot.sorted) {
      setSortedStampClipped(slot, page, x, y, width);
    } else {
      setStampPixelsOneByOne(entry.stamps[slot.index - 1], page, x, y, width);
    }
  }
  // What the string does not set stays as it was, whatever the pen the stamp was made from.
  pen_.x256 += slot.endX256;
  pen_.y256 += slot.endY256;
  if (slot.setsScale) pen_.scale = slot.endScale;
  if (slot.setsTurn) {
    pen_.rotated = slot.endRotated;
    pen_.angle = slot.endAngle;
  }
  if (slot.setsColour) pen_.colour = slot.endColour;
  return true;
}

// A stamp of several colours wholly on the page, each pixel in the order it was drawn.
void Display::setStampPixels(const MacroStamp& stamp, std::uint8_t* page, std::ptrdiff_t origin) {
  const std::int16_t* offsets = stamp.offsets.data();
  const std::uint8_t* colours = stamp.colours.data();
  for (std::size_t i = 0; i < stamp.count; ++i) page[origin + offsets[i]] = colours[i];
}

// Only the pixels on the page, as a clipped line sets them, from the stamp's slot and pixels
// alone. Across a side only, it sets its columns on the page; else it skips the rows off the
// page, row r holding the offsets from r * width - width / 2 up to the next row's, found from
// where each row begins.
void Display::setSortedStampClipped(const StampSlot& slot, std::uint8_t* page, int x, int y,
                                    int width) {
  const std::ptrdiff_t origin = std::ptrdiff_t{y} * width + x;
  const std::int16_t* offsets = slot.pixels;
  if (y + slot.top >= 0 && y + slot.bottom < screenHeight) {  // across a side only
    const int firstColumn = std::max<int>(slot.left, -x);
    const int lastColumn = std::min<int>(slot.right, width - 1 - x);
    const std::int16_t* byColumn = offsets + slot.count;
    const std::int16_t* starts = byColumn + slot.distinct - slot.left;
    setPixelRun(page, origin, byColumn, static_cast<std::uint16_t>(starts[firstColumn]),
                static_cast<std::uint16_t>(starts[lastColumn + 1]), slot.colour);
    return;
  }
  const int firstRow = std::max<int>(slot.top, -y);
  const int lastRow = std::min<int>(slot.bottom, screenHeight - 1 - y);
  const int half = width / 2;
  const std::int16_t* rowStarts =
      offsets + slot.count + slot.distinct + (slot.right - slot.left + 2) - slot.top;
  const auto begin = static_cast<std::uint16_t>(rowStarts[firstRow]);
  const std::size_t end =
      lastRow == slot.bottom ? slot.count : static_cast<std::uint16_t>(rowStarts[lastRow + 1]);
  if (x + slot.left >= 0 && x + slot.right < width) {
    setPixelRun(page, origin, offsets, begin, end, slot.colour);  // whole rows
    return;
  }
  int row = firstRow;
  int nextRow = (row + 1) * width - half;  // where the next row's offsets begin
  for (std::size_t i = begin; i < end; ++i) {
    while (offsets[i] >= nextRow) {
      ++row;
      nextRow += width;
    }
    const int column = x + offsets[i] - row * width;
    if (column >= 0 && column < width) page[origin + offsets[i]] = slot.colour;
  }
}

// Pixel by pixel, for a stamp of several colours, whose pixels keep the order they were drawn in.
void Display::setStampPixelsOneByOne(const MacroStamp& stamp, std::uint8_t* page, int x, int y,
                                     int width) {
  const std::int16_t* steps = stamp.steps.data();
  const std::size_t count = stamp.count;
  const std::uint8_t* colours = stamp.colours.empty() ? nullptr : stamp.colours.data();
  const std::uint8_t colour = stamp.colour;
  for (std::size_t i = 0; i < count; ++i) {
    const auto px = static_cast<unsigned>(x + steps[2 * i]);
    const auto py = static_cast<unsigned>(y + steps[2 * i + 1]);
    if (px >= static_cast<unsigned>(width) || py >= static_cast<unsigned>(screenHeight)) continue;
    page[py * static_cast<unsigned>(width) + px] = colours == nullptr ? colour : colours[i];
  }
}

namespace {

bool isStampable(const std::vector<MacroCommand>& commands) {
  return std::none_of(commands.begin(), commands.end(), [](const MacroCommand& command) {
    return command.op == Op::moveTo || command.op == Op::fill;
  });
}

// What a string of relative moves does with the pen it is given: which parts it reads before it
// sets them (a stamp depends on those only) and which it sets.
struct PenUse {
  bool readsScale = false, readsTurn = false, readsColour = false;
  bool setsScale = false, setsTurn = false, setsColour = false;
};

PenUse penUseOf(const std::vector<MacroCommand>& commands) {
  PenUse use;
  bool blind = false;
  for (const MacroCommand& command : commands) {
    switch (command.op) {
      case Op::moveBy:
        use.readsScale = use.readsScale || !use.setsScale;
        use.readsTurn = use.readsTurn || !use.setsTurn;
        use.readsColour = use.readsColour || (!use.setsColour && !blind);
        blind = false;
        break;
      case Op::blind:
        blind = true;
        break;
      case Op::scale:
        use.setsScale = true;
        break;
      case Op::turn:
        use.setsTurn = true;
        break;
      case Op::colour:
        use.setsColour = true;
        break;
      default:
        break;
    }
  }
  return use;
}

}  // namespace

void Display::drawMacro(std::string_view macro) {
  if (mode_ == 0) throw IllegalFunctionCall("drawMacro", std::string(macro));
  materialise(activePage_);
  if (drawPlacement(macro)) return;
  bool found = false;
  KeptMacro& entry = keptMacro(macro, found);
  if (found) {
    const StampSlot* slot = stampOf(entry);
    if (slot != nullptr && applyStamp(*slot, entry)) return;
    MacroInterpreter interpreter(*this);
    for (const MacroCommand& command : entry.commands) interpreter.execute(command);
    return;
  }
  entry.valid = false;  // until the whole string has been read
  entry.commands.clear();
  forgetStamps(entry);
  MacroInterpreter interpreter(*this);
  MacroReader(macro, screenMode(mode_).maxColour, interpreter, entry.commands).run();
  entry.text.assign(macro);
  keptHeads_[static_cast<std::size_t>(&entry - kept_.data())] = headOf(macro);
  entry.stampable = isStampable(entry.commands);
  const PenUse use = penUseOf(entry.commands);
  entry.stampMask = stampMaskOf(use.readsScale, use.readsTurn, use.readsColour);
  entry.setsScale = use.setsScale;
  entry.setsTurn = use.setsTurn;
  entry.setsColour = use.setsColour;
  entry.uses = 0;
  entry.readOrder = ++keptReads_;
  entry.valid = true;
}

bool Display::drawPlacement(std::string_view macro) {
  Placement placement;
  if (!PlacementReader(macro).read(placement)) return false;
  if (placement.move.op == Op::moveTo) {
    // A blind move to a pixel's centre, as the interpreter makes it: no 16-bit number reaches
    // the pen's bounds, so nothing is held there.
    pen_.x256 = placement.move.a * 256 + 128;
    pen_.y256 = placement.move.b * 256 + 128;
  } else {
    MacroInterpreter interpreter(*this);
    interpreter.execute({Op::blind, 0, 0});
    interpreter.execute(placement.move);
  }
  if (placement.turns) {
    pen_.rotated = true;
    pen_.angle = placement.angle;
  }
  return true;
}

// The colours a string may name and the page's width depend on the mode, so a mode change reads
// every string anew.
void Display::forgetKeptMacros() {
  for (KeptMacro& entry : kept_) {
    entry.valid = false;
    entry.uses = 0;
    forgetStamps(entry);
  }
}

}  // namespace vex
