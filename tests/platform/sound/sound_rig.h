// A speaker on a virtual clock that records its samples and the entries as they sound.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/clock/virtual_clock.h"
#include "platform/sound/sound_system.h"

namespace vex::testing_rig {

struct VirtualSoundRig {
  VirtualClock clock{43200.0};
  std::vector<std::int16_t> samples;
  std::vector<SoundingEntry> timeline;
  SampleVector sink{samples};
  std::unique_ptr<SoundSystem> sound = makeVirtualSound(clock, &sink);

  VirtualSoundRig() {
    sound->setEntryObserver([this](const SoundingEntry& e) { timeline.push_back(e); });
  }
  SoundService& speaker() { return sound->speaker(); }
  // Lets the harness's time pass, as frames would.
  void runFor(double seconds) {
    clock.advance(seconds);
    sound->catchUp();
  }
  double endOf(std::size_t entry) const {
    return timeline.at(entry).startSeconds + timeline.at(entry).durationSeconds;
  }
};

}  // namespace vex::testing_rig
