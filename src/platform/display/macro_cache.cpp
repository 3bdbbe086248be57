// The macro cache: finding a kept string by its text, its stamps by the pen, and keeping a string
// newly read.
#include "platform/display/macro_cache.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/display/macro_reader.h"

namespace vex {
namespace {

using Op = MacroCommand::Op;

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

void MacroCache::draw(std::string_view macro, const MacroCanvas& canvas) {
  bool found = false;
  KeptMacro& entry = keptMacro(macro, found);
  if (!found) {
    readAndKeep(entry, macro, canvas);
    return;
  }
  const StampSlot* slot = stampOf(entry, canvas);
  if (slot != nullptr && applyStamp(*slot, entry.stamps, canvas)) return;
  MacroInterpreter(canvas).run(entry.commands);
}

void MacroCache::readAndKeep(KeptMacro& entry, std::string_view macro, const MacroCanvas& canvas) {
  entry.valid = false;  // until the whole string has been read
  entry.commands.clear();
  forgetStamps(entry);
  MacroInterpreter interpreter(canvas);
  readMacro(macro, canvas.screen.maxColour, interpreter, entry.commands);
  entry.text.assign(macro);
  keptHeads_[static_cast<std::size_t>(&entry - kept_.data())] = headOf(macro);
  entry.stampable = isStampable(entry.commands);
  const PenUse use = penUseOf(entry.commands);
  entry.stampMask = stampMaskOf(use.readsScale, use.readsTurn, use.readsColour);
  entry.sets = {use.setsScale, use.setsTurn, use.setsColour};
  entry.uses = 0;
  entry.readOrder = ++keptReads_;
  entry.valid = true;
}

void MacroCache::forget() {
  for (KeptMacro& entry : kept_) {
    entry.valid = false;
    entry.uses = 0;
    forgetStamps(entry);
  }
}

// A string's first eight bytes, so that most kept strings it is not are passed over in one
// comparison: a frame's rock shapes differ only in their third and fourth.
std::uint64_t MacroCache::headOf(std::string_view macro) {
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

// A string seen before is found by its text; a new one takes the place of the least used,
// the oldest among equals, so the strings a frame draws every time stay while its position
// strings, each drawn once, take turns in the rest.
MacroCache::KeptMacro& MacroCache::keptMacro(std::string_view macro, bool& found) {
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
std::uint64_t MacroCache::stampKey(const PenState& pen) {
  return static_cast<std::uint64_t>(pen.scale & 0xFF) << scaleShift |
         static_cast<std::uint64_t>(pen.rotated ? 1 : 0) << rotatedShift |
         static_cast<std::uint64_t>(pen.angle & 0x1FF) << angleShift |
         static_cast<std::uint64_t>(pen.colour & 0xFF) << colourShift |
         static_cast<std::uint64_t>(pen.x256 & 0xFF) << 26 |
         static_cast<std::uint64_t>(pen.y256 & 0xFF) << 34;
}

std::uint64_t MacroCache::stampMaskOf(bool readsScale, bool readsTurn, bool readsColour) {
  std::uint64_t mask = std::uint64_t{0xFFFF} << 26;  // the fractions always count
  if (readsScale) mask |= std::uint64_t{0xFF} << scaleShift;
  if (readsTurn) mask |= std::uint64_t{0x3FF} << rotatedShift;  // rotated and angle
  if (readsColour) mask |= std::uint64_t{0xFF} << colourShift;
  return mask;
}

// The stamp for the pen as it stands, made the first time it is needed; null when there is none.
const StampSlot* MacroCache::stampOf(KeptMacro& entry, const MacroCanvas& canvas) {
  if (!entry.stampable) return nullptr;
  const std::uint64_t key = stampKey(canvas.pen) & entry.stampMask;
  StampSlot* slot = stampSlotOf(entry, key);
  if (slot == nullptr || slot->index == 0) {
    if (entry.stamps.size() >= stampsPerMacro || entry.stampPixels >= stampPixelsPerMacro) {
      return nullptr;
    }
    const MacroStamp& made =
        entry.stamps.emplace_back(makeStamp(entry.commands, entry.sets, canvas));
    entry.stampPixels += made.offsets.size() + made.steps.size();
    slot = keepStampSlot(entry, key);
  }
  if (slot->pixels != nullptr) {  // none for a stamp that sets no pixel
    __builtin_prefetch(slot->pixels);
    __builtin_prefetch(slot->pixels + 32);
  }
  return slot->usable ? slot : nullptr;
}

// The stamps of a string are found through a table of keys open to the next free slot, at most
// half full: one look at a slot, where a node-based map would follow two pointers first.
StampSlot* MacroCache::stampSlotOf(KeptMacro& entry, std::uint64_t key) {
  if (entry.stampSlots.empty()) return nullptr;
  const std::size_t mask = entry.stampSlots.size() - 1;
  std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15U) >> 32) & mask;
  while (entry.stampSlots[at].index != 0 && entry.stampSlots[at].key != key) at = (at + 1) & mask;
  return &entry.stampSlots[at];
}

// Notes the stamp just made, the last of the string's stamps, under its key.
StampSlot* MacroCache::keepStampSlot(KeptMacro& entry, std::uint64_t key) {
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

void MacroCache::forgetStamps(KeptMacro& entry) {
  entry.stamps.clear();
  entry.stampSlots.clear();
  entry.stampPixels = 0;
}

}  // namespace vex
