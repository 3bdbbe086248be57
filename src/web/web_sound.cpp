/*
 * Builds a clock-paced sound system that passes each block of samples straight to the page.
 */
#include "web/web_sound.h"

#include "web/page_bridge.h"

namespace vex {

std::unique_ptr<SoundSystem> makeWebSound(RealClock& clock) {
  return makeClockPacedSound(clock, [](std::span<const std::int16_t> samples) {
    page::pushAudio(samples.data(), static_cast<int>(samples.size()));
  });
}

}  // namespace vex
