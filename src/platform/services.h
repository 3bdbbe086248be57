// The small interfaces through which the game reaches the speaker, the clock, the random
// numbers and the keyboard controller, so the same game code runs in a window, headless and
// under test fakes.
#pragma once

#include <cstdint>
#include <string_view>

namespace vex {

class SoundService {
 public:
  virtual ~SoundService() = default;
  // Interprets a music macro string; may wait for room in a full queue (or, in foreground
  // mode, for the notes to sound).
  virtual void playMacro(std::string_view macro) = 0;
  // A tone of frequencyHz for durationTicks clock ticks of 1/18.2 s; 0 ticks stops all sound.
  virtual void tone(int frequencyHz, float durationTicks) = 0;
};

// The clock's day: readings run from 0 up to just below this.
inline constexpr double secondsPerDay = 86400.0;

// Whether a time lies within one day of the clock: from 0 up to below secondsPerDay.
constexpr bool isTimeOfDay(double seconds) { return seconds >= 0.0 && seconds < secondsPerDay; }

class ClockService {
 public:
  virtual ~ClockService() = default;
  // Seconds since midnight, in steps of one clock tick, 0 up to just below 86400.
  virtual float clockSeconds() = 0;
  // A clock that never jumps and never goes back, for bounding waits.
  virtual double monotonicSeconds() = 0;
  // Called by busy waits between two looks at the clock: a real clock lets a moment pass
  // (and the window stay alive), a virtual one moves to its next tick.
  virtual void idle() = 0;
};

class RandomService {
 public:
  virtual ~RandomService() = default;
  virtual void seedRandom(double seed) = 0;
  // Uniform in [0, 1), never 1.
  virtual float randomUnit() = 0;
};

// The keyboard controller's data port and the type-ahead buffer behind it.
class KeyboardPort {
 public:
  virtual ~KeyboardPort() = default;
  // The last set-1 scan code the keyboard sent, read again until the next one arrives.
  virtual std::uint8_t readScanCode() = 0;
  // Discards every pending keystroke of the type-ahead buffer.
  virtual void flushKeyBuffer() = 0;
};

}  // namespace vex
