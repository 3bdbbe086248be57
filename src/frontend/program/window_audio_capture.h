// The window's --audio-out: the entries the audio device's player sounded, seen as they
// start, rendered again afterwards by the same player into one signal.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound/sound_system.h"

namespace vex {

// Written from the audio callback, which must never wait on a lock hidden inside an atomic.
static_assert(std::atomic<std::size_t>::is_always_lock_free);

class WindowAudioCapture {
 public:
  // Room for over an hour of constant firing; entries past it are not kept.
  static constexpr std::size_t capacity = std::size_t{1} << 18;

  WindowAudioCapture();
  // Before anything plays: from then on every entry that starts sounding is kept (the room
  // for them is taken only then).
  void attach(SoundSystem& sound);
  // The signal from the device's start to endSeconds on its timeline, a piece at a time.
  void render(double endSeconds, SampleSink& sink) const;
  bool overflowed() const { return overflowed_.load(std::memory_order_acquire); }

 private:
  // Written by the audio thread only, read by the game thread once play is over: the slots
  // are allocated up front and published by the count, so the audio side neither locks nor
  // allocates.
  std::vector<SoundingEntry> entries_;
  std::atomic<std::size_t> count_{0};
  std::atomic<bool> overflowed_{false};
};

}  // namespace vex
