#include "frontend/play/rushable_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/state/timed_pause.h"
#include "platform/clock/clock_reading.h"

namespace vex {
namespace {

// A clock that stands still unless idled: each idle lets a real millisecond pass.
class CountingClock : public ClockService {
 public:
  float clockSeconds() override { return clockReadingFromTimeOfDay(3600.0 + elapsed); }
  double monotonicSeconds() override { return elapsed; }
  void idle() override {
    ++idles;
    elapsed += 0.001;
  }
  int idles = 0;
  double elapsed = 0.0;
};

TEST(RushableClock, ARushedPauseEndsWithoutWaiting) {
  CountingClock inner;
  RushableClock clock(inner);
  clock.setRushing(true);
  const float start = clock.clockSeconds();
  pauseSeconds(clock, 3);
  EXPECT_EQ(inner.idles, 0);
  EXPECT_GE(clock.skippedSeconds(), 3.0);
  EXPECT_LT(clock.skippedSeconds(), 3.2);  // ended by the clock's reading, not overdue
  EXPECT_GE(clock.clockSeconds(), pauseTarget(start, 3));
  // Let go, it passes real time again, on from where the rush left it.
  clock.setRushing(false);
  const double before = clock.monotonicSeconds();
  clock.idle();
  EXPECT_EQ(inner.idles, 1);
  EXPECT_DOUBLE_EQ(clock.monotonicSeconds(), before + 0.001);
}

class LoggingSound : public SoundService {
 public:
  explicit LoggingSound(std::vector<std::string>& log) : log_(log) {}
  void playMacro(std::string_view macro) override { log_.push_back(std::string(macro)); }
  void tone(int frequencyHz, float) override { log_.push_back(std::to_string(frequencyHz)); }

 private:
  std::vector<std::string>& log_;
};

TEST(RushableSound, DropsWhatWasQueuedOnlyWhileRushing) {
  std::vector<std::string> log;
  LoggingSound inner(log);
  RushableSound sound(inner, [&log] { log.push_back("drop"); });
  sound.playMacro("MB C");
  sound.setRushing(true);
  sound.playMacro("MB D");
  sound.tone(440, 1);
  sound.setRushing(false);
  sound.tone(220, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"MB C", "MB D", "drop", "440", "drop", "220"}));
}

}  // namespace
}  // namespace vex
