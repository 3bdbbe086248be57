// The status line: written last in every frame, so its cells cover whatever was drawn there.
#include "present/status_line.h"

#include <string_view>

namespace vex {
namespace {

constexpr int scoreRow = 2;
constexpr int livesRow = 23;
constexpr int levelColumn = 37;

std::string_view oneCharacter(const std::uint8_t& code) {
  return {reinterpret_cast<const char*>(&code), 1};
}

}  // namespace

void writeStatusLine(const GameState& state, Display& display) {
  display.setTextCursor(scoreRow, 2);
  display.printNumber(state.score);
  display.setTextCursor(scoreRow, 2);
  display.printText(oneCharacter(scoreMark), false);
  for (int life = 1; life <= state.lives && life <= maxLivesShown; ++life) {
    display.setTextCursor(livesRow, life + 1);
    display.printText(oneCharacter(livesMarker), false);
  }
  display.setTextCursor(livesRow, levelColumn);
  display.printFormatted("##", state.level);
}

}  // namespace vex
