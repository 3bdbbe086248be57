#include "frontend/replay_feeder.h"

namespace vex {

void ReplayFeeder::feed(int frame, const std::function<void(std::uint8_t)>& send) {
  const std::vector<DemoFrame>& frames = demo_.frames;
  while (next_ < frames.size() && frames[next_].frame <= frame) {
    for (std::uint8_t byte : frames[next_].bytes) send(byte);
    ++next_;
  }
}

}  // namespace vex
