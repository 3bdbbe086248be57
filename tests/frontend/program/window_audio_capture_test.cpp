// The window's --audio-out: entries seen on the device's thread, rendered again afterwards.
#include "frontend/program/window_audio_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "support/device_thread.h"

namespace vex {
namespace {

// The capture asks a sound system only to watch its player.
class WatchedSound : public SoundSystem {
 public:
  MOCK_METHOD(SoundService&, speaker, (), (override));
  MOCK_METHOD(void, setMuted, (bool), (override));
  MOCK_METHOD(bool, muted, (), (const, override));
  MOCK_METHOD(void, catchUp, (), (override));
  MOCK_METHOD(void, stopAll, (), (override));
  MOCK_METHOD(void, waitUntilSilent, (), (override));
  MOCK_METHOD(void, setEntryObserver, (EntryObserver), (override));
};

// Each tone sounds alone, so the player fades it out on the device as it does when rendering
// again (a tone already queued behind another would run on without the fade there).
TEST(WindowAudioCapture, RendersAgainWhatTheDeviceThreadSounded) {
  SoundQueue queue;
  SpeakerPlayer player(queue);
  YieldingPacing pacing;
  Speaker speaker(queue, pacing);
  WatchedSound sound;
  EXPECT_CALL(sound, setEntryObserver).WillOnce([&player](EntryObserver observer) {
    player.setObserver(std::move(observer));
  });
  WindowAudioCapture capture;
  capture.attach(sound);
  DeviceThread device(player);
  speaker.playMacro("MB");
  for (int i = 0; i < 100; ++i) {
    speaker.tone(200 + 10 * i, 0.05f);
    speaker.waitUntilSilent();
  }
  const std::vector<std::int16_t>& heard = device.stop();
  const double endSeconds = static_cast<double>(player.position()) / speakerSampleRateHz;
  std::vector<std::int16_t> rendered;
  SampleVector sink(rendered);
  capture.render(endSeconds, sink);
  EXPECT_FALSE(capture.overflowed());
  ASSERT_EQ(rendered.size(), heard.size());
  EXPECT_TRUE(rendered == heard);
  EXPECT_GT(std::count_if(heard.begin(), heard.end(), [](std::int16_t s) { return s > 4000; }), 0);
}

}  // namespace
}  // namespace vex
