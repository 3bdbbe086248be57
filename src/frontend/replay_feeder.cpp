/*
 * Walks the demo's frame list once; the position only moves forward.
 */
#include "frontend/replay_feeder.h"

namespace vex {

void ReplayFeeder::feed(int frame, const std::function<void(std::uint8_t)>& send) {
  for (; due(frame); ++next_) {
    for (std::uint8_t byte : demo_.frames[next_].bytes) send(byte);
  }
}

}  // namespace vex
