/*
 * Plays macros and tones on a virtual clock and measures the recorded samples instead of listening
 * to them. The rig collects the samples and a timeline of entries, and samplesOf turns an entry's
 * times into the range of samples to measure. Pitch comes from sign changes, level from the peak
 * and offset from the mean. Each test calls waitUntilSilent before it reads either record, because
 * both are filled while the sound plays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cues/cues.h"
#include "platform/sound/speaker_player.h"
#include "sound_rig.h"

namespace vex {
namespace {

using testing_rig::VirtualSoundRig;

// A half-open range of sample indexes: end is one past the last sample.
struct Span {
  std::size_t begin;
  std::size_t end;
};

// Start and end are rounded from absolute times, not from a length, so rounding errors do not add
// up along the timeline and adjoining entries share a boundary.
Span samplesOf(const SoundingEntry& entry) {
  const auto at = [](double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * speakerSampleRateHz));
  };
  return {at(entry.startSeconds), at(entry.startSeconds + entry.durationSeconds)};
}

// Frequency from the sign changes between the ramps, which skip the attack and release.
double measuredHz(const std::vector<std::int16_t>& samples, Span span) {
  const std::size_t from = span.begin + 2 * speakerRampSamples;
  const std::size_t to = span.end - 2 * speakerRampSamples;
  std::size_t firstCrossing = 0;
  std::size_t lastCrossing = 0;
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) {
      if (crossings == 0) firstCrossing = i;
      lastCrossing = i;
      ++crossings;
    }
  }
  // A square changes sign twice per period, so n crossings enclose n - 1 half periods: 5 crossings
  // within 0.01 seconds give 4 / 0.02 = 200 Hz. A single crossing encloses no time and would
  // divide by zero.
  if (crossings < 2) return 0.0;
  const double seconds = static_cast<double>(lastCrossing - firstCrossing) / speakerSampleRateHz;
  return (crossings - 1) / (2.0 * seconds);
}

// Shows any constant offset in the signal. The span must not be empty, because the sum is divided
// by its length.
double mean(const std::vector<std::int16_t>& samples, Span span) {
  double sum = 0.0;
  for (std::size_t i = span.begin; i < span.end; ++i) sum += samples[i];
  return sum / static_cast<double>(span.end - span.begin);
}

int peak(const std::vector<std::int16_t>& samples, Span span) {
  int most = 0;
  for (std::size_t i = span.begin; i < span.end; ++i) most = std::max(most, std::abs(samples[i]));
  return most;
}

struct ToneCheck {
  std::string what;
  std::string macro;
};

TEST(SpeakerOutput, EveryCueSoundsAtItsPitchLevelAndLength) {
  for (const NamedCue& cue : namedCues) {
    SCOPED_TRACE(std::string(cue.name));
    VirtualSoundRig rig;
    rig.speaker().playMacro(cue.macro);
    rig.sound->waitUntilSilent();
    ASSERT_FALSE(rig.timeline.empty());
    const SoundingEntry& last = rig.timeline.back();
    // The recording ends exactly with the last entry, so no samples are missing and none follow
    // it.
    EXPECT_EQ(rig.samples.size(), samplesOf(last).end);
    for (const SoundingEntry& entry : rig.timeline) {
      SCOPED_TRACE(testing::Message()
                   << entry.startSeconds << " s, " << entry.frequencyHz << " Hz");
      const Span span = samplesOf(entry);
      ASSERT_LE(span.end, rig.samples.size());
      if (entry.frequencyHz == 0) {
        EXPECT_EQ(peak(rig.samples, span), 0);
        continue;
      }
      // The tolerance is one percent plus 1 Hz, because crossings are only located to whole
      // samples. For 262 Hz that allows 3.62 Hz.
      EXPECT_NEAR(measuredHz(rig.samples, span), entry.frequencyHz, entry.frequencyHz * 0.01 + 1.0);
      EXPECT_NEAR(peak(rig.samples, span), speakerAmplitude, speakerAmplitude * 0.05);
      // Whole periods average out; a cut last period leaves at most a little.
      const double periods = entry.durationSeconds * entry.frequencyHz;
      EXPECT_LT(std::abs(mean(rig.samples, span)), speakerAmplitude / periods + 20.0);
    }
  }
}

TEST(SpeakerOutput, NotesStartAndEndWithoutAClick) {
  VirtualSoundRig rig;
  rig.speaker().playMacro(cueTitle);
  rig.sound->waitUntilSilent();
  // The step of two passes over the rest that follows each note.
  for (std::size_t i = 0; i < rig.timeline.size(); i += 2) {
    SCOPED_TRACE(i);
    const Span span = samplesOf(rig.timeline[i]);
    // The first and last samples of a note may reach only one ramp step of the full level, plus 1
    // for rounding.
    EXPECT_LE(std::abs(rig.samples[span.begin]), speakerAmplitude / speakerRampSamples + 1);
    EXPECT_LE(std::abs(rig.samples[span.end - 1]), speakerAmplitude / speakerRampSamples + 1);
    // No jump between neighbouring samples larger than the square's edge at full level.
    for (std::size_t s = span.begin + 1; s < span.end; ++s) {
      ASSERT_LE(std::abs(rig.samples[s] - rig.samples[s - 1]), 2 * speakerAmplitude + 1) << s;
    }
  }
}

TEST(SpeakerOutput, LegatoNotesJoinWithoutASilence) {
  VirtualSoundRig rig;
  rig.speaker().playMacro(cueRockHit);
  rig.sound->waitUntilSilent();
  ASSERT_EQ(rig.timeline.size(), 3u);
  // The window reaches 100 samples to either side of the point where the first two notes meet.
  const Span joint{samplesOf(rig.timeline[0]).end - 100, samplesOf(rig.timeline[1]).begin + 100};
  EXPECT_GT(peak(rig.samples, joint), speakerAmplitude * 0.9);
}

// 30000 Hz is within the range a tone accepts, but it cannot be represented at this sample rate.
// It takes its time in silence instead of sounding at a false, lower pitch.
TEST(SpeakerOutput, AboveHalfTheSampleRateIsSilent) {
  VirtualSoundRig rig;
  rig.speaker().playMacro("MB");
  rig.speaker().tone(30000, 1.0f);
  rig.sound->waitUntilSilent();
  EXPECT_EQ(peak(rig.samples, {0, rig.samples.size()}), 0);
}

TEST(SpeakerOutput, HighTonesStayBandLimited) {
  // At 7902 Hz a naive square would fold partials down across the band; a band-limited one
  // keeps its level near the fundamental's and stays free of DC.
  VirtualSoundRig rig;
  rig.speaker().playMacro("MB ML L1 O6 B");
  rig.sound->waitUntilSilent();
  // L1 at tempo 120 lasts two seconds, or 96000 samples. Leaving out 4800 at each end keeps the
  // attack and release out of the measurement.
  const Span middle{4800, 96000 - 4800};
  EXPECT_NEAR(measuredHz(rig.samples, middle), 7902.0, 80.0);
  EXPECT_LT(std::abs(mean(rig.samples, middle)), 20.0);
  EXPECT_LE(peak(rig.samples, middle), speakerAmplitude * 1.2);
}

// The band-limited square as written out in full: the naive level, each edge smoothed by the
// polynomial step over the samples beside it.
double bandLimitedSquare(double phase, double dt) {
  // Only the samples within one step of an edge are corrected. On the rising edge itself t is 0
  // and the result is -1, which pulls the naive level of 1 down to 0, midway between the two
  // levels. At a full step away it has faded to 0.
  const auto correction = [dt](double t) {
    if (t < dt) {
      const double x = t * (1.0 / dt);
      return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
      const double x = (t - 1.0) * (1.0 / dt);
      return x * x + x + x + 1.0;
    }
    return 0.0;
  };
  const double naive = phase < 0.5 ? 1.0 : -1.0;
  // Shifts the phase by half a period, so that the falling edge at 0.5 lies at 0 and the same
  // correction serves both edges.
  const double falling = phase < 0.5 ? phase + 0.5 : phase - 0.5;
  return naive + correction(phase) - correction(falling);
}

TEST(SpeakerOutput, ASteadyToneIsTheBandLimitedSquareSampleForSample) {
  for (const int hz : {37, 131, 262, 523, 1000, 2093, 4186, 7902, 12000, 20000}) {
    SCOPED_TRACE(hz);
    VirtualSoundRig rig;
    rig.speaker().playMacro("MB");
    rig.speaker().tone(hz, 9.1f);  // half a second
    rig.sound->waitUntilSilent();
    ASSERT_EQ(rig.timeline.size(), 1u);
    const Span span = samplesOf(rig.timeline[0]);
    const double dt = hz / static_cast<double>(speakerSampleRateHz);
    double phase = 0.0;
    int differing = 0;
    // The phase has to advance from the very first sample, so the loop runs through the attack
    // ramp and merely skips the comparison there. It stops before the release ramp.
    for (std::size_t s = span.begin; s + speakerRampSamples < span.end; ++s) {
      if (s >= span.begin + speakerRampSamples) {
        // Adding 32768.5 makes the value positive, so the cast, which cuts towards zero, rounds to
        // the nearest integer for negative levels too: -0.6 becomes 32767.9, then 32767, then -1.
        const double value = speakerAmplitude * bandLimitedSquare(phase, dt) + 32768.5;
        const auto expected = static_cast<std::int16_t>(static_cast<int>(value) - 32768);
        differing += rig.samples[s] != expected ? 1 : 0;
      }
      // The phase is summed step by step because the comparison is exact, and s * dt would round
      // differently.
      phase += dt;
      if (phase >= 1.0) phase -= 1.0;
    }
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace vex
