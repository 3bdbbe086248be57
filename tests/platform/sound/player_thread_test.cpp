/*
 * Sends 2000 short tones through a SoundQueue to a player run by a device thread, and checks that
 * none is lost, repeated or reordered. The observer fills heard without a lock, so the test reads
 * it only after device.stop().
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sound/speaker.h"
#include "platform/sound/speaker_player.h"
#include "support/device_thread.h"

namespace vex {
namespace {

TEST(PlayerThread, EntriesCrossToAPullingThreadInOrderAndComplete) {
  SoundQueue queue;
  SpeakerPlayer player(queue);
  YieldingPacing pacing;
  Speaker speaker(queue, pacing);
  constexpr int count = 2000;
  std::vector<int> heard;
  // Reserving the space up front keeps the observer from allocating memory while entries are being
  // played.
  heard.reserve(count);
  player.setObserver([&heard](const SoundingEntry& entry) { heard.push_back(entry.frequencyHz); });
  DeviceThread device(player);
  speaker.playMacro("MB");
  for (int i = 0; i < count; ++i) speaker.tone(100 + i % 1000, 0.02f);  // about 53 samples each
  speaker.waitUntilSilent();
  device.stop();
  ASSERT_EQ(heard.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    ASSERT_EQ(heard[static_cast<std::size_t>(i)], 100 + i % 1000) << i;
}

}  // namespace
}  // namespace vex
