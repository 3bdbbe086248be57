// The speaker in the browser: the player runs on the game's thread, following the steady
// clock, and hands its samples to the page's audio path.
#pragma once

#include <memory>

#include "platform/clock/real_clock.h"
#include "platform/sound/sound_system.h"

namespace vex {

std::unique_ptr<SoundSystem> makeWebSound(RealClock& clock);

}  // namespace vex
