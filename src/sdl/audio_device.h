// The speaker heard through an SDL audio device: 48 kHz mono 16-bit, pulled in buffers of at
// most 512 samples by the device's callback.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/clock/real_clock.h"
#include "platform/sound/sound_system.h"

namespace vex {

// Receives one line for each trouble with the device.
using Warn = std::function<void(const std::string&)>;

// Opens the default audio device (initialising SDL's audio). Without a device it returns the
// silent real-time system after one warning; a device lost later is warned of once, and the
// game goes on silently.
std::unique_ptr<SoundSystem> makeDeviceSound(RealClock& clock, bool muted, const Warn& warn);

}  // namespace vex
