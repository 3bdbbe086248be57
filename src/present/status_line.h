// The status line of the play screen: score, lives and level in text cells over the frame.
#pragma once

#include <cstdint>

#include "driver/state/game_state.h"
#include "platform/display/display.h"

namespace vex {

// The section sign, written over the score's sign position.
inline constexpr std::uint8_t scoreMark = 21;
// One cell per life: the house-shaped glyph reads as a small ship pointing up.
inline constexpr std::uint8_t livesMarker = 127;
inline constexpr int maxLivesShown = 9;

void writeStatusLine(const GameState& state, Display& display);

}  // namespace vex
