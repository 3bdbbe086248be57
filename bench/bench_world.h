// A game on do-nothing services with rocks, the ship and four shots set up for timing frames.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "driver/state/game.h"
#include "platform/display/display.h"

namespace vex::bench {

class SilentSound : public SoundService {
 public:
  void playMacro(std::string_view) override {}
  void tone(int, float) override {}
};
class FrozenClock : public ClockService {
 public:
  float clockSeconds() override { return 0; }
  double monotonicSeconds() override { return 0; }
  void idle() override {}
};
class HalfRandom : public RandomService {
 public:
  void seedRandom(double) override {}
  float randomUnit() override { return 0.5f; }
};
class QuietKeyboard : public KeyboardPort {
 public:
  std::uint8_t readScanCode() override { return 0; }
  void flushKeyBuffer() override {}
};

// Rocks of every size drifting in a band the ship's column and the shots never reach, the ship
// turning and thrusting, four shots in flight; restore() puts the moving parts back so every
// frame does the same work and nothing is hit.
struct UpdateBench {
  Display display;
  SilentSound sound;
  FrozenClock clock;
  HalfRandom random;
  QuietKeyboard keyboard;
  Host host;
  Game game{GameState{}, Platform{display, sound, clock, random, keyboard, host}};
  std::vector<ShotRecord> shots;
  std::vector<RockRecord> rocks;

  explicit UpdateBench(std::int16_t level) {
    GameState& s = game.state;
    s.shipRadius = 4;
    s.shipPresent = 1;
    s.lives = 3;
    s.runState = 1;
    s.level = level;
    s.keyLeft = 1;
    s.keyThrust = 1;
    s.shotTable.dimension(5);
    const int count = level + 3;
    s.rockTable.dimension(count);
    constexpr std::int16_t sizes[] = {10, 20, 30};
    for (int i = 1; i <= count; ++i) {
      const float x = (i % 2 == 0) ? 40.0f : 280.0f;
      s.rockTable[i] = {x, 30.0f + static_cast<float>(i % 140), 0.3f, 0.2f, 10.0f, 1, sizes[i % 3],
                        1};
    }
    for (int i = 1; i <= 4; ++i) {
      s.shotTable[i] = {100.0f + 10.0f * static_cast<float>(i), 150.0f, 1, 0.1f, -0.1f, 1};
    }
    shots.assign(6, ShotRecord{});
    for (int i = 1; i <= 5; ++i) shots[static_cast<std::size_t>(i)] = s.shotTable[i];
    rocks.assign(static_cast<std::size_t>(count) + 1, RockRecord{});
    for (int i = 1; i <= count; ++i) rocks[static_cast<std::size_t>(i)] = s.rockTable[i];
  }

  void restore() {
    GameState& s = game.state;
    for (int i = 1; i <= 5; ++i) s.shotTable[i] = shots[static_cast<std::size_t>(i)];
    const int count = s.level + 3;
    for (int i = 1; i <= count; ++i) s.rockTable[i] = rocks[static_cast<std::size_t>(i)];
    s.shipX = 160;
    s.shipY = 100;
    s.shipVX = 0;
    s.shipVY = 0;
  }
};

}  // namespace vex::bench
