// Scripted and recording stand-ins for the platform services, and a game built on them, for tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/state/game.h"
#include "platform/display/display.h"
#include "platform/services.h"

namespace vex::testing {

// One code per read from a script; once the script is used up, the last code stands, as the
// controller's data port holds the last byte the keyboard sent.
class ScriptedKeyboard : public KeyboardPort {
 public:
  explicit ScriptedKeyboard(std::vector<std::uint8_t> script = {}) : script_(std::move(script)) {}

  std::uint8_t readScanCode() override {
    if (next_ < script_.size()) held_ = script_[next_++];
    ++reads_;
    return held_;
  }
  void flushKeyBuffer() override { ++flushes_; }

  void push(std::initializer_list<std::uint8_t> codes) { script_.insert(script_.end(), codes); }
  // Drops what is left of the script; the port holds this code from now on.
  void hold(std::uint8_t code) {
    script_.resize(next_);
    held_ = code;
  }
  int reads() const { return reads_; }
  int flushes() const { return flushes_; }

 private:
  std::vector<std::uint8_t> script_;
  std::size_t next_ = 0;
  std::uint8_t held_ = 0;
  int reads_ = 0;
  int flushes_ = 0;
};

// A clock whose readings come from a source function of the monotonic time, or from a script
// (the last reading repeating once it is used up). Each idle() moves the monotonic time by
// idleStep; nothing else moves it.
class FakeClock : public ClockService {
 public:
  using Source = std::function<float(double monotonic)>;

  FakeClock() : FakeClock(std::vector<float>{0.0f}) {}
  explicit FakeClock(std::vector<float> script, double idleStep = 0.01)
      : script_(std::move(script)), idleStep_(idleStep) {}
  FakeClock(Source source, double idleStep) : source_(std::move(source)), idleStep_(idleStep) {}

  // A time of day that starts at startSeconds and moves with the monotonic time, folded into
  // one day and rounded to the clock's tick of 1/18.2065 s; idle() moves one tick.
  static FakeClock ticking(double startSeconds) {
    constexpr double ticksPerSecond = 18.2065;
    return FakeClock(
        [startSeconds](double monotonic) {
          const double ticks = std::floor(monotonic * ticksPerSecond + 1e-9);
          const double day = std::fmod(startSeconds + ticks / ticksPerSecond, 86400.0);
          const auto reading = static_cast<float>(day);
          return reading >= 86400.0f ? 0.0f : reading;
        },
        1.0 / ticksPerSecond);
  }

  float clockSeconds() override {
    ++readings_;
    if (source_) return source_(monotonic_);
    if (next_ < script_.size()) last_ = script_[next_++];
    return last_;
  }
  double monotonicSeconds() override { return monotonic_; }
  void idle() override {
    ++idles_;
    monotonic_ += idleStep_;
  }

  void advance(double seconds) { monotonic_ += seconds; }
  int readings() const { return readings_; }
  int idles() const { return idles_; }
  std::size_t scriptUsed() const { return next_; }

 private:
  Source source_;
  std::vector<float> script_;
  std::size_t next_ = 0;
  float last_ = 0;
  double idleStep_;
  double monotonic_ = 0;
  int readings_ = 0;
  int idles_ = 0;
};

// Draws from a script, starting over at its beginning when it is used up (an empty script
// draws 0). Seeds are recorded, not used.
class ScriptedRandom : public RandomService {
 public:
  explicit ScriptedRandom(std::vector<float> draws = {}) : draws_(std::move(draws)) {}

  void seedRandom(double seed) override { seeds_.push_back(seed); }
  float randomUnit() override {
    ++drawn_;
    if (draws_.empty()) return 0.0f;
    const float value = draws_[next_];
    next_ = (next_ + 1) % draws_.size();
    return value;
  }

  void script(std::vector<float> draws) {
    draws_ = std::move(draws);
    next_ = 0;
  }
  int drawn() const { return drawn_; }
  const std::vector<double>& seeds() const { return seeds_; }

 private:
  std::vector<float> draws_;
  std::size_t next_ = 0;
  int drawn_ = 0;
  std::vector<double> seeds_;
};

struct RecordedTone {
  int frequencyHz;
  float durationTicks;
  bool operator==(const RecordedTone&) const = default;
};

// Keeps every macro and tone in the order played; sounds nothing.
class RecordingSound : public SoundService {
 public:
  void playMacro(std::string_view macro) override { macros.emplace_back(macro); }
  void tone(int frequencyHz, float durationTicks) override {
    tones.push_back({frequencyHz, durationTicks});
  }

  int count(std::string_view macro) const {
    int found = 0;
    for (const std::string& played : macros) found += played == macro ? 1 : 0;
    return found;
  }
  void clear() {
    macros.clear();
    tones.clear();
  }

  std::vector<std::string> macros;
  std::vector<RecordedTone> tones;
};

// Counts the game's moments and stops play after a number of frames, if asked.
class CountingHost : public Host {
 public:
  void titlePauseEnded() override { ++titlePauses; }
  void levelPlaced() override {
    ++levelsPlaced;
    if (onLevelPlaced) onLevelPlaced();
  }
  void playBegins() override { ++playBeginnings; }
  void frameDone() override {
    ++frames;
    if (onFrameDone) onFrameDone();
  }
  bool playLimitReached() override { return frameLimit >= 0 && frames >= frameLimit; }

  int titlePauses = 0;
  int levelsPlaced = 0;
  int playBeginnings = 0;
  int frames = 0;
  int frameLimit = -1;  // no limit
  std::function<void()> onLevelPlaced;
  std::function<void()> onFrameDone;
};

// A whole game on the fakes and a real display.
struct FakeWorld {
  Display display;
  RecordingSound sound;
  FakeClock clock;
  ScriptedRandom random;
  ScriptedKeyboard keyboard;
  CountingHost host;
  Game game{GameState{}, Platform{display, sound, clock, random, keyboard, host}};

  GameState& state() { return game.state; }
};

// The values the title sequence gives the state as play begins, before the first level.
inline void giveStartValues(GameState& s) {
  s.shipX = 160;
  s.shipY = 100;
  s.shipRadius = 4;
  s.shipHeading = 270;
  s.shipPresent = 1;
  s.lives = 3;
  s.runState = 1;
  s.score = 0;
  s.level = 0;
  s.shotTable.dimension(5);
}

// Sets the level and a rock table of level + 3 entries: the given rocks first, the rest
// inactive.
inline void placeRocks(GameState& s, std::int16_t level, const std::vector<RockRecord>& rocks) {
  s.level = level;
  s.rockTable.dimension(level + 3);
  for (std::size_t i = 0; i < rocks.size(); ++i) s.rockTable[static_cast<int>(i) + 1] = rocks[i];
}

// An active, unmoving, unspinning rock.
inline RockRecord still(float x, float y, std::int16_t size) {
  RockRecord rock;
  rock.x = x;
  rock.y = y;
  rock.size = size;
  rock.angle = 1;
  rock.spin = 1;
  rock.active = 1;
  return rock;
}

// An active shot at rest (its step moves it nowhere).
inline ShotRecord shotAt(float x, float y) {
  ShotRecord shot;
  shot.x = x;
  shot.y = y;
  shot.radius = 1;
  shot.active = 1;
  return shot;
}

}  // namespace vex::testing
