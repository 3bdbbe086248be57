// Which inputs hold each action, so that two inputs held for one action (a key and a button)
// act as one held key: pressed by the first, released only by the last.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <vector>

#include "input/bindings.h"

namespace vex {

class HeldActions {
 public:
  // True when the action was not held before, so its press is due.
  bool press(Action action, int inputId);
  // True when that input was the last one holding the action, so its release is due.
  bool release(Action action, int inputId);
  // Lets go of every input that matches; returns the actions whose release is due.
  std::vector<Action> releaseWhere(const std::function<bool(int inputId)>& matches);
  bool held(Action action) const;

 private:
  std::array<std::set<int>, actionCount> holders_;
};

}  // namespace vex
