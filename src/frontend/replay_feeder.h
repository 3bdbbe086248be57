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

  // The bytes of every frame up to this one not yet fed, in order.
  void feed(int frame, const std::function<void(std::uint8_t)>& send);

 private:
  const Demo& demo_;
  std::size_t next_ = 0;
};

}  // namespace vex
