// The frame's macro strings, the status line's cells and what covers what on the screen.
#include "present/frame_render.h"

#include <gtest/gtest.h>

#include <string>

#include "present/status_line.h"
#include "support/fakes.h"

namespace vex {
namespace {

using testing::FakeWorld;

GameState shipAt(float x, float y, float heading) {
  GameState s;
  s.shipX = x;
  s.shipY = y;
  s.shipHeading = heading;
  return s;
}

struct ShipCase {
  float x, y, heading;
  const char* expected;
};

TEST(PositionStrings, ShipAsTheGameWritesIt) {
  const ShipCase cases[] = {
      {160, 100, 270, "B M 160, 100TA 270"},
      {160, 100, 360, "B M 160, 100TA 360"},
      {160, 100, 0, "B M 160, 100TA 0"},
      {160, 100, 354.375f, "B M 160, 100TA 354"},
      {160.9f, -2.5f, 270, "B M 160,-3TA 270"},  // absolute: only a sign on x makes it relative
      {320.4f, 200.6f, 5.625f, "B M 320, 200TA 5"},
      // Left of the field: placed absolutely, then an exact step left, not a relative move.
      {-2.5f, 50, 90, "S4TA0B M 0, 50B M-3,+0TA 90"},
      // Far off the page, however far: a place as far off as any shape can be drawn from.
      {1.0e6f, 100, 0, "B M 1320, 100TA 0"},
      {40000, -3.0e38f, 0, "B M 1320,-1000TA 0"},
      {-1.0e9f, 2.0e5f, 0, "S4TA0B M 0, 1320B M-1000,+0TA 0"},
      {1320.5f, -1000.5f, 0, "B M 1320,-1000TA 0"},
      {1319.5f, -999.5f, 0, "B M 1319,-1000TA 0"},
  };
  for (const ShipCase& c : cases) {
    EXPECT_EQ(shipPositionString(shipAt(c.x, c.y, c.heading)), c.expected)
        << "ship at " << c.x << ", " << c.y << " heading " << c.heading;
  }
}

TEST(PositionStrings, RocksAndShots) {
  RockRecord rock;
  rock.x = 100.7f;
  rock.y = 45.2f;
  rock.angle = 33;
  rock.size = 20;
  EXPECT_EQ(rockPositionString(rock), "B M 100, 45TA 33");
  EXPECT_EQ(rockShapeString(rock), "S 20 C5 BM-4,0 M+4,+3 M+4,-3 M-2,-3 M-4,0 M-2,+3");
  rock.x = 320;
  rock.angle = 360;
  rock.size = 10;
  EXPECT_EQ(rockPositionString(rock), "B M 320, 45TA 360");
  EXPECT_EQ(rockShapeString(rock).substr(0, 5), "S 10 ");

  ShotRecord shot;
  EXPECT_EQ(shotPositionString(shot), "B M 0, 0");
  shot.x = 160;
  shot.y = 93.5f;
  EXPECT_EQ(shotPositionString(shot), "B M 160, 93");
}

// The status line on a cleared play screen, before the page copy.
class StatusLine : public ::testing::Test {
 protected:
  void SetUp() override { world.display.setScreenMode(7, 0, 0, 1); }
  std::string row(int r, int from, int to) {
    std::string text;
    for (int c = from; c <= to; ++c) text += static_cast<char>(world.display.cell(0, r, c).code);
    return text;
  }
  FakeWorld world;
};

TEST_F(StatusLine, ScoreWithItsMark) {
  struct Case {
    std::int32_t score;
    std::string expected;  // columns 2 to 8
  } const cases[] = {
      {0,
       "\x15"
       "0     "},
      {12300,
       "\x15"
       "12300 "},
      {32800,
       "\x15"
       "32800 "},  // past 16 bits, still positive
  };
  for (const Case& c : cases) {
    world.display.clearScreen();
    world.state().score = c.score;
    writeStatusLine(world.state(), world.display);
    EXPECT_EQ(row(2, 2, 8), c.expected) << "score " << c.score;
  }
}

TEST_F(StatusLine, OneMarkerPerLifeUpToNine) {
  struct Case {
    std::int16_t lives;
    int markers;
  } const cases[] = {{0, 0}, {-1, 0}, {3, 3}, {9, 9}, {12, 9}};
  for (const Case& c : cases) {
    world.display.clearScreen();
    world.state().lives = c.lives;
    writeStatusLine(world.state(), world.display);
    for (int column = 1; column <= 12; ++column) {
      const bool marked = column >= 2 && column < 2 + c.markers;
      EXPECT_EQ(world.display.cell(0, 23, column).code, marked ? livesMarker : ' ')
          << "lives " << c.lives << " column " << column;
    }
  }
}

TEST_F(StatusLine, LevelInTwoColumnsThenOverflowForm) {
  struct Case {
    std::int16_t level;
    std::string expected;  // columns 37 to 40
  } const cases[] = {{1, " 1  "}, {7, " 7  "}, {10, "10  "}, {99, "99  "}, {100, "%100"}};
  for (const Case& c : cases) {
    world.display.clearScreen();
    world.state().level = c.level;
    writeStatusLine(world.state(), world.display);
    EXPECT_EQ(row(23, 37, 40), c.expected) << "level " << c.level;
  }
}

class RenderedFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    world.display.setScreenMode(7, 0, 0, 1);
    testing::giveStartValues(world.state());
    testing::placeRocks(world.state(), 1, {});
  }
  std::uint8_t visibleAt(int x, int y) {
    return world.display.visiblePixels()[static_cast<std::size_t>(y * 320 + x)];
  }
  FakeWorld world;
};

