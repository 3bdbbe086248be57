#include "platform/sound/speaker.h"

#include <vector>

namespace vex {

Speaker::Speaker(SoundQueue& queue, SpeakerPacing& pacing)
    : queue_(queue), pacing_(pacing), queueHasRoom_([this] { return queue_.hasRoom(); }) {}

void Speaker::enqueue(const SoundEntry& entry) {
  if (!queue_.hasRoom()) {
    // A string too long for the queue must not hold an idle player back, or nothing would
    // ever make room.
    queue_.publish();
    pacing_.waitUntil(queueHasRoom_);
  }
  queue_.push(entry);
}

void Speaker::playMacro(std::string_view macro) {
  pacing_.catchUp();
  // Kept, not a local: the game plays a string most frames, and in the browser every call made
  // while a local needs destroying goes out of the module and back.
  parseMusicMacro(macro, state_, entries_);
  for (const SoundEntry& entry : entries_) enqueue(entry);
  queue_.publish();
  // Its notes sound last, so they have sounded once everything queued has; a string without
  // notes has nothing to wait for.
  if (state_.mode == MusicMode::foreground && !entries_.empty()) waitUntilSilent();
}

void Speaker::tone(int frequencyHz, float durationTicks) {
  checkToneArguments(frequencyHz, durationTicks);
  pacing_.catchUp();
  if (durationTicks == 0.0f) {
    stopAll();
    return;
  }
  enqueue({frequencyHz, static_cast<double>(durationTicks) / toneTicksPerSecond});
  queue_.publish();
  if (state_.mode == MusicMode::foreground) {
    // Queued behind what still sounds, so it follows without a gap; the call returns once it
    // has started, which is when all earlier sound has finished.
    const std::uint64_t mine = queue_.pushedCount();
    pacing_.waitUntil([this, mine] { return queue_.takenCount() >= mine; });
  }
}

void Speaker::stopAll() {
  queue_.flush();
  pacing_.catchUp();
}

void Speaker::waitUntilSilent() {
  queue_.publish();
  const std::uint64_t all = queue_.pushedCount();
  pacing_.waitUntil([this, all] { return queue_.finishedCount() >= all; });
}

}  // namespace vex
