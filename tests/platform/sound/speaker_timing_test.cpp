/*
 * Drives the PC-speaker style player through a virtual sound rig and checks when each call returns
 * and what comes out. Strings and tones become timeline entries of a frequency, a start and a
 * duration, with 0 Hz for a rest, and the entries become samples. Foreground calls wait for sound
 * and background calls only queue it, so the tests compare the clock after a call with the
 * timeline. Play mode and note settings carry over from one call to the next on the same rig.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock/real_clock.h"
#include "platform/error.h"
#include "platform/sound/sound_system.h"
#include "platform/sound/speaker_player.h"
#include "sound_rig.h"

namespace vex {
namespace {

using testing_rig::VirtualSoundRig;

constexpr double sampleSeconds = 1.0 / speakerSampleRateHz;
constexpr double tickSeconds = 1.0 / 18.2;

// Every entry starts exactly where the one before it ended.
void expectContiguous(const std::vector<SoundingEntry>& timeline) {
  // An empty or one-entry timeline passes without a check, so callers assert the timeline's size
  // first.
  for (std::size_t i = 1; i < timeline.size(); ++i) {
    EXPECT_DOUBLE_EQ(timeline[i].startSeconds,
                     timeline[i - 1].startSeconds + timeline[i - 1].durationSeconds)
        << "entry " << i;
  }
}

TEST(SpeakerTiming, TitleCueSoundsEightEighthsInTheBackground) {
  VirtualSoundRig rig;
  rig.speaker().playMacro("MB L8 O2 CC EE GG CC");
  EXPECT_EQ(rig.clock.elapsedSeconds(), 0.0);  // background: returns at once
  rig.sound->waitUntilSilent();
  ASSERT_EQ(rig.timeline.size(), 16u);
  // Each note makes two entries, the tone and then a rest. An eighth lasts 240 / (120 x 8) = 0.25
  // s, of which 7/8 (0.21875 s) sounds and 1/8 (0.03125 s) is silent.
  for (std::size_t note = 0; note < 8; ++note) {
    SCOPED_TRACE(note);
    EXPECT_DOUBLE_EQ(rig.timeline[2 * note].startSeconds, 0.25 * static_cast<double>(note));
    EXPECT_DOUBLE_EQ(rig.timeline[2 * note].durationSeconds, 0.21875);
    EXPECT_EQ(rig.timeline[2 * note + 1].frequencyHz, 0);
    EXPECT_DOUBLE_EQ(rig.timeline[2 * note + 1].durationSeconds, 0.03125);
  }
  EXPECT_DOUBLE_EQ(rig.clock.elapsedSeconds(), 2.0);
  EXPECT_EQ(rig.samples.size(), 96000u);
}

TEST(SpeakerTiming, LegatoCarriesOverToTheNextCue) {
  VirtualSoundRig rig;
  rig.speaker().playMacro("MB ML L32 O1 C O0 A B");
  rig.speaker().playMacro("MB L64 O2 C O1 F");
  rig.sound->waitUntilSilent();
  // The second string has no ML of its own. Had legato ended with the first string, its two notes
  // would add rests and make seven entries.
  ASSERT_EQ(rig.timeline.size(), 5u);  // one entry per note
  const std::vector<int> pitches{131, 110, 123, 262, 175};
  for (std::size_t i = 0; i < pitches.size(); ++i) {
    EXPECT_EQ(rig.timeline[i].frequencyHz, pitches[i]) << "entry " << i;
  }
  expectContiguous(rig.timeline);
}

TEST(SpeakerTiming, ForegroundTonesReturnATickApartWithoutGaps) {
  VirtualSoundRig rig;
  std::vector<double> returnedAt;
  for (const int hz : {200, 250, 200}) {
    rig.speaker().tone(hz, 1.0f);
    returnedAt.push_back(rig.clock.elapsedSeconds());
  }
  EXPECT_EQ(returnedAt[0], 0.0);  // returns while its tone sounds
  // A tone call waits for the sound before it, not for its own, so the third call returns after
  // two ticks while the third tone still has one tick to go.
  EXPECT_NEAR(returnedAt[1], tickSeconds, sampleSeconds);
  EXPECT_NEAR(returnedAt[2], 2 * tickSeconds, sampleSeconds);
  ASSERT_EQ(rig.timeline.size(), 3u);
  expectContiguous(rig.timeline);
  // The first cue follows the still sounding third tone.
  rig.speaker().playMacro("MB L8 O2 CC EE GG CC");
  EXPECT_NEAR(rig.clock.elapsedSeconds(), 2 * tickSeconds, sampleSeconds);
  rig.sound->waitUntilSilent();
  ASSERT_EQ(rig.timeline.size(), 19u);
  expectContiguous(rig.timeline);
  EXPECT_NEAR(rig.clock.elapsedSeconds(), 3 * tickSeconds + 2.0, sampleSeconds);
}

TEST(SpeakerTiming, BackgroundToneQueuesAndReturnsAtOnce) {
  VirtualSoundRig rig;
  // A string without notes still sets the mode, and the mode governs tone() as well. At 18.2 ticks
  // each tone lasts one second.
  rig.speaker().playMacro("MB");
  rig.speaker().tone(440, 18.2f);
  rig.speaker().tone(880, 18.2f);
  EXPECT_EQ(rig.clock.elapsedSeconds(), 0.0);
  rig.sound->waitUntilSilent();
  ASSERT_EQ(rig.timeline.size(), 2u);
  EXPECT_NEAR(rig.timeline[1].startSeconds, 1.0, 1e-6);
}

TEST(SpeakerTiming, ForegroundStringReturnsWhenItsNotesHaveSounded) {
  VirtualSoundRig rig;
  rig.speaker().playMacro("MF L8 O2 C");
  EXPECT_DOUBLE_EQ(rig.clock.elapsedSeconds(), 0.25);
  rig.speaker().playMacro("L4 C");  // still foreground
  // The length changes but the octave stays: a quarter takes 0.5 s, and 0.25 + 0.5 = 0.75.
  EXPECT_DOUBLE_EQ(rig.clock.elapsedSeconds(), 0.75);
}

TEST(SpeakerTiming, ForegroundStringWaitsBehindEarlierSoundButNotWithoutNotes) {
  VirtualSoundRig rig;
  rig.speaker().playMacro("MB L4 O2 C");
  rig.speaker().playMacro("MF");
  // MF alone has nothing to wait for, although a 0.5 s note is still queued. The next string waits
  // for that note and its own 0.25 s.
  EXPECT_EQ(rig.clock.elapsedSeconds(), 0.0);
  rig.speaker().playMacro("L8 C");
  EXPECT_DOUBLE_EQ(rig.clock.elapsedSeconds(), 0.75);
}

TEST(SpeakerTiming, AFullQueueMakesTheCallerWaitAndDropsNothing) {
  VirtualSoundRig rig;
  // 19 notes fill the 38 places; the player takes the first at once.
  rig.speaker().playMacro("MB L8 O2 " + std::string(19, 'C'));
  EXPECT_EQ(rig.clock.elapsedSeconds(), 0.0);
  // Of 4 more entries one fits; each of the others waits for an entry to finish sounding.
  rig.speaker().playMacro("MB L8 O3 CC");
  // One entry sounds and 37 wait, so one place is free. The other three entries get theirs as
  // entries 0, 1 and 2 end, which puts the return at 0.25 + 0.21875 = 0.46875 s.
  EXPECT_DOUBLE_EQ(rig.clock.elapsedSeconds(), rig.endOf(2));
  rig.sound->waitUntilSilent();
  ASSERT_EQ(rig.timeline.size(), 42u);
  expectContiguous(rig.timeline);
  EXPECT_EQ(rig.timeline[38].frequencyHz, 523);
  EXPECT_EQ(rig.timeline[40].frequencyHz, 523);
}

TEST(SpeakerTiming, AStringLongerThanTheQueueStillStartsAnIdlePlayer) {
  VirtualSoundRig rig;
  // Playback has to begin while the string is still being queued; otherwise the call would wait
  // forever for a free place.
  rig.speaker().playMacro("MB L64 O2 " + std::string(30, 'C'));  // 60 entries
  EXPECT_GT(rig.clock.elapsedSeconds(), 0.0);
  rig.sound->waitUntilSilent();
  EXPECT_EQ(rig.timeline.size(), 60u);
}

TEST(SpeakerTiming, EntryBoundariesFollowTheNominalTimeWithoutDrift) {
  VirtualSoundRig rig;
  // 240 / (255 x 64) s is 705.88 samples: a player rounding each entry would drift.
  rig.speaker().playMacro("MB ML T255 L64 O2 " + std::string(100, 'C'));
  rig.sound->waitUntilSilent();
  // 100 x 705.88 is 70588 samples, while rounding every entry to 706 would give 70600.
  EXPECT_EQ(rig.samples.size(), 70588u);
}

TEST(SpeakerTiming, ToneOfZeroTicksStopsAllSoundAndEmptiesTheQueue) {
  VirtualSoundRig rig;
  rig.speaker().playMacro("MB L8 O2 CC EE GG CC");
  rig.runFor(0.3);
  rig.speaker().tone(200, 0.0f);
  const std::size_t stoppedAt = rig.samples.size();
  rig.sound->waitUntilSilent();
  EXPECT_EQ(rig.clock.elapsedSeconds(), 0.3);  // nothing left to wait for
  rig.runFor(0.5);
  // At 0.3 s the second note, entry 2, is sounding. The later entries never start.
  EXPECT_EQ(rig.timeline.size(), 3u);
  // The output may take a short ramp down to zero, so the check starts after it.
  for (std::size_t i = stoppedAt + speakerRampSamples; i < rig.samples.size(); ++i) {
    ASSERT_EQ(rig.samples[i], 0) << "sample " << i;
  }
  // The speaker plays on afterwards.
  rig.speaker().playMacro("MB O3 C");
  rig.sound->waitUntilSilent();
  EXPECT_EQ(rig.timeline.size(), 5u);
  EXPECT_DOUBLE_EQ(rig.timeline[3].startSeconds, 0.8);
}

TEST(SpeakerTiming, StopAllSilencesAtOnce) {
  VirtualSoundRig rig;
  rig.speaker().playMacro("MB L1 O2 C");
  rig.runFor(0.1);
  rig.sound->stopAll();
  rig.runFor(0.1);
  // 0.1 s at 48000 samples a second is sample 4800; the whole note would have gone on well past
  // it.
  for (std::size_t i = 4800 + speakerRampSamples; i < rig.samples.size(); ++i) {
    ASSERT_EQ(rig.samples[i], 0) << "sample " << i;
  }
}

TEST(SpeakerTiming, MutedKeepsTimeButOutputsSilence) {
  VirtualSoundRig rig;
  rig.sound->setMuted(true);
  EXPECT_TRUE(rig.sound->muted());
  rig.speaker().playMacro("MB L8 O2 CC EE GG CC");
  rig.sound->waitUntilSilent();
  EXPECT_EQ(rig.timeline.size(), 16u);
  EXPECT_EQ(rig.samples.size(), 96000u);
  for (const std::int16_t s : rig.samples) ASSERT_EQ(s, 0);
}

TEST(SpeakerTiming, ErrorsComeFromBothOperations) {
  VirtualSoundRig rig;
  EXPECT_THROW(rig.speaker().playMacro("MB O9"), IllegalFunctionCall);
  EXPECT_THROW(rig.speaker().tone(20, 1.0f), IllegalFunctionCall);
  EXPECT_THROW(rig.speaker().tone(200, 70000.0f), IllegalFunctionCall);
  // A duration of zero normally stops the sound, but a bad frequency is still refused.
  EXPECT_THROW(rig.speaker().tone(20, 0.0f), IllegalFunctionCall);  // checked before stopping
  EXPECT_TRUE(rig.timeline.empty());
}

TEST(SpeakerTiming, WithoutADeviceForegroundTonesTakeRealTime) {
  RealClock clock;
  int idled = 0;
  clock.setIdleHook([&idled] { ++idled; });
  std::unique_ptr<SoundSystem> sound = makeSilentSound(clock);
  const double start = clock.monotonicSeconds();
  sound->speaker().tone(200, 1.0f);
  sound->speaker().tone(250, 1.0f);
  // Loose on purpose: the second call returns once the first tick-long tone has sounded.
  EXPECT_GE(clock.monotonicSeconds() - start, tickSeconds - 0.002);
  EXPECT_GT(idled, 0);  // the window stays alive while the speaker waits
  sound->stopAll();
}

}  // namespace
}  // namespace vex
