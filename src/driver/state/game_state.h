// The one game state every part of the game reads and writes, and its two record tables.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vex {

struct RockRecord {
  float x = 0;
  float y = 0;
  float dx = 0;
  float dy = 0;
  float angle = 0;
  std::int16_t spin = 0;
  std::int16_t size = 0;
  std::int16_t active = 0;
  bool operator==(const RockRecord&) const = default;
};

struct ShotRecord {
  float x = 0;
  float y = 0;
  std::int16_t radius = 0;
  float dx = 0;
  float dy = 0;
  std::int16_t active = 0;
  bool operator==(const ShotRecord&) const = default;
};

// A table indexed from 1 to upper(). Dimensioning replaces it whole by zeroed entries.
template <class Record>
class RecordTable {
 public:
  void dimension(int upper) { entries_.assign(static_cast<std::size_t>(upper) + 1, Record{}); }
  int upper() const { return entries_.empty() ? 0 : static_cast<int>(entries_.size()) - 1; }
  Record& operator[](int index) { return entries_.at(static_cast<std::size_t>(index)); }
  const Record& operator[](int index) const { return entries_.at(static_cast<std::size_t>(index)); }
  // Entries 1 to upper(), for a pass over the whole table without a check per entry.
  std::span<Record> entries() { return std::span(entries_).subspan(entries_.empty() ? 0 : 1); }
  std::span<const Record> entries() const {
    return std::span(entries_).subspan(entries_.empty() ? 0 : 1);
  }
  bool operator==(const RecordTable&) const = default;

 private:
  std::vector<Record> entries_;  // entry 0 is never used
};

struct GameState {
  float shipX = 0;
  float shipY = 0;
  std::int16_t shipRadius = 0;
  float shipVX = 0;
  float shipVY = 0;
  float shipHeading = 0;
  std::int16_t shipPresent = 0;
  std::int16_t lives = 0;
  RecordTable<RockRecord> rockTable;
  std::int16_t keyLeft = 0;
  std::int16_t keyRight = 0;
  std::int16_t keyThrust = 0;
  std::int16_t keyFire = 0;
  std::int16_t runState = 0;
  // Held wider than the original's 16 bits so a long run never shows a negative score.
  std::int32_t score = 0;
  std::int16_t level = 0;
  std::int16_t bonusPoints = 0;
  RecordTable<ShotRecord> shotTable;
  bool operator==(const GameState&) const = default;
};

}  // namespace vex
