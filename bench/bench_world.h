// A game on do-nothing services at a prepared mid-game state, for timing frames at any level.
#pragma once

#include <cstdint>
#include <string_view>

#include "driver/state/game.h"
#include "driver/state/keyboard.h"
#include "platform/display/display.h"
#include "present/frame_render.h"
#include "sim/world_update.h"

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

// Level L with its L + 3 rocks of every size spread over the field, all active, the ship
// turning at the centre and four shots in flight along its column. The rocks keep out of that
// column, so for the frames between two restore() calls nothing is hit and every frame does
// the work of a frame of play at that level.
struct FrameBench {
  static constexpr int framesPerRestore = 16;

  Display display;
  SilentSound sound;
  FrozenClock clock;
  HalfRandom random;
  QuietKeyboard keyboard;
  Host host;
  Game game{GameState{}, Platform{display, sound, clock, random, keyboard, host}};
  GameState prepared;

  explicit FrameBench(std::int16_t level) {
    display.setScreenMode(7, 0, 0, 1);
    GameState& s = prepared;
    s.shipX = 160;
    s.shipY = 100;
    s.shipRadius = 4;
    s.shipHeading = 270;
    s.shipPresent = 1;
    s.lives = 3;
    s.runState = 1;
    s.level = level;
    s.keyLeft = 1;
    s.rockTable.dimension(level + 3);
    std::uint32_t seed = 12345;
    const auto next = [&seed](int range) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    constexpr std::int16_t sizes[] = {10, 20, 30};
    for (RockRecord& rock : s.rockTable.entries()) {
      const int column = next(220);  // 0..110 left of the ship's column, 210..320 right of it
      rock.x = static_cast<float>(column <= 110 ? column : column + 100);
      rock.y = static_cast<float>(next(201));
      rock.dx = static_cast<float>(next(17) - 8) / 32.0f;
      rock.dy = static_cast<float>(next(17) - 8) / 32.0f;
      rock.angle = static_cast<float>(next(360) + 1);
      rock.spin = next(2) == 0 ? std::int16_t{1} : std::int16_t{-1};
      rock.size = sizes[next(3)];
      rock.active = 1;
    }
    s.shotTable.dimension(5);
    const float shotY[] = {85, 70, 115, 130};
    for (int i = 1; i <= 4; ++i) {
      const float dy = shotY[i - 1] < 100 ? -0.25f : 0.25f;
      s.shotTable[i] = ShotRecord{160, shotY[i - 1], 1, 0, dy, 1};
    }
    restore();
  }

  void restore() { game.state = prepared; }

  // One frame as play runs it, restoring the prepared state now and then.
  void frame() {
    if (++sinceRestore_ == framesPerRestore) {
      sinceRestore_ = 0;
      restore();
    }
    pollKeyboard(game);
    updateWorld(game);
    renderFrame(game.state, display);
  }

 private:
  int sinceRestore_ = 0;
};

}  // namespace vex::bench
