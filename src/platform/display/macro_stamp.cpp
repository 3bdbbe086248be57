// Making a stamp from a string's commands, and setting a stamp's pixels across the page's edges.
#include "platform/display/macro_stamp.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vex {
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

// The same offsets by column, and where each column begins: a stamp across only the page's left
// or right side then sets one run of them, as a stamp wholly on the page does.
void setColumnOrder(MacroStamp& stamp, std::vector<StampPixel> pixels, std::int64_t width) {
  std::sort(pixels.begin(), pixels.end(), [](const StampPixel& a, const StampPixel& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  for (const StampPixel& pixel : pixels) {
    stamp.offsets.push_back(static_cast<std::int16_t>(pixel.y * width + pixel.x));
  }
  stamp.distinct = pixels.size();
  appendStarts(stamp.offsets, pixels, &StampPixel::x, stamp.left, stamp.right);
}

// Offsets in 16 bits halve the memory a frame's stamps are read from, so that they stay in the
// cache; a shape whose offsets do not fit (over a hundred rows from its pen) is carried out
// instead. False then. A stamp of one colour no wider than half the page either side of its pen
// is kept sorted by offset, which sorts it by row, and finds a pixel's row and column from its
// offset alone; any other keeps each pixel's column and row too.
bool setStampPixelList(MacroStamp& stamp, const std::vector<StampPixel>& pixels, std::int64_t width,
                       bool oneColour) {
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

}  // namespace

MacroStamp makeStamp(std::span<const MacroCommand> commands, PenSets sets,
                     const MacroCanvas& canvas) {
  PenState pen = canvas.pen;
  pen.x256 &= 0xFF;
  pen.y256 &= 0xFF;
  std::vector<StampPixel> pixels;
  MacroInterpreter recorder(pen, canvas, pixels);
  recorder.run(commands);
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
  if (!setStampPixelList(stamp, pixels, canvas.screen.width, oneColour)) return MacroStamp{};
  stamp.end = pen;
  stamp.end.x256 -= canvas.pen.x256 & 0xFF;
  stamp.end.y256 -= canvas.pen.y256 & 0xFF;
  stamp.sets = sets;
  stamp.usable = true;
  return stamp;
}

StampSlot slotFor(std::uint64_t key, std::uint32_t index, const MacroStamp& stamp) {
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
  slot.setsScale = stamp.sets.scale;
  slot.setsTurn = stamp.sets.turn;
  slot.setsColour = stamp.sets.colour;
  return slot;
}

// Only the pixels on the page, as a clipped line sets them, from the stamp's slot and pixels
// alone. Across a side only, it sets its columns on the page; else it skips the rows off the
// page, row r holding the offsets from r * width - width / 2 up to the next row's, found from
// where each row begins.
void setSortedStampClipped(const StampSlot& slot, std::uint8_t* page, int x, int y, int width) {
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
void setStampPixelsOneByOne(const MacroStamp& stamp, std::uint8_t* page, int x, int y, int width) {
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

}  // namespace vex
