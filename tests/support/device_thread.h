// A stand-in for an audio device: a thread that pulls the player's samples while the game's
// thread queues sound, and a pacing whose waits only yield to it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "platform/sound/speaker.h"
#include "platform/sound/speaker_player.h"

namespace vex {

class YieldingPacing : public SpeakerPacing {
 public:
  void catchUp() override {}
  void waitUntil(const std::function<bool()>& done) override {
    while (!done()) std::this_thread::yield();
  }
};

// Pulls 64 samples at a time until stopped, keeping what it renders.
class DeviceThread {
 public:
  explicit DeviceThread(SpeakerPlayer& player)
      : thread_([this, &player] {
          std::vector<std::int16_t> buffer(64);
          while (!stop_.load()) {
            player.render(buffer);
            heard_.insert(heard_.end(), buffer.begin(), buffer.end());
          }
        }) {}
  ~DeviceThread() { stop(); }

  // Joins the thread; what it rendered may be read after this.
  const std::vector<std::int16_t>& stop() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
    return heard_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::int16_t> heard_;
  std::thread thread_;
};

}  // namespace vex
