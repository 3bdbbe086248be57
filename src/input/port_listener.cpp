/*
 * Splits bound actions by gameKeyUsage: zero goes to portAction, anything else becomes set-1 bytes
 * for gameKeyBytes.
 */
#include "input/port_listener.h"

namespace vex {

void PortListener::route(Action action, bool pressed) {
  if (actionInfo(action).gameKeyUsage == 0) {
    portAction(action, pressed);
    return;
  }
  const Set1Bytes bytes = actionBytes(action, pressed);
  gameKeyBytes(std::span(bytes.bytes.data(), static_cast<std::size_t>(bytes.count)));
}

}  // namespace vex
