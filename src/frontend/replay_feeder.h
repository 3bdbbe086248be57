// A demo's bytes handed to the keyboard, each frame's before that frame's poll.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "frontend/demo.h"

namespace vex {

class ReplayFeeder {
 public:
  explicit ReplayFeeder(const Demo& demo) : demo_(demo) {}

  // True when some frame up to this one has bytes not yet fed.
  bool due(int frame) const {
    return next_ < demo_.frames.size() && demo_.frames[next_].frame <= frame;
  }
  // The bytes of every frame up to this one not yet fed, in order.
  void feed(int frame, const std::function<void(std::uint8_t)>& send);

 private:
  const Demo& demo_;
  std::size_t next_ = 0;
};

}  // namespace vex
