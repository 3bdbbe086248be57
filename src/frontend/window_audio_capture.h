// The window's --audio-out: the entries the audio device's player sounded, seen as they
// start, rendered again afterwards by the same player into one signal.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/sound/sound_system.h"

namespace vex {

class WindowAudioCapture {
 public:
  // Before anything plays: from then on every entry that starts sounding is kept.
  void attach(SoundSystem& sound);
  // The signal from the device's start to endSeconds on its timeline.
  std::vector<std::int16_t> render(double endSeconds) const;

 private:
  mutable std::mutex mutex_;
  std::vector<SoundingEntry> entries_;
};

}  // namespace vex
