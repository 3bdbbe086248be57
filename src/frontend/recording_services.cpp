/*
 * Passes sound and random calls on to the wrapped services, noting macros and the seed on the way;
 * tones go through unrecorded.
 */
#include "frontend/recording_services.h"

#include <utility>

#include "cues/cues.h"

namespace vex {

std::string_view cueName(std::string_view macro) {
  for (const NamedCue& cue : namedCues) {
    if (cue.macro == macro) return cue.name;
  }
  return macro;
}

void CueRecordingSound::playMacro(std::string_view macro) {
  cues_.emplace_back(cueName(macro));
  inner_.playMacro(macro);
}

void CueRecordingSound::tone(int frequencyHz, float durationTicks) {
  inner_.tone(frequencyHz, durationTicks);
}

void SeedingRandom::seedRandom(double seed) {
  // Chosen before both uses, so seedUsed_ is the value the generator received.
  const double used = fixedSeed_.value_or(seed);
  seedUsed_ = used;
  inner_.seedRandom(used);
}

}  // namespace vex
