// The speaker heard through an SDL audio device: 48 kHz mono 16-bit, pulled in buffers of at
// most 512 samples by the device's callback.
#pragma once

#include <memory>
#include <string>

#include "platform/clock/real_clock.h"
#include "platform/sound/sound_system.h"

namespace vex {

// Opens the default audio device (initialising SDL's audio). Without a device it returns the
// silent real-time system and puts one warning line in *warning (when not null).
std::unique_ptr<SoundSystem> makeDeviceSound(RealClock& clock, bool muted, std::string* warning);

}  // namespace vex
