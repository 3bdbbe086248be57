// The title sequence that prepares play, and the farewell screen that closes the program.
#include "present/screens.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "cues/cues.h"
#include "driver/state/timed_pause.h"
#include "present/title_picture.h"
#include "sim/rock_field.h"
#include "sim/ship_motion.h"

namespace vex {
namespace {

constexpr std::string_view titleTextLine = "         SHARD";
constexpr std::string_view creditLine = "by vexshard.example";
constexpr std::string_view farewellLine = "Thanks for playing VEXSHARD by vexshard.example!";
constexpr std::string_view levelWords = "You ended at level";
constexpr std::string_view scoreWords = "with a score of";

constexpr int randomDots = 1000;
constexpr int pictureColumn = 30;
// Six rows are shown from here, so the picture fills rows 11 to 16 and the title text at row 17
// sits directly below it.
constexpr int pictureFirstRow = 11;

struct TitleTone {
  int frequencyHz;
  float durationTicks;
};
constexpr std::array<TitleTone, 3> titleTones{{{200, 1}, {250, 1}, {200, 1}}};

void giveStartValues(GameState& s) {
  s.level = 0;
  s.score = 0;
  s.lives = 3;
  s.shipPresent = 1;
  s.shipX = shipStartX;
  s.shipY = shipStartY;
  s.shipHeading = shipStartHeading;
  s.shipRadius = shipStartRadius;
}

// Scales a unit random number to a whole number from 1 to count, provided the unit value stays
// below 1: with count 24, 0.5 gives 12 + 1 = 13 and 0.99 gives 23 + 1 = 24.
int randomFrom1To(RandomService& random, int count) {
  return static_cast<int>(std::floor(static_cast<double>(random.randomUnit()) * count)) + 1;
}

// Each dot's line end scrolls the window when the dot lands on its last row.
void printRandomDots(Game& game) {
  Display& display = game.platform.display;
  for (int dot = 0; dot < randomDots; ++dot) {
    // The row is drawn before the column, so swapping these two lines would change the pattern a
    // given seed produces.
    const int row = randomFrom1To(game.platform.random, 24);
    const int column = randomFrom1To(game.platform.random, 80);
    display.setTextCursor(row, column);
    display.printText(".", true);
  }
}

void printTitlePicture(Display& display) {
  const auto rows = titlePictureRows();
  for (std::size_t shown = 0; shown < titlePictureShownOrder.size(); ++shown) {
    // Each row sets its own cursor because the line end before it leaves column 30.
    display.setTextCursor(pictureFirstRow + static_cast<int>(shown), pictureColumn);
    display.printText(rows[titlePictureShownOrder[shown]], true);
  }
  display.setTextCursor(17, pictureColumn);
  display.printText(titleTextLine, true);
  display.setTextCursor(23, 60);
  display.printText(creditLine, true);
}

}  // namespace

void showTitle(Game& game) {
  GameState& s = game.state;
  Platform& io = game.platform;
  giveStartValues(s);
  // Seeding has to precede the dots, which take 2000 numbers from this generator.
  io.random.seedRandom(static_cast<double>(io.clock.clockSeconds()));
  // drawShots reads slots 1 to 5, so the table must reach 5 before a frame is drawn.
  s.shotTable.dimension(5);
  io.display.setScreenMode(0);
  io.display.setTextColour(3, 0);
  for (const TitleTone& t : titleTones) io.sound.tone(t.frequencyHz, t.durationTicks);
  printRandomDots(game);
  io.sound.playMacro(cueTitle);
  printTitlePicture(io.display);
  pauseSeconds(game, 3);
  io.host.titlePauseEnded();
  s.runState = 1;
  startLevel(game);
  // The last two arguments match renderFrame, which draws on page 0 and copies the finished frame
  // to page 1.
  io.display.setScreenMode(7, 0, 0, 1);
}

void showFarewell(Game& game) {
  const GameState& s = game.state;
  Display& display = game.platform.display;
  // Lives left over mean play ended before they ran out: 3 picks cueQuit, 0 picks cueGameOver.
  game.platform.sound.playMacro(s.lives > 0 ? cueQuit : cueGameOver);
  pauseSeconds(game, 1);
  display.setScreenMode(2);
  display.clearScreen();
  display.printText(farewellLine, true);
  // False keeps the line open so the number follows the words; the empty text below ends it.
  display.printText(levelWords, false);
  display.printNumber(s.level);
  display.printText(scoreWords, false);
  display.printNumber(s.score);
  display.printText("", true);
  pauseSeconds(game, 2);
}

}  // namespace vex
