#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>

#include "platform/clock/real_clock.h"
#include "platform/sound/sound_system.h"
#include "platform/sound/speaker.h"

namespace vex {
namespace {

// Real time that moves only when the test moves it.
class SteppedClock : public RealClock {
 public:
  double monotonicSeconds() override { return now; }
  double now = 10.0;
};

TEST(SoundHold, AHeldSpeakerNeitherRendersNorSkipsTheTimeHeld) {
  SteppedClock clock;
  std::int64_t rendered = 0;
  const std::unique_ptr<SoundSystem> sound = makeClockPacedSound(
      clock, [&](std::span<const std::int16_t> samples) { rendered += std::ssize(samples); });
  const std::int64_t tenth = speakerSampleRateHz / 10;
  clock.now += 0.1;
  sound->catchUp();
  EXPECT_EQ(rendered, tenth);
  sound->setHeld(true);
  clock.now += 5.0;
  sound->catchUp();
  EXPECT_EQ(rendered, tenth) << "nothing sounds while held";
  sound->setHeld(false);
  clock.now += 0.1;
  sound->catchUp();
  // Without the hold, the five seconds would end in the quarter second the sink is given.
  EXPECT_EQ(rendered, 2 * tenth);
}

}  // namespace
}  // namespace vex
