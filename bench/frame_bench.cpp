// One frame of play at level 1 (update and drawing) against a plain copy and clear of a page.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "driver/game.h"
#include "platform/display/display.h"
#include "present/frame_render.h"
#include "sim/ship_motion.h"

namespace vex {
namespace {

constexpr std::size_t pageBytes = 320 * 200;

class QuietSound : public SoundService {
 public:
  void playMacro(std::string_view) override {}
  void tone(int, float) override {}
};
class StillClock : public ClockService {
 public:
  float clockSeconds() override { return 0; }
  double monotonicSeconds() override { return 0; }
  void idle() override {}
};
class FixedRandom : public RandomService {
 public:
  void seedRandom(double) override {}
  float randomUnit() override { return 0.5f; }
};
class IdleKeyboard : public KeyboardPort {
 public:
  std::uint8_t readScanCode() override { return 0; }
  void flushKeyBuffer() override {}
};

// Four rocks of every size, the ship turning and thrusting, four shots in flight.
struct LevelOneFrame {
  Display display;
  QuietSound sound;
  StillClock clock;
  FixedRandom random;
  IdleKeyboard keyboard;
  Host host;
  Game game{GameState{}, Platform{display, sound, clock, random, keyboard, host}};
  std::array<ShotRecord, 6> shots{};

  LevelOneFrame() {
    display.setScreenMode(7, 0, 0, 1);
    GameState& s = game.state;
    s.shipX = 160;
    s.shipY = 100;
    s.shipHeading = 270;
    s.shipRadius = 4;
    s.shipPresent = 1;
    s.lives = 3;
    s.runState = 1;
    s.level = 1;
    s.keyLeft = 1;
    s.keyThrust = 1;
    s.shotTable.dimension(5);
    s.rockTable.dimension(4);
    const std::int16_t sizes[] = {10, 20, 30, 20};
    for (int i = 1; i <= 4; ++i) {
      RockRecord& rock = s.rockTable[i];
      rock = {40.0f + 60.0f * static_cast<float>(i), 50.0f, 0.3f, 0.2f, 10.0f, 1, sizes[i - 1], 1};
    }
    for (int i = 1; i <= 4; ++i) {
      shots[static_cast<std::size_t>(i)] = {60.0f * static_cast<float>(i), 160.0f, 1, 0.1f, 0.0f, 1};
    }
  }

  // Puts the shots and the ship back so every frame does the same work.
  void restore() {
    GameState& s = game.state;
    for (int i = 1; i <= 5; ++i) s.shotTable[i] = shots[static_cast<std::size_t>(i)];
    s.shipX = 160;
    s.shipY = 100;
    s.shipVX = 0;
    s.shipVY = 0;
  }
};

void plainPageCopyAndClear(benchmark::State& state) {
  std::vector<std::uint8_t> from(pageBytes, 3), to(pageBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), pageBytes);
    std::memset(from.data(), 0, pageBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::DoNotOptimize(from.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(plainPageCopyAndClear);

void levelOneFrame(benchmark::State& state) {
  LevelOneFrame frame;
  for (auto _ : state) {
    frame.restore();
    updateWorld(frame.game);
    renderFrame(frame.game);
    benchmark::DoNotOptimize(frame.display.visiblePixels().data());
  }
}
BENCHMARK(levelOneFrame);

}  // namespace
}  // namespace vex
