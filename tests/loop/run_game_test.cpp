// Whole runs on fake services and a real display: title, the frame loop, the farewell.
#include "loop/run_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cues/cues.h"
#include "present/status_line.h"
#include "support/fakes.h"

namespace vex {
namespace {

using testing::FakeClock;
using testing::FakeWorld;

constexpr std::size_t titleDraws = 2000;  // a thousand dots, a row and a column each

struct Scenario {
  FakeWorld world;
  GameState& s = world.state();
  Scenario() { world.clock = FakeClock::ticking(1000.5); }
  void run() { runGame(world.game); }
  const std::string& firstCue() const { return world.sound.macros.front(); }
  const std::string& lastCue() const { return world.sound.macros.back(); }
};

// With every draw 0.5 the four rocks sit still at (161, 40). Space held from the first frame
// fires a shot a frame while a slot is free; each hits six frames after it was fired, and
// rocks go in index order. Esc in frame 11 ends play after that frame, which still starts
// level 2 and fires.
TEST(RunGame, HeldFireClearsTheFirstLevelThenEscEndsPlay) {
  Scenario sc;
  sc.world.random.script({0.5f});
  sc.world.keyboard.push({0x39, 0x39, 0x39, 0x39, 0x39, 0x39, 0x39, 0x39, 0x39, 0x39, 0x01});
  sc.run();
  EXPECT_EQ(sc.world.host.frames, 11);
  EXPECT_EQ(sc.world.keyboard.reads(), 11);
  EXPECT_EQ(sc.world.keyboard.flushes(), 11);
  EXPECT_EQ(sc.world.host.playBeginnings, 1);
  EXPECT_EQ(sc.world.host.levelsPlaced, 2);
  EXPECT_EQ(sc.s.runState, 0);
  EXPECT_EQ(sc.s.level, 2);
  EXPECT_EQ(sc.s.score, 400);
  EXPECT_EQ(sc.s.bonusPoints, 400);
  EXPECT_EQ(sc.s.lives, 3);
  ASSERT_EQ(sc.s.rockTable.upper(), 5);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(sc.s.rockTable[i].active, 1) << "rock " << i;
  const std::vector<float> shotY{74.75f, 81, 87.25f, 93.5f, 0};
  for (int slot = 1; slot <= 5; ++slot) {
    EXPECT_EQ(sc.s.shotTable[slot].y, shotY[static_cast<std::size_t>(slot) - 1]) << "slot " << slot;
    EXPECT_EQ(sc.s.shotTable[slot].active, slot < 5 ? 1 : 0) << "slot " << slot;
  }
  EXPECT_EQ(sc.world.sound.count(cueFire), 8);
  EXPECT_EQ(sc.world.sound.count(cueRockHit), 4);
  EXPECT_EQ(sc.world.sound.count(cueNewLevel), 2);
  EXPECT_EQ(sc.firstCue(), cueTitle);
  EXPECT_EQ(sc.lastCue(), cueQuit);
}

// Four rocks drop half a pixel a frame onto the ship; in frame 100 three of them take its three
// lives in one pass (the fourth is no longer tested). Frame 101's lives check ends play.
TEST(RunGame, LastLifeLostEndsPlayAFrameLater) {
  Scenario sc;
  std::vector<float> draws(titleDraws, 0.5f);
  for (int rock = 0; rock < 4; ++rock) {
    draws.insert(draws.end(), {0.5f, 0.5f, 0.5f, 0.75f, 0.0f, 0.5f, 0.0f});
  }
  sc.world.random.script(draws);
  sc.run();
  EXPECT_EQ(sc.world.host.frames, 101);
  EXPECT_EQ(sc.s.runState, 0);
  EXPECT_EQ(sc.s.lives, 0);
  EXPECT_EQ(sc.s.shipPresent, 0);
  EXPECT_EQ(sc.s.level, 1);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(sc.s.rockTable[i].active, 0) << "rock " << i;
  EXPECT_EQ(sc.s.rockTable[4].active, 1);
  EXPECT_EQ(sc.s.rockTable[4].y, 90.5f);
  EXPECT_EQ(sc.world.sound.count(cueShipLost), 2);
  EXPECT_EQ(sc.lastCue(), cueGameOver);
}

TEST(RunGame, HostLimitEndsPlayWithoutTouchingTheState) {
  Scenario sc;
  sc.world.random.script({0.5f});
  sc.world.host.frameLimit = 5;
  sc.run();
  EXPECT_EQ(sc.world.host.frames, 5);
  EXPECT_EQ(sc.world.keyboard.reads(), 5);
  EXPECT_EQ(sc.s.runState, 1);
  EXPECT_EQ(sc.lastCue(), cueQuit);
}

// Play never starts a frame when the host's limit is already reached.
TEST(RunGame, ZeroFrameLimitGoesStraightToTheFarewell) {
  Scenario sc;
  sc.world.host.frameLimit = 0;
  sc.run();
  EXPECT_EQ(sc.world.host.frames, 0);
  EXPECT_EQ(sc.world.keyboard.reads(), 0);
  EXPECT_EQ(sc.world.host.playBeginnings, 1);
}

std::string textRow(const Display& display, int page, int row) {
  std::string text;
  for (int column = 1; column <= display.textColumns(); ++column) {
    text += static_cast<char>(display.cell(page, row, column).code);
  }
  return text;
}

// Level 1000 reached through the level-clear check: 1003 rocks placed, moved, tested and drawn,
// the status line printing "%1000" (too wide for column 37, so it wraps and scrolls the page),
// and Esc still ending the run at that level, as the farewell says.
TEST(RunGame, LevelOneThousandPlaysDrawsAndEnds) {
  constexpr std::uint8_t rockColour = 5;
  Scenario sc;
  sc.world.random.script({0.5f});
  sc.world.host.onLevelPlaced = [&] {
    if (sc.s.level != 1) return;
    sc.s.level = 999;  // the first level cleared at once: the next frame starts level 1000
    sc.s.rockTable.dimension(1002);
  };
  std::vector<std::string> statusRows;
  sc.world.host.onFrameDone = [&] {
    if (sc.world.host.frames != 3) return;
    for (int row = 22; row <= 25; ++row) {
      statusRows.push_back(textRow(sc.world.display, sc.world.display.visiblePage(), row));
    }
    const auto pixels = sc.world.display.visiblePixels();
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), rockColour), 0) << "no rock drawn";
  };
  sc.world.keyboard.push({0x39, 0x39, 0x39, 0x39, 0x39, 0x39, 0x01});
  sc.run();
  EXPECT_EQ(sc.world.host.frames, 7);
  EXPECT_EQ(sc.s.level, 1000);
  ASSERT_EQ(sc.s.rockTable.upper(), 1003);
  EXPECT_EQ(sc.s.runState, 0);
  EXPECT_GT(sc.s.score, 0);
  // The lives row went up one with the scroll; the level stands at the start of row 23.
  ASSERT_EQ(statusRows.size(), 4u);
  EXPECT_EQ(statusRows[0].substr(0, 5), std::string(" ") + std::string(3, char{livesMarker}) + " ");
  EXPECT_EQ(statusRows[1], "%1000" + std::string(35, ' '));
  EXPECT_EQ(statusRows[2], std::string(40, ' '));
  const std::string farewell = textRow(sc.world.display, sc.world.display.visiblePage(), 2);
  EXPECT_NE(farewell.find("level 1000 "), std::string::npos) << farewell;
}

}  // namespace
}  // namespace vex
