/*
 * Runs FolderBestRuns against a real folder under the temporary directory, then looks at the files
 * it leaves there. A run comes in through keep, which checks the claimed score and level against a
 * replay of the demo before the demo and the index are written. The list and demoPath calls start
 * from the index, and when it is missing or unusable they rebuild it from the demos. The fixture's
 * tests share its folder, its ticking clock and a reporter that gathers the warnings.
 */
#include "best/store/kept_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "best/store/best_index.h"
#include "frontend/whole_file.h"

namespace vex {
namespace {

namespace fs = std::filesystem;

// Gathers what the store says, one entry a line, so a test can check both the words and that
// nothing more was said. Each line is copied into a string, as a string_view does not own its
// text.
class ListReporter : public Reporter {
 public:
  void say(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// A demo of a quiet run: thrust held, ending after its frames with no score.
Demo quietRun(int frames) {
  // With every score at 0, the frame count decides how quiet runs rank: fewer frames come first.
  return parseDemo("vexshard-demo 1\nclock 1\n1 48\nend " + std::to_string(frames) + "\n", "q");
}

Demo shortRun() {
  return readDemoFile(std::string(VEX_TEST_DATA_DIR) + "/demos/short.demo");  // 100, level 1
}

// Gives each test an empty folder of its own, with a store and a reporter. The path holds the
// process number and the test's name, so tests running at the same time do not share a folder.
class KeptRuns : public testing::Test {
 protected:
  // Clears what an earlier run with the same path may have left. The members are built before this
  // body runs, so best already exists when its folder is emptied and created.
  KeptRuns() {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  // Removes the parent, which was made for this test alone; folder is the directory named best
  // inside it.
  ~KeptRuns() override { fs::remove_all(folder.parent_path()); }

  std::vector<std::string> demoNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".demo") names.push_back(entry.path().filename().string());
    }
    // A directory is read in no set order, so the names are sorted before they are compared.
    std::ranges::sort(names);
    return names;
  }
  std::vector<BestRun> index() const {
    // A missing index is read as "?", which is no TOML, so it fails the check below with a parse
    // problem and the test goes on with an empty list.
    const Parsed<std::vector<BestRun>> runs =
        parseIndex(readWholeFile((folder / bestIndexName).string()).value_or("?"));
    EXPECT_TRUE(runs) << runs.problem();
    return runs.value_or(std::vector<BestRun>{});
  }
  std::string listed() {
    std::ostringstream out;
    best.list(out, reporter);
    return out.str();
  }

