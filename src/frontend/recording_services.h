// Thin wrappers around the game's services that let the run's host see what passes through them:
// the cues started, and the value the random generator is seeded with (or must be).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace vex {

// The name of a cue for its macro string; the string itself when it is no cue.
std::string_view cueName(std::string_view macro);

class CueRecordingSound : public SoundService {
 public:
  explicit CueRecordingSound(SoundService& inner) : inner_(inner) {}
  void playMacro(std::string_view macro) override;
  void tone(int frequencyHz, float durationTicks) override;
  // The cues started since the last clearCues(), in order.
  const std::vector<std::string>& cues() const { return cues_; }
  void clearCues() { cues_.clear(); }  // keeps the memory, so a frame's cues need none

 private:
  SoundService& inner_;
  std::vector<std::string> cues_;
};

// Passes every seed on, unless a fixed one is set (a replay's), and remembers what was used.
class SeedingRandom : public RandomService {
 public:
  SeedingRandom(RandomService& inner, std::optional<double> fixedSeed)
      : inner_(inner), fixedSeed_(fixedSeed) {}
  void seedRandom(double seed) override;
  float randomUnit() override { return inner_.randomUnit(); }
  std::optional<double> seedUsed() const { return seedUsed_; }

 private:
  RandomService& inner_;
  std::optional<double> fixedSeed_;
  std::optional<double> seedUsed_;
};

}  // namespace vex
