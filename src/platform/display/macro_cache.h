// The macro cache: the strings drawn lately, kept as their commands, and the stamps of those
// made of relative moves, found by the pen they are drawn from. For the display's own files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/macro_interpreter.h"
#include "platform/display/macro_stamp.h"

namespace vex {

class MacroCache {
 public:
  // A string kept from before is drawn from its stamp for the pen, or from its commands; any
  // other is read, drawn and kept in place of the least used.
  void draw(std::string_view macro, const MacroCanvas& canvas);
  // The colours a string may name and the page's width depend on the mode, so a mode change
  // reads every string anew.
  void forget();

 private:
  // The commands of a string drawn lately; a frame draws the same shape strings every time.
  struct KeptMacro {
    std::string text;
    std::vector<MacroCommand> commands;
    bool stampable = false;       // only relative moves, no fill
    std::uint64_t stampMask = 0;  // the parts of stampKey the string's pixels depend on
    PenSets sets;
    std::vector<MacroStamp> stamps;     // in the order they were made
    std::vector<StampSlot> stampSlots;  // a power of two, or none before the first stamp
    std::size_t stampPixels = 0;        // in all its stamps
    std::uint32_t uses = 0;
    std::uint64_t readOrder = 0;  // when it was read
    bool valid = false;
  };
  static constexpr std::size_t stampsPerMacro = 2048;  // beyond this a string is carried out
  static constexpr std::size_t stampPixelsPerMacro = std::size_t{1} << 18;  // bounds the memory
  static constexpr std::uint32_t keptUsesCap = 1U << 20;
  static constexpr int scaleShift = 0, rotatedShift = 8, angleShift = 9, colourShift = 18;

  KeptMacro& keptMacro(std::string_view macro, bool& found);
  void readAndKeep(KeptMacro& entry, std::string_view macro, const MacroCanvas& canvas);
  static std::uint64_t headOf(std::string_view macro);
  static std::uint64_t stampKey(const PenState& pen);
  static std::uint64_t stampMaskOf(bool readsScale, bool readsTurn, bool readsColour);
  static const StampSlot* stampOf(KeptMacro& entry, const MacroCanvas& canvas);
  static StampSlot* stampSlotOf(KeptMacro& entry, std::uint64_t key);
  static StampSlot* keepStampSlot(KeptMacro& entry, std::uint64_t key);
  static void forgetStamps(KeptMacro& entry);

  std::array<KeptMacro, 8> kept_;
  // headOf each kept string's text, side by side so that one cache line holds them all.
  std::array<std::uint64_t, 8> keptHeads_{};
  std::uint64_t keptReads_ = 0;
};

}  // namespace vex