  // Must stay above best, which is built from it: members are initialized in the order of their
  // declaration.
  const fs::path folder = fs::temp_directory_path() /
                          ("vexshard-best-" + std::to_string(getpid()) + "-" +
                           testing::UnitTest::GetInstance()->current_test_info()->name()) /
                          "best";
  std::time_t clock = 1798848000;  // each run kept a second after the last
  FolderBestRuns best{folder, [this] { return clock++; }};
  ListReporter reporter;
};

TEST(BestRunsFolder, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* data;
    const char* home;
    fs::path folder;
  };
  // An unset variable arrives as null and an empty one as "", and both count as absent. With
  // neither variable usable the result is the empty path, which a store takes to mean that nothing
  // can be kept.
  const Case cases[] = {
      {"/data", "/home/me", "/data/vexshard/best"},
      {nullptr, "/home/me", "/home/me/.local/share/vexshard/best"},
      {"relative", "/home/me", "/home/me/.local/share/vexshard/best"},  // XDG ignores it
      {"", "/home/me", "/home/me/.local/share/vexshard/best"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    const auto environment = [&](const char* name) {
      return std::string_view(name) == "XDG_DATA_HOME" ? c.data : c.home;
    };
    EXPECT_EQ(bestRunsFolder(environment), c.folder);
  }
}

TEST(BestRunsListing, ShowsRankScoreLevelFramesPlayingTimeAndDate) {
  struct Case {
    int rank;
    BestRun run;
    std::string line;
  };
  // Playing time counts 60 frames a second and drops the rest: 21579 frames are 359.65 seconds,
  // shown as 5:59. Hours appear once they are reached, as 216000 frames are 3600 seconds, shown as
  // 1:00:00.
  const Case cases[] = {
      {1, {127100, 46, 21579, "2027-01-02T05:12:33", "a.demo"},
       " 1. score  127100  level  46    21579 frames (5:59)  2027-01-02 05:12:33"},
      {10, {0, 1, 0, "2026-12-31T23:59:59", "b.demo"},
       "10. score       0  level   1        0 frames (0:00)  2026-12-31 23:59:59"},
      {2, {5, 1, 216000, "2027-01-02T05:12:33", "c.demo"},
       " 2. score       5  level   1   216000 frames (1:00:00)  2027-01-02 05:12:33"},
  };
  for (const Case& c : cases) EXPECT_EQ(listingLine(c.rank, c.run), c.line);
}

TEST_F(KeptRuns, AProvedRunEntersWithItsDemoAndTheIndex) {
  // The call passes a score and a level but no frame count; the 80 frames checked below come from
  // the demo.
  EXPECT_EQ(best.keep(shortRun(), 100, 1, reporter), "A best run: #1 of 1");
  EXPECT_EQ(best.keep(quietRun(30), 0, 1, reporter), "A best run: #2 of 2");
  EXPECT_EQ(reporter.lines, std::vector<std::string>{});
  const std::vector<BestRun> runs = index();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].score, 100);
  EXPECT_EQ(runs[0].frames, 80);
  // Names sort by the time of keeping. The run that ranks first was also kept first, so both
  // orders agree here.
  EXPECT_EQ(demoNames(), (std::vector<std::string>{runs[0].demoFile, runs[1].demoFile}));
  EXPECT_EQ(parseDemo(readWholeFile((folder / runs[0].demoFile).string()).value(), "kept"),
            shortRun());
}

TEST_F(KeptRuns, ARunItsDemoDoesNotProveIsNotKept) {
  EXPECT_EQ(best.keep(shortRun(), 200, 1, reporter), "");
  // The score is right this time and the level is wrong; either one is enough to refuse the run.
  EXPECT_EQ(best.keep(shortRun(), 100, 2, reporter), "");
  ASSERT_EQ(reporter.lines.size(), 2u);
  EXPECT_EQ(reporter.lines[0],
            "this game is not kept among the best runs: its demo does not replay to its score "
            "(it reaches 100)");
  EXPECT_TRUE(demoNames().empty());
}

TEST_F(KeptRuns, KeepsTheBestTenAndRemovesTheDemoOfARunThatFallsOut) {
  // Fills the list with runs of 100 to 109 frames, the 109 last. Later the run of 50 frames pushes
  // out the 109, and the short run with its score of 100 pushes out the 108, which leaves the 50
  // in second place.
  for (int frames = 100; frames < 110; ++frames) best.keep(quietRun(frames), 0, 1, reporter);
  const std::string slowest = index().back().demoFile;
  EXPECT_EQ(best.keep(quietRun(200), 0, 1, reporter), "");  // ties, in more frames
  EXPECT_EQ(best.keep(quietRun(50), 0, 1, reporter), "A best run: #1 of 10");
  EXPECT_EQ(best.keep(shortRun(), 100, 1, reporter), "A best run: #1 of 10");
  EXPECT_EQ(demoNames().size(), 10u);
  EXPECT_FALSE(fs::exists(folder / slowest));
  EXPECT_EQ(index()[0].score, 100);
  EXPECT_EQ(index()[1].frames, 50);
  EXPECT_EQ(reporter.lines, std::vector<std::string>{});
}

