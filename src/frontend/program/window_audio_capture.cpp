/*
 * Keeps sound entries as they start, then replays them into a sink through a queue and player of
 * its own. The observer set by attach fills slots allocated beforehand, and render reads as many
 * as the count has published.
 */
#include "frontend/program/window_audio_capture.h"

#include <algorithm>
#include <array>
#include <span>

namespace vex {

WindowAudioCapture::WindowAudioCapture() = default;

void WindowAudioCapture::attach(SoundSystem& sound) {
  entries_.resize(capacity);
  sound.setEntryObserver([this, &sound](const SoundingEntry& entry) {
    const std::size_t count = count_.load(std::memory_order_relaxed);
    if (count == capacity) {
      overflowed_.store(true, std::memory_order_release);
      return;
    }
    entries_[count] = entry;
    // What sounds while muted is written silent, as a headless run writes it.
    if (sound.muted()) entries_[count].frequencyHz = 0;
    // Released only after the slot is filled, so the acquiring load in render sees whole entries.
    count_.store(count + 1, std::memory_order_release);
  });
}

void WindowAudioCapture::render(double endSeconds, SampleSink& sink) const {
  const std::span<const SoundingEntry> entries(entries_.data(),
                                               count_.load(std::memory_order_acquire));
  const std::int64_t total = sampleAt(endSeconds);
  std::array<std::int16_t, 4096> piece{};
  SoundQueue queue;
  SpeakerPlayer player(queue);
  std::int64_t position = 0;
  const auto renderTo = [&](std::int64_t end) {
    // An entry starting before the current position renders nothing, and one past the end stops at
    // the total.
    end = std::clamp(end, position, total);
    while (position < end) {
      // 10000 samples go out as 4096, 4096 and 1808.
      const auto size = static_cast<std::size_t>(
          std::min<std::int64_t>(end - position, static_cast<std::int64_t>(piece.size())));
      player.render(std::span(piece).first(size));
      sink.take(std::span(piece).first(size));
      position += static_cast<std::int64_t>(size);
    }
  };
  // Each entry is queued as it started on the device, so idle gaps stay where they were.
  for (const SoundingEntry& entry : entries) {
    renderTo(sampleAt(entry.startSeconds));
    if (!queue.hasRoom()) continue;
    queue.push(SoundEntry{entry.frequencyHz, entry.durationSeconds});
    queue.publish();
  }
  // Sounds out the last entry up to the end, or the whole length when nothing was kept.
  renderTo(total);
}

}  // namespace vex
