// The title sequence's course and cells, and the farewell screen's text.
#include "present/screens.h"

#include <gtest/gtest.h>

#include <string>

#include "cues/cues.h"
#include "present/title_picture.h"
#include "support/fakes.h"

namespace vex {
namespace {

using testing::FakeWorld;

// Rows and columns count from 1 and both ends are included, while the returned string counts from
// 0: with from at 1, column 80 is index 79.
std::string cellsOf(const Display& display, int page, int row, int from, int to) {
  std::string text;
  for (int c = from; c <= to; ++c) text += static_cast<char>(display.cell(page, row, c).code);
  return text;
}

// Runs the title sequence and keeps the text screen as it stands when the pause ends.
struct TitleRun {
  explicit TitleRun(std::vector<float> draws) {
    world.clock = testing::FakeClock::ticking(43200.25);
    world.random.script(std::move(draws));
    // Must be set before showTitle runs, because the pause hook writes its copy through this
    // pointer.
    peek.run = this;
    showTitle(game);
  }
  struct Peek : testing::CountingHost {
    // Copies the text here because the sequence goes on to the play screen, which replaces mode
    // and contents before the constructor returns.
    void titlePauseEnded() override {
      for (int r = 1; r <= 25; ++r) run->rows[r] = cellsOf(run->world.display, 0, r, 1, 80);
      run->pictureCell = run->world.display.cell(0, 11, 38);  // the top of the E
    }
    TitleRun* run = nullptr;
  };
  FakeWorld world;
  Peek peek;
  // Built from the world and the peek host, so it has to stay declared after them: members are
  // initialised in declaration order.
  Game game{GameState{},
            Platform{world.display, world.sound, world.clock, world.random, world.keyboard, peek}};
  // Has 26 elements so that an index equals the screen row; element 0 stays empty.
  std::string rows[26];
  TextCell pictureCell;
};

TEST(TitleSequence, PreparesPlayAndShowsThePicture) {
  TitleRun title({0.5f, 0.25f, 0.999f, 0.0f});
  const GameState& s = title.game.state;
  FakeWorld& world = title.world;

  ASSERT_EQ(world.random.seeds().size(), 1u);
  EXPECT_EQ(world.random.seeds()[0], 43200.25);
  EXPECT_EQ(world.sound.tones, (std::vector<testing::RecordedTone>{{200, 1}, {250, 1}, {200, 1}}));
  EXPECT_EQ(world.sound.macros,
            (std::vector<std::string>{std::string(cueTitle), std::string(cueNewLevel)}));
  // 2,000 draws for the dots come before the first level's 28.
  EXPECT_EQ(world.random.drawn(), 2000 + 4 * 7);

  EXPECT_EQ(s.level, 1);
  EXPECT_EQ(s.rockTable.upper(), 4);
  EXPECT_EQ(s.shotTable.upper(), 5);
  EXPECT_EQ(s.runState, 1);
  EXPECT_EQ(s.lives, 3);
  EXPECT_EQ(s.shipX, 160);
  EXPECT_EQ(s.shipY, 100);
  EXPECT_EQ(s.shipHeading, 270);
  EXPECT_EQ(s.shipRadius, 4);
  EXPECT_EQ(s.shipPresent, 1);
  EXPECT_EQ(world.display.mode(), 7);
  EXPECT_EQ(world.display.activePage(), 0);
  EXPECT_EQ(world.display.visiblePage(), 1);
  EXPECT_GE(world.clock.monotonicSeconds(), 3.0) << "the title stays three seconds";

  const auto picture = titlePictureRows();
  // The picture's first row is shown again below its fifth, so five stored rows fill screen rows
  // 11 to 16.
  const std::size_t shown[] = {0, 1, 2, 3, 4, 0};
  for (int i = 0; i < 6; ++i) {
    // Index 29 is column 30, so the picture spans columns 30 to 52.
    EXPECT_EQ(title.rows[11 + i].substr(29, 23), picture[shown[i]]) << "screen row " << 11 + i;
  }
  EXPECT_EQ(title.rows[17].substr(29, 14), "         SHARD");
  EXPECT_EQ(title.rows[23].substr(59, 19), "by vexshard.example");
  EXPECT_EQ(title.pictureCell, (TextCell{219, 3, 0}));
}

TEST(TitleSequence, ADotOnTheLastWindowRowScrollsTheEarlierOnes) {
  // Dots alternate between (1, 1) and (24, 80). Each dot in column 80 ends its row, and its
  // line end scrolls the window once (not twice): the column-80 dots climb to fill rows 1 to
  // 23, the (1, 1) dots scroll away, and row 25 never changes.
  TitleRun title({0.0f, 0.0f, 0.99f, 0.999f});
  for (int r = 1; r <= 23; ++r) {
    EXPECT_EQ(title.rows[r][79], '.') << "row " << r;
    // The 1,000th dot falls on (24, 80), and its scroll removes the last (1, 1) dot. An odd number
    // of dots would leave one in row 1.
    EXPECT_EQ(title.rows[r][0], ' ') << "row " << r;
  }
  // Row 24 is blank because the final dot's own line end has already moved it up to row 23.
  EXPECT_EQ(title.rows[24], std::string(80, ' '));
  EXPECT_EQ(title.rows[25], std::string(80, ' '));
}

TEST(TitlePicture, FiveRowsOfBlocksAndBlanks) {
  for (const std::string& row : titlePictureRows()) {
    ASSERT_EQ(row.size(), titlePictureWidth);
    // Code 219 is the full block in the PC character set. Where char is signed it is stored as
    // -37, so the comparison needs the cast.
    for (char c : row) EXPECT_TRUE(c == ' ' || static_cast<unsigned char>(c) == 219);
  }
}

struct FarewellCase {
  std::int16_t level;
  std::int32_t score;
  std::int16_t lives;
  const char* row2;
  std::string_view cue;
};

TEST(Farewell, ReportsLevelAndScore) {
  // Lives left select the quit cue; zero or fewer select the game-over cue. Each expected row ends
  // in a blank after the score, which the comparison includes.
  const FarewellCase cases[] = {
      {3, 1200, 2, "You ended at level 3 with a score of 1200 ", cueQuit},
      {1, 0, 3, "You ended at level 1 with a score of 0 ", cueQuit},  // Esc in the first frame
      {4, 2300, 0, "You ended at level 4 with a score of 2300 ", cueGameOver},
      {2, 900, -1, "You ended at level 2 with a score of 900 ", cueGameOver},
  };
  for (const FarewellCase& c : cases) {
    // A fresh world for each case keeps the recorded cues and the clock from carrying over, so
    // exactly one cue is expected.
    FakeWorld world;
    world.clock = testing::FakeClock::ticking(100);
    world.state().level = c.level;
    world.state().score = c.score;
    world.state().lives = c.lives;
    showFarewell(world.game);
    const std::string row2 = c.row2;
    EXPECT_EQ(world.display.mode(), 2);
    EXPECT_EQ(cellsOf(world.display, 0, 1, 1, 48),
              "Thanks for playing VEXSHARD by vexshard.example!");
    EXPECT_EQ(cellsOf(world.display, 0, 2, 1, static_cast<int>(row2.size())), row2)
        << "level " << c.level << " score " << c.score;
    EXPECT_EQ(world.sound.macros, std::vector<std::string>{std::string(c.cue)});
    EXPECT_GE(world.clock.monotonicSeconds(), 3.0) << "one second, then two";
  }
}

}  // namespace
}  // namespace vex