TEST_F(KeptRuns, AMissingOrUnreadableIndexIsRebuiltFromTheDemos) {
  best.keep(quietRun(40), 0, 1, reporter);
  best.keep(shortRun(), 100, 1, reporter);
  const std::vector<BestRun> kept = index();
  struct Case {
    const char* why;
    std::string index;  // empty: removed
    std::string warning;
  };
  // Each case harms the index alone and leaves both demos in place, so a rebuild has the same two
  // runs to find. The index naming gone.demo is well formed; it is refused because the file it
  // names is not there.
  const Case cases[] = {
      {"removed", "", "best-runs.toml: missing; rebuilt from the demos beside it"},
      {"not TOML", "[[run]\n", "best-runs.toml: line 1: "},
      {"a field gone", "[[run]]\nrank = 1\n", "best-runs.toml: line 1: score: expected"},
      {"a demo gone", formatIndex({{5, 1, 9, "2027-01-02T05:12:33", "gone.demo"}}),
       "best-runs.toml: its run #1 has no demo gone.demo; rebuilt from the demos beside it"},
      {"a folder", "folder", "best-runs.toml: "},
      {"a FIFO", "fifo", "best-runs.toml: "},  // never waited on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The case before may have left a folder or a FIFO under this name. For the first case, whose
    // text is empty, this removal is itself the damage.
    fs::remove_all(folder / bestIndexName);
    if (c.index == "folder") {
      fs::create_directory(folder / bestIndexName);
    } else if (c.index == "fifo") {
      ASSERT_EQ(mkfifo((folder / bestIndexName).c_str(), 0600), 0);
    } else if (!c.index.empty()) {
      std::ofstream(folder / bestIndexName) << c.index;
    }
    reporter.lines.clear();
    std::ostringstream listing;
    best.list(listing, reporter);
    ASSERT_FALSE(reporter.lines.empty());
    EXPECT_NE(reporter.lines[0].find(c.warning), std::string::npos) << reporter.lines[0];
    if (c.index == "folder" || c.index == "fifo") {
      // Nothing can be written in its place: the runs cannot be read, and it stays.
      EXPECT_EQ(reporter.lines.size(), 2u);
      EXPECT_EQ(listing.str(), "");
      continue;
    }
    EXPECT_EQ(reporter.lines.size(), 1u);
    // The rebuilt runs must list exactly as they did when first kept, dates included.
    EXPECT_EQ(listing.str(), listingLine(1, kept[0]) + "\n" + listingLine(2, kept[1]) + "\n");
    // Read from the disk again: the rebuilt index was written back, not just used for this
    // listing.
    EXPECT_EQ(index().size(), 2u);
  }
}

