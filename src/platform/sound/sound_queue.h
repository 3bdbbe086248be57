// The sound queue between the game's thread (the only producer) and the player (the only
// consumer): a lock-free ring of 38 waiting entries.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/sound/music_macro.h"

namespace vex {

struct TakenEntry {
  std::uint64_t sequence = 0;  // 0 for the first entry ever queued
  SoundEntry entry;
};

// The audio callback must never wait on a lock hidden inside an atomic.
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

class SoundQueue {
 public:
  static constexpr int capacity = 38;

  // Producer side. Pushed entries stay hidden from the player until publish(), so an idle
  // player starts only once a whole string is queued.
  bool hasRoom() const;
  void push(const SoundEntry& entry);  // requires hasRoom()
  void publish();
  // Drops every entry queued so far and the one sounding; applied by the player's next look.
  void flush();
  std::uint64_t pushedCount() const { return pushed_; }

  // Both sides.
  std::uint64_t takenCount() const { return head_.load(std::memory_order_acquire); }
  std::uint64_t finishedCount() const { return finished_.load(std::memory_order_acquire); }

  // Consumer side.
  std::optional<TakenEntry> take();
  std::optional<SoundEntry> peek() const;
  void markFinished(std::uint64_t sequence);
  // Entries below the returned sequence are to be dropped; the waiting ones already are.
  std::uint64_t applyFlush();

 private:
  std::array<SoundEntry, capacity> slots_{};
  std::uint64_t pushed_ = 0;                 // producer only
  std::atomic<std::uint64_t> published_{0};  // written by the producer
  std::atomic<std::uint64_t> flushMark_{0};  // written by the producer
  std::atomic<std::uint64_t> head_{0};       // written by the consumer
  std::atomic<std::uint64_t> finished_{0};   // written by the consumer
};

}  // namespace vex
