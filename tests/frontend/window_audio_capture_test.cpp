// The window's --audio-out: entries seen on the device's thread, rendered again afterwards.
#include "frontend/window_audio_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "support/device_thread.h"

namespace vex {
namespace {

// A sound system whose player runs on a thread of its own, as an audio device's does.
class DeviceSound : public SoundSystem {
 public:
  DeviceSound() : player_(queue_), speaker_(queue_, pacing_) {}

  void start() { device_.emplace(player_); }
  const std::vector<std::int16_t>& stop() { return device_->stop(); }
  std::int64_t position() const { return player_.position(); }

  SoundService& speaker() override { return speaker_; }
  void setMuted(bool muted) override { player_.setMuted(muted); }
  bool muted() const override { return player_.muted(); }
  void catchUp() override {}
  void stopAll() override { speaker_.stopAll(); }
  void waitUntilSilent() override { speaker_.waitUntilSilent(); }
  void setEntryObserver(EntryObserver observer) override {
    player_.setObserver(std::move(observer));
  }

 private:
  SoundQueue queue_;
  SpeakerPlayer player_;
  YieldingPacing pacing_;
  Speaker speaker_;
  std::optional<DeviceThread> device_;
};

// Each tone sounds alone, so the player fades it out on the device as it does when rendering
// again (a tone already queued behind another would run on without the fade there).
TEST(WindowAudioCapture, RendersAgainWhatTheDeviceThreadSounded) {
  DeviceSound sound;
  WindowAudioCapture capture;
  capture.attach(sound);
  sound.start();
  sound.speaker().playMacro("MB");
  for (int i = 0; i < 100; ++i) {
    sound.speaker().tone(200 + 10 * i, 0.05f);
    sound.waitUntilSilent();
  }
  const std::vector<std::int16_t>& heard = sound.stop();
  const double endSeconds = static_cast<double>(sound.position()) / speakerSampleRateHz;
  const std::vector<std::int16_t> rendered = capture.render(endSeconds);
  EXPECT_FALSE(capture.overflowed());
  ASSERT_EQ(rendered.size(), heard.size());
  EXPECT_TRUE(rendered == heard);
  EXPECT_GT(std::count_if(heard.begin(), heard.end(), [](std::int16_t s) { return s > 4000; }), 0);
}

}  // namespace
}  // namespace vex