TEST_F(KeptRuns, ARebuildLeavesOutBadDemosAndKeepsOnlyTheBestTen) {
  // Twelve demos for ten places. The runs of 110 and 111 frames fall out of the rebuilt list and
  // their files are deleted, while the demo that cannot be read stays where it is.
  for (int frames = 100; frames < 112; ++frames) {
    std::ofstream(folder / ("q" + std::to_string(frames) + ".demo"))
        << formatDemo(quietRun(frames));
  }
  std::ofstream(folder / "bad.demo") << "vexshard-demo 1\nclock x\n";
  std::ofstream(folder / "notes.txt") << "not a demo, not looked at\n";
  // Asking for a path is enough to set off the rebuild, as there is no index yet.
  const Parsed<std::string> first = best.demoPath(1, reporter);
  ASSERT_TRUE(first) << first.problem();
  EXPECT_EQ(*first, (folder / "q100.demo").string());
  // One line for the missing index and one for the bad demo; the two demos that fall out are
  // removed without a word.
  ASSERT_EQ(reporter.lines.size(), 2u);
  EXPECT_NE(reporter.lines[0].find("missing; rebuilt"), std::string::npos);
  EXPECT_NE(reporter.lines[1].find("bad.demo: not a best run: demo:2:"), std::string::npos)
      << reporter.lines[1];
  EXPECT_EQ(index().size(), 10u);
  EXPECT_FALSE(fs::exists(folder / "q110.demo"));
  EXPECT_FALSE(fs::exists(folder / "q111.demo"));
  EXPECT_TRUE(fs::exists(folder / "bad.demo"));
  EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

TEST_F(KeptRuns, ListingLeavesOutARunItsDemoNoLongerProvesNamingIt) {
  best.keep(shortRun(), 100, 1, reporter);
  best.keep(quietRun(30), 0, 1, reporter);
  const std::vector<BestRun> runs = index();
  struct Case {
    const char* why;
    std::string demo;
    std::string problem;
  };
  // The edited demo plays 80 frames at level 1 like the kept run, so the score alone gives it
  // away.
  const Case cases[] = {
      {"edited", formatDemo(quietRun(80)),
       "its demo replays to a score of 0 at level 1 in 80 frames, not 100 at level 1 in 80"},
      {"broken", "vexshard-demo 1\nclock\n", "demo:2:"},
      {"emptied", "", "demo:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const fs::path first = folder / runs[0].demoFile;
    // Opening the file this way empties it first, so each case replaces the one before. The stream
    // is a temporary, closed at the end of the statement, so the listing reads the finished file.
    std::ofstream(first) << c.demo;
    reporter.lines.clear();
    // The second run keeps its rank of 2 although the first is left out.
    EXPECT_EQ(listed(), listingLine(2, runs[1]) + "\n");
    ASSERT_EQ(reporter.lines.size(), 1u);
    EXPECT_NE(reporter.lines[0].find("best run #1 (" + first.string() + ") left out: "),
              std::string::npos)
        << reporter.lines[0];
    EXPECT_NE(reporter.lines[0].find(c.problem), std::string::npos) << reporter.lines[0];
  }
}

TEST_F(KeptRuns, ARankThatIsNotKeptIsRefused) {
  best.keep(shortRun(), 100, 1, reporter);
  EXPECT_TRUE(best.demoPath(1, reporter));
  // Just below the first rank, just past the one run kept, and past the limit of ten.
  for (int rank : {0, 2, 11}) {
    const Parsed<std::string> path = best.demoPath(rank, reporter);
    ASSERT_FALSE(path);
    EXPECT_EQ(path.problem(), "no best run #" + std::to_string(rank) + ": 1 kept in " +
                                  folder.string());
  }
}

TEST_F(KeptRuns, NothingKeptYetListsNothingAndWritesNothing) {
  // Removes the folder the fixture made, to show that listing and looking up do not create it.
  fs::remove_all(folder);
  EXPECT_EQ(listed(), "");
  EXPECT_EQ(reporter.lines, std::vector<std::string>{"no best runs kept yet in " + folder.string()});
  EXPECT_FALSE(best.demoPath(1, reporter));
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(KeptRuns, RunsEndingAtOnceAllEnter) {
  std::vector<std::thread> games;
  std::vector<std::string> notices(4);
  // Both vectors have their full size before a thread starts, and each thread writes only to its
  // own element, so they need no lock. They are read after the joins.
  std::vector<ListReporter> reporters(4);
  for (std::size_t i = 0; i < notices.size(); ++i) {
    games.emplace_back([&, i] {
      // Each thread has its own store, so the games meet only in the folder. Their clocks all give
      // the same second, so the time alone cannot tell the demo names apart.
      FolderBestRuns own(folder, [i] { return std::time_t{1798848000}; });
      notices[i] = own.keep(quietRun(20 + static_cast<int>(i)), 0, 1, reporters[i]);
    });
  }
  for (std::thread& game : games) game.join();
  // The rank in a notice depends on which game enters first, so only its beginning is compared.
  for (const std::string& notice : notices) EXPECT_EQ(notice.rfind("A best run: #", 0), 0u);
  EXPECT_EQ(index().size(), 4u);
  EXPECT_EQ(demoNames().size(), 4u);  // one second, four names
}

TEST(KeptRunsNowhere, WithNoFolderNothingIsKeptAndEachWaySaysWhy) {
  FolderBestRuns best{fs::path()};
  ListReporter reporter;
  EXPECT_EQ(best.keep(shortRun(), 100, 1, reporter), "");
  std::ostringstream out;
  best.list(out, reporter);
  const Parsed<std::string> path = best.demoPath(1, reporter);
  // Keeping and listing speak through the reporter; demoPath gives its reason in its result, so
  // there are two lines here and not three.
  EXPECT_EQ(reporter.lines,
            (std::vector<std::string>{
                "this game is not kept among the best runs: neither XDG_DATA_HOME nor HOME is set",
                "no best runs: neither XDG_DATA_HOME nor HOME is set"}));
  EXPECT_EQ(path.problem(), "no best runs: neither XDG_DATA_HOME nor HOME is set");
}

}  // namespace
}  // namespace vex
