/*
 * Entries carry sequence numbers that count up, and the number modulo capacity picks the slot, so
 * a full ring and an empty one stay distinct. The producer fills slots and releases them through
 * published_; the consumer reads them and hands them back through head_. A flush only leaves a
 * mark, which the consumer applies to its own counters.
 */
#include "platform/sound/sound_queue.h"

namespace vex {

namespace {

std::size_t slotOf(std::uint64_t sequence) {
  return static_cast<std::size_t>(sequence % SoundQueue::capacity);
}

}  // namespace

bool SoundQueue::hasRoom() const {
  // Unpublished entries count too: with 40 pushed and 2 taken, 38 wait and there is no room.
  return pushed_ - head_.load(std::memory_order_acquire) < capacity;
}

void SoundQueue::push(const SoundEntry& entry) {
  slots_[slotOf(pushed_)] = entry;
  ++pushed_;
}

void SoundQueue::publish() { published_.store(pushed_, std::memory_order_release); }

void SoundQueue::flush() {
  // Must precede the mark: head_ may jump to the mark, and take() finds the queue empty only when
  // head_ equals published_.
  publish();
  flushMark_.store(pushed_, std::memory_order_release);
}

std::optional<TakenEntry> SoundQueue::take() {
  const std::uint64_t head = head_.load(std::memory_order_relaxed);
  if (head == published_.load(std::memory_order_acquire)) return std::nullopt;
  const TakenEntry taken{head, slots_[slotOf(head)]};
  // The slot is free for the producer only after it has been read.
  head_.store(head + 1, std::memory_order_release);
  return taken;
}

std::optional<SoundEntry> SoundQueue::peek() const {
  const std::uint64_t head = head_.load(std::memory_order_relaxed);
  if (head == published_.load(std::memory_order_acquire)) return std::nullopt;
  return slots_[slotOf(head)];
}

void SoundQueue::markFinished(std::uint64_t sequence) {
  // Kept as a count, so sequence 4 stores 5; a late call for a flushed entry must not lower it.
  if (sequence + 1 > finished_.load(std::memory_order_relaxed)) {
    finished_.store(sequence + 1, std::memory_order_release);
  }
}

std::uint64_t SoundQueue::applyFlush() {
  const std::uint64_t mark = flushMark_.load(std::memory_order_acquire);
  // No compare-exchange is needed, as only the consumer writes head_; applying an old mark again
  // changes nothing.
  if (head_.load(std::memory_order_relaxed) < mark) head_.store(mark, std::memory_order_release);
  if (finished_.load(std::memory_order_relaxed) < mark) {
    finished_.store(mark, std::memory_order_release);
  }
  return mark;
}

}  // namespace vex