TEST_F(RenderedFrame, ShotOverShipOverRock) {
  GameState& s = world.state();
  RockRecord rock = testing::still(160, 100, 30);
  rock.angle = 0;
  s.rockTable[1] = rock;
  s.shotTable[1] = testing::shotAt(160, 96);
  renderFrame(world.state(), world.display);
  EXPECT_EQ(visibleAt(160, 96), 6) << "the shot covers the ship";
  EXPECT_EQ(visibleAt(160, 98), 3) << "the filled ship covers the rock's area";
  EXPECT_EQ(visibleAt(130, 100), 5) << "the rock's left vertex";
  // The drawing page is cleared for the next frame; only the copy reached the screen.
  for (std::uint8_t pixel : world.display.pagePixels(0)) ASSERT_EQ(pixel, 0);
}

TEST_F(RenderedFrame, ShipAtStartPointsUp) {
  renderFrame(world.state(), world.display);
  // Nose 5 pixels above the centre, the base 5 below (the aspect factor squeezes y), filled.
  EXPECT_EQ(visibleAt(160, 95), 3);
  EXPECT_EQ(visibleAt(160, 100), 3);
  EXPECT_EQ(visibleAt(160, 105), 3);
  EXPECT_EQ(visibleAt(160, 94), 0);
  EXPECT_EQ(visibleAt(150, 100), 0);
}

TEST_F(RenderedFrame, ShipLeftOfTheFieldDrawnWhereItIs) {
  GameState& s = world.state();
  RockRecord rock = testing::still(250, 150, 20);  // leaves the pen far from the ship
  s.rockTable[1] = rock;
  s.shipX = -1.5f;
  s.shipY = 100;
  renderFrame(world.state(), world.display);
  // Nose up at x -2: the right end of the base and the right edge show at the left border.
  EXPECT_EQ(visibleAt(1, 105), 3);
  EXPECT_EQ(visibleAt(2, 105), 3);
  int edgePixels = 0;
  for (int y = 95; y <= 105; ++y) edgePixels += visibleAt(0, y) == 3 ? 1 : 0;
  EXPECT_GT(edgePixels, 0);
  for (int y = 90; y < 110; ++y) {
    for (int x = 150; x < 170; ++x) ASSERT_EQ(visibleAt(x, y), 0) << "nothing at the centre";
  }
}

TEST_F(RenderedFrame, ShipFarOutsideTheFieldIsNotOnThePage) {
  GameState& s = world.state();
  s.rockTable[1].active = 0;
  const float places[][2] = {{35000, 100}, {-35000, 100}, {160, 40000}, {160, -1.0e20f},
                             {340, 100},   {-20, 100},    {160, 1000},  {3.0e38f, -3.0e38f}};
  for (const auto& place : places) {
    s.shipX = place[0];
    s.shipY = place[1];
    renderFrame(world.state(), world.display);
    for (std::uint8_t pixel : world.display.visiblePixels().subspan(320 * 16, 320 * 160)) {
      ASSERT_EQ(pixel, 0) << "ship at " << place[0] << ", " << place[1];
    }
  }
}

TEST_F(RenderedFrame, AbsentShipIsNotDrawn) {
  world.state().shipPresent = 0;
  renderFrame(world.state(), world.display);
  for (int y = 90; y < 110; ++y) {
    for (int x = 150; x < 170; ++x) ASSERT_EQ(visibleAt(x, y), 0) << x << "," << y;
  }
}

}  // namespace
}  // namespace vex
