#include "frontend/window_audio_capture.h"

#include <algorithm>
#include <span>

namespace vex {

WindowAudioCapture::WindowAudioCapture() = default;

void WindowAudioCapture::attach(SoundSystem& sound) {
  entries_.resize(capacity);
  // The observer keeps this object and sound by reference, so both must outlive its last call.
  sound.setEntryObserver([this, &sound](const SoundingEntry& entry) {
    // Relaxed order is enough here, since only this callback changes count_.
    const std::size_t count = count_.load(std::memory_order_relaxed);
    if (count == capacity) {
      overflowed_.store(true, std::memory_order_release);
      return;
    }
    entries_[count] = entry;
    // What sounds while muted is written silent, as a headless run writes it.
    if (sound.muted()) entries_[count].frequencyHz = 0;
    count_.store(count + 1, std::memory_order_release);
  });
}

std::vector<std::int16_t> WindowAudioCapture::render(double endSeconds) const {
  const std::span<const SoundingEntry> entries(entries_.data(),
                                               count_.load(std::memory_order_acquire));
  const std::int64_t total = sampleAt(endSeconds);
  std::vector<std::int16_t> out(static_cast<std::size_t>(total));
  SoundQueue queue;
  SpeakerPlayer player(queue);
  std::int64_t position = 0;
  const auto renderTo = [&](std::int64_t end) {
    end = std::clamp(end, position, total);
    player.render(std::span(out).subspan(static_cast<std::size_t>(position),
                                         static_cast<std::size_t>(end - position)));
    position = end;
  };
  // Each entry is queued as it started on the device, so idle gaps stay where they were.
  for (const SoundingEntry& entry : entries) {
    renderTo(sampleAt(entry.startSeconds));
    if (!queue.hasRoom()) continue;
    queue.push(SoundEntry{entry.frequencyHz, entry.durationSeconds});
    queue.publish();
  }
  renderTo(total);
  return out;
}

}  // namespace vex
