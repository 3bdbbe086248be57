// The clock and speaker a window or page run gives the game, which the play control can rush:
// while a replay runs unseen up to its start frame or fast-forwards, the game's waits pass at
// once and no sound piles up to be waited for. The game's states do not depend on either.
#pragma once

#include <functional>
#include <string_view>

#include "platform/services.h"

namespace vex {

// The inner clock plus the time skipped while rushing: a rushed idle() moves one clock tick on
// at once instead of letting a moment pass.
class RushableClock : public ClockService {
 public:
  explicit RushableClock(ClockService& inner) : inner_(inner) {}

  float clockSeconds() override;
  double monotonicSeconds() override;
  void idle() override;

  void setRushing(bool rushing) { rushing_ = rushing; }
  double skippedSeconds() const { return skippedSeconds_; }

 private:
  ClockService& inner_;
  bool rushing_ = false;
  double skippedSeconds_ = 0.0;
};

// Passes everything on; while rushing, what was queued is dropped at once (the speaker still
// reads every string, so what it carries from one to the next stays as it would be).
class RushableSound : public SoundService {
 public:
  RushableSound(SoundService& inner, std::function<void()> dropQueued)
      : inner_(inner), dropQueued_(std::move(dropQueued)) {}

  void playMacro(std::string_view macro) override;
  void tone(int frequencyHz, float durationTicks) override;

  void setRushing(bool rushing) { rushing_ = rushing; }

 private:
  SoundService& inner_;
  std::function<void()> dropQueued_;
  bool rushing_ = false;
};

}  // namespace vex
