/*
 * Checks the queue between the side that pushes sounds and the side that takes them. Entries can
 * be taken only after publish, and each has a sequence number that keeps counting through the
 * ring's wrap and through flushes.
 */
#include "platform/sound/sound_queue.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

TEST(SoundQueue, PushedEntriesStayHiddenUntilPublished) {
  SoundQueue queue;
  queue.push({262, 0.25});
  queue.push({0, 0.25});
  EXPECT_FALSE(queue.take());
  queue.publish();
  const auto first = queue.take();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->sequence, 0u);
  EXPECT_EQ(first->entry, (SoundEntry{262, 0.25}));
  EXPECT_EQ(queue.peek(), (SoundEntry{0, 0.25}));
  EXPECT_EQ(queue.takenCount(), 1u);
}

// Room is used up by push, before anything is published, and one take frees one place.
TEST(SoundQueue, HoldsThirtyEightWaitingEntries) {
  SoundQueue queue;
  for (int i = 0; i < SoundQueue::capacity; ++i) {
    ASSERT_TRUE(queue.hasRoom()) << i;
    queue.push({100 + i, 0.01});
  }
  EXPECT_FALSE(queue.hasRoom());
  queue.publish();
  ASSERT_TRUE(queue.take());
  EXPECT_TRUE(queue.hasRoom());
  queue.push({999, 0.01});
  queue.publish();
  // Order holds across the ring's wrap.
  for (int i = 1; i < SoundQueue::capacity; ++i)
    EXPECT_EQ(queue.take()->entry.frequencyHz, 100 + i);
  EXPECT_EQ(queue.take()->entry.frequencyHz, 999);
  EXPECT_FALSE(queue.take());
}

TEST(SoundQueue, FlushDropsEverythingQueuedSoFarOnly) {
  SoundQueue queue;
  for (int i = 0; i < 5; ++i) queue.push({200, 0.1});
  queue.publish();
  queue.take();
  queue.flush();
  queue.push({300, 0.1});
  queue.publish();
  // Of the five entries one was taken and four are dropped, yet all five count as finished. The
  // entry pushed after the flush therefore survives with sequence 5.
  EXPECT_EQ(queue.applyFlush(), 5u);
  EXPECT_EQ(queue.finishedCount(), 5u);
  const auto next = queue.take();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->sequence, 5u);
  EXPECT_EQ(next->entry.frequencyHz, 300);
}

}  // namespace
}  // namespace vex
