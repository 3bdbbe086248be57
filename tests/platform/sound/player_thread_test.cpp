#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/sound/speaker.h"
#include "platform/sound/speaker_player.h"

namespace vex {
namespace {

// As with a device: another thread pulls samples; the game's waits only yield.
class YieldingPacing : public SpeakerPacing {
 public:
  void catchUp() override {}
  void waitUntil(const std::function<bool()>& done) override {
    while (!done()) std::this_thread::yield();
  }
};

TEST(PlayerThread, EntriesCrossToAPullingThreadInOrderAndComplete) {
  SoundQueue queue;
  SpeakerPlayer player(queue);
  YieldingPacing pacing;
  Speaker speaker(queue, pacing);
  constexpr int count = 2000;
  std::vector<int> heard;
  heard.reserve(count);
  player.setObserver([&heard](const SoundingEntry& entry) { heard.push_back(entry.frequencyHz); });
  std::atomic<bool> stop{false};
  std::thread puller([&] {
    std::vector<std::int16_t> buffer(64);
    while (!stop.load()) player.render(buffer);
  });
  speaker.playMacro("MB");
  for (int i = 0; i < count; ++i) speaker.tone(100 + i % 1000, 0.02f);  // about 53 samples each
  speaker.waitUntilSilent();
  stop.store(true);
  puller.join();
  ASSERT_EQ(heard.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    ASSERT_EQ(heard[static_cast<std::size_t>(i)], 100 + i % 1000) << i;
}

}  // namespace
}  // namespace vex
