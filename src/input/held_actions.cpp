/*
 * Counts the inputs that hold an action by keeping their ids in a set per action, and reports just
 * the changes between held and not held. If a key and a button both hold fire, the second press
 * and the first release return false.
 */
#include "input/held_actions.h"

namespace vex {

bool HeldActions::press(Action action, int inputId) {
  std::set<int>& holders = holders_[static_cast<std::size_t>(action)];
  const bool wasHeld = !holders.empty();
  // A set keeps a repeated press of one input from counting twice, so a single release still frees
  // it.
  holders.insert(inputId);
  return !wasHeld;
}

bool HeldActions::release(Action action, int inputId) {
  std::set<int>& holders = holders_[static_cast<std::size_t>(action)];
  // An input that was not holding the action erases nothing and so reports no release.
  return holders.erase(inputId) > 0 && holders.empty();
}

std::vector<Action> HeldActions::releaseWhere(const std::function<bool(int inputId)>& matches) {
  std::vector<Action> released;
  for (const ActionInfo& info : actionTable()) {
    std::set<int>& holders = holders_[static_cast<std::size_t>(info.action)];
    // Without this, actions that nobody held would be returned as released too.
    const bool wasHeld = !holders.empty();
    std::erase_if(holders, matches);
    if (wasHeld && holders.empty()) released.push_back(info.action);
  }
  return released;
}

bool HeldActions::held(Action action) const {
  return !holders_[static_cast<std::size_t>(action)].empty();
}

}  // namespace vex
