// Stamps: the pixels a kept string of relative moves sets from one pen, set again wherever the
// pen stands without working out a line. For the display's own files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/macro_interpreter.h"
#include "platform/display/mode_table.h"

namespace vex {

// The parts of the pen a string sets: a stamp puts back only those.
struct PenSets {
  bool scale = false, turn = false, colour = false;
};

// The pixels a kept string without absolute moves or fills sets when drawn from one pen state,
// relative to the pen's pixel, and the pen it leaves. Lines are clipped pixel by pixel, so
// setting the stamp's pixels that lie on the page is the same as carrying out the commands.
struct MacroStamp {
  // Pixel index steps from the pen's pixel, in order; when sorted, then the same pixels again
  // by column, then where column left + c of those begins (its last entry is their number),
  // then where row top + r begins among those in order: in one block, so that a clipped
  // stamp reads on from the lines just fetched.
  std::vector<std::int16_t> offsets;
  std::size_t count = 0;     // of the offsets in order
  std::size_t distinct = 0;  // of the pixels by column
  // Unless sorted, the same pixels as x, y pairs, for a page edge.
  std::vector<std::int16_t> steps;
  std::vector<std::uint8_t> colours;  // one per offset, or empty when every pixel is `colour`
  bool sorted = false;                // one colour, the offsets ascending
  std::uint8_t colour = 0;
  int left = 0, right = 0, top = 0, bottom = 0;  // the pixels' extent, the pen's pixel included
  PenState end;                                  // x256 and y256 relative to the start
  PenSets sets;
  bool usable = false;
};

// A stamp's key, and a copy of what drawing a stamp of one colour reads besides its pixels, in
// one cache line: a frame draws each rock at a new angle, so its stamp is seldom in the nearest
// cache, and one line fetched is cheaper than the slot's and then the stamp's.
struct alignas(64) StampSlot {
  std::uint64_t key = 0;
  std::uint32_t index = 0;     // 1 + the stamp's place among the string's stamps; 0 when free
  std::uint16_t count = 0;     // of its offsets in order
  std::uint16_t distinct = 0;  // of its pixels by column, after them
  const std::int16_t* pixels = nullptr;  // the stamp's offsets
  std::int16_t left = 0, right = 0, top = 0, bottom = 0;
  std::int32_t endX256 = 0, endY256 = 0;
  std::int16_t endAngle = 0;
  std::uint8_t endScale = 0, endColour = 0, colour = 0;
  bool usable = false, oneColour = false, sorted = false, endRotated = false;
  bool setsScale = false, setsTurn = false, setsColour = false;
};

// The stamp of a string's commands from the canvas's pen; not usable when the shape is too
// large or reaches too far to keep.
MacroStamp makeStamp(std::span<const MacroCommand> commands, PenSets sets,
                     const MacroCanvas& canvas);
StampSlot slotFor(std::uint64_t key, std::uint32_t index, const MacroStamp& stamp);

// Pixels [begin, end) of a stamp of one colour, at page[origin + offset]. Four at a time: the
// loop's own steps cost as much as the stores. Held in locals, since the page's bytes may alias
// anything and fields would be read again per pixel.
inline void setPixelRun(std::uint8_t* page, std::ptrdiff_t origin, const std::int16_t* offsets,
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

// A stamp of several colours wholly on the page, each pixel in the order it was drawn.
inline void setStampPixels(const MacroStamp& stamp, std::uint8_t* page, std::ptrdiff_t origin) {
  const std::int16_t* offsets = stamp.offsets.data();
  const std::uint8_t* colours = stamp.colours.data();
  for (std::size_t i = 0; i < stamp.count; ++i) page[origin + offsets[i]] = colours[i];
}

void setSortedStampClipped(const StampSlot& slot, std::uint8_t* page, int x, int y, int width);
void setStampPixelsOneByOne(const MacroStamp& stamp, std::uint8_t* page, int x, int y, int width);

// Sets a stamp's pixels on the canvas from its pen and moves the pen as the string does; inline,
// as a frame sets one for every rock. False, having changed nothing, when the pen is so far off
// that the string's moves might be held at the pen's bounds. A stamp wholly on the page is drawn
// from its slot alone; `stamps` are the string's, which the slot indexes.
inline bool applyStamp(const StampSlot& slot, std::span<const MacroStamp> stamps,
                       const MacroCanvas& canvas) {
  constexpr int farthest = 1 << 20;  // pixels from the origin
  PenState& pen = canvas.pen;
  const int width = canvas.screen.width;
  const int x = pen.pixelX();
  const int y = pen.pixelY();
  if (std::abs(x) > farthest || std::abs(y) > farthest) return false;
  std::uint8_t* page = canvas.page;
  if (x + slot.left >= 0 && x + slot.right < width && y + slot.top >= 0 &&
      y + slot.bottom < screenHeight) {
    const std::ptrdiff_t origin = std::ptrdiff_t{y} * width + x;
    if (slot.oneColour) {
      setPixelRun(page, origin, slot.pixels, 0, slot.count, slot.colour);
    } else {
      setStampPixels(stamps[slot.index - 1], page, origin);
    }
  } else if (x + slot.right >= 0 && x + slot.left < width && y + slot.bottom >= 0 &&
             y + slot.top < screenHeight) {
    if (slot.sorted) {
      setSortedStampClipped(slot, page, x, y, width);
    } else {
      setStampPixelsOneByOne(stamps[slot.index - 1], page, x, y, width);
    }
  }
  // What the string does not set stays as it was, whatever the pen the stamp was made from.
  pen.x256 += slot.endX256;
  pen.y256 += slot.endY256;
  if (slot.setsScale) pen.scale = slot.endScale;
  if (slot.setsTurn) {
    pen.rotated = slot.endRotated;
    pen.angle = slot.endAngle;
  }
  if (slot.setsColour) pen.colour = slot.endColour;
  return true;
}

}  // namespace vex
