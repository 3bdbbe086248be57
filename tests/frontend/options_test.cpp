/*
 * Feeds argument lists to parseCommandLine and checks the ParsedCommandLine it returns. Three
 * outcomes are told apart: options for a run; no options with exit code 0 and text in output, for
 * help and version; and no options with exit code 2 and one line in error. The accepted lines come
 * first, then the help text, then a long table of refused lines. Parsing also reads the demo named
 * by --replay, so some cases depend on the files under VEX_TEST_DATA_DIR.
 */
#include "frontend/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vex {
namespace {

ParsedCommandLine parse(std::vector<std::string> args) {
  // parseCommandLine gets the program's name as its first entry, as main would, so parse({})
  // passes one entry rather than none.
  args.insert(args.begin(), "vexshard");
  // These pointers lead into the strings of args, so args must be complete before the loop and
  // unchanged until the call returns. Adding the name later could move the strings and leave the
  // pointers dangling.
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Used for failure messages only. It puts a space before each argument and adds no quotes, so
// {"--fps", "0"} becomes " --fps 0" with a leading space.
std::string joined(const std::vector<std::string>& args) {
  std::string out;
  for (const std::string& arg : args) out += " " + arg;
  return out;
}

TEST(Options, NoArgumentPlaysInAWindowAt60Fps) {
  const ParsedCommandLine parsed = parse({});
  // ASSERT rather than EXPECT, here and in the tests below: the lines after it dereference
  // options, which is undefined when it is empty.
  ASSERT_TRUE(parsed.options);
  EXPECT_FALSE(parsed.options->headless);
  EXPECT_EQ(parsed.options->fps, 60);
  EXPECT_EQ(parsed.options->filter, ScaleFilter::sharp);
  // An option that was not given stays an empty optional, so it cannot be confused with a number
  // the user chose.
  EXPECT_FALSE(parsed.options->frameLimit);
  EXPECT_FALSE(parsed.options->scale);
}

TEST(Options, ReadsEveryOption) {
  const ParsedCommandLine parsed = parse(
      {"--headless",  "--clock",     "43200.25",       "--frames",     "30",       "--fps",
       "0",           "--trace",     "t.jsonl",        "--screenshot", "12:a.png", "--screenshot",
       "title:b.png", "--text-dump", "farewell:c.txt", "--audio-out",  "d.wav",    "--record",
       "e.demo",      "--mute",      "--timing",       "f.jsonl"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const Options& o = *parsed.options;
  EXPECT_TRUE(o.headless);
  // Exact comparison works because 43200.25 has an exact binary form; a value such as 0.1 would
  // depend on rounding.
  EXPECT_EQ(o.clock, 43200.25);
  EXPECT_EQ(o.frameLimit, 30);
  // Zero is a valid rate and must not fall back to the default of 60.
  EXPECT_EQ(o.fps, 0);
  EXPECT_EQ(o.tracePath, "t.jsonl");
  // Repeated options add up in the order given. Only the frame form carries a number, so title and
  // farewell hold 0.
  const std::vector<CaptureRequest> shots{{CaptureRequest::When::frame, 12, "a.png"},
                                          {CaptureRequest::When::title, 0, "b.png"}};
  EXPECT_EQ(o.screenshots, shots);
  EXPECT_EQ(o.textDumps,
            (std::vector<CaptureRequest>{{CaptureRequest::When::farewell, 0, "c.txt"}}));
  EXPECT_EQ(o.audioOutPath, "d.wav");
  EXPECT_EQ(o.recordPath, "e.demo");
  EXPECT_TRUE(o.mute);
  EXPECT_EQ(o.timingPath, "f.jsonl");
}

TEST(Options, ReadsEveryWindowOption) {
  const ParsedCommandLine parsed =
      parse({"--scale", "3", "--fullscreen", "--filter", "nearest", "--trace", "-"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const Options& o = *parsed.options;
  EXPECT_EQ(o.scale, 3);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.filter, ScaleFilter::nearest);
  EXPECT_EQ(o.tracePath, "-");
}

// A lone dash is accepted here and for --trace, while the table of refused lines has --record
// turning it down.
TEST(Options, TheTimingRecordMayGoToStandardOutput) {
  const ParsedCommandLine parsed = parse({"--timing", "-"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->timingPath, "-");
}

TEST(Options, AFileNameMayHoldColons) {
  // Only the first colon separates WHEN from FILE: "3:shots/a:b.png" splits into "3" and
  // "shots/a:b.png".
  const ParsedCommandLine parsed = parse({"--headless", "--screenshot", "3:shots/a:b.png"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->screenshots.at(0).path, "shots/a:b.png");
}

TEST(Options, ReadsFrameRangesAndVideoOptions) {
  // The ending .WebM is accepted in mixed case and the path is kept as typed. The range 7-7, with
  // equal ends, is valid as well.
  const ParsedCommandLine parsed =
      parse({"--headless", "--screenshot", "1-80:shots/f%05d.png", "--text-dump", "7-7:t%d.txt",
             "--screenshot-scale", "3", "--video-out", "clip.WebM", "--video-size", "1920x1080"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const Options& o = *parsed.options;
  // A range keeps its first frame in the usual place and adds the last as a fourth value; the
  // pattern stays unfilled until pathFor is given a frame.
  const CaptureRequest shots{CaptureRequest::When::frame, 1, "shots/f%05d.png", 80};
  EXPECT_EQ(o.screenshots, std::vector<CaptureRequest>{shots});
  EXPECT_EQ(shots.pathFor(42), "shots/f00042.png");
  EXPECT_EQ(o.textDumps.at(0).pathFor(7), "t7.txt");
  EXPECT_EQ(o.screenshotScale, 3);
  EXPECT_EQ(o.videoOutPath, "clip.WebM");
  EXPECT_EQ(o.videoWidth, 1920);
  EXPECT_EQ(o.videoHeight, 1080);
  // Taking the smaller number keeps this true on a machine whose default is already below 4.
  EXPECT_EQ(o.videoPlan.workers, std::min(defaultVideoWorkers(), 4));  // VP9 at 1080p: 4 fit
}

TEST(Options, VideoThreadsSetsTheWorkers) {
  const ParsedCommandLine parsed =
      parse({"--headless", "--video-out", "clip.mp4", "--video-threads", "3"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  // A count given on the command line replaces the default, so the expected 3 does not depend on
  // the machine.
  EXPECT_EQ(parsed.options->videoPlan.workers, 3);
  EXPECT_TRUE(parsed.options->videoPlan.reorder);
}

// Ranges of one pattern may share it while their frames never meet, and frames past --frames
// are never written.
TEST(Options, RangesWhoseNamesNeverMeetShareAPattern) {
  // The first two lines have frames that never meet: 1-5 against 10-20, and 1-5 against the single
  // name r6. In the third the ranges do overlap at 6 to 9, but --frames 5 cuts the screenshots to
  // 1-5 and leaves the text dump nothing to write, so no name is used twice.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--screenshot", "1-5:r%d", "--screenshot", "10-20:r%d"},
           {"--screenshot", "1-5:r%d", "--screenshot", "6:r6"},
           {"--frames", "5", "--screenshot", "1-9:r%d", "--text-dump", "6-9:r%d"},
       }) {
    const ParsedCommandLine parsed = parse(args);
    EXPECT_TRUE(parsed.options) << joined(args) << ": " << parsed.error;
  }
}

TEST(Options, VideoDefaultsTo960x720) {
  const ParsedCommandLine parsed = parse({"--headless", "--video-out", "clip.mp4"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->videoWidth, 960);
  EXPECT_EQ(parsed.options->videoHeight, 720);
  // The video size has a default, but the screenshot scale stays empty until it is asked for.
  EXPECT_FALSE(parsed.options->screenshotScale);
}

TEST(Options, BestRunsAreListedOrWatchedByRank) {
  const ParsedCommandLine listed = parse({"--best", "--config", "c.toml"});
  ASSERT_TRUE(listed.options) << listed.error;
  EXPECT_TRUE(listed.options->listBest);
  // The rank is stored on its own and no demo is loaded, unlike --replay with a file name, which
  // fills replay during parsing.
  const ParsedCommandLine watched = parse({"--replay", "best:3", "--pause"});
  ASSERT_TRUE(watched.options) << watched.error;
  EXPECT_EQ(watched.options->bestReplay, 3);
  EXPECT_FALSE(watched.options->replay);  // the program finds the kept run's demo
  EXPECT_FALSE(parse({}).options->listBest);
}

TEST(Options, ReplayReadsTheDemoAtOnce) {
  const std::string path = VEX_TEST_DATA_DIR "/demos/short.demo";
  const ParsedCommandLine parsed = parse({"--headless", "--replay", path});
  ASSERT_TRUE(parsed.options) << parsed.error;
  // A second guard for a second optional: options can be present while replay inside it is empty.
  ASSERT_TRUE(parsed.options->replay);
  EXPECT_FALSE(parsed.options->replay->frames.empty());
}

// Empty options do not mean an error here. A caller has to look at exitCode and output to tell
// help from a refused line.
TEST(Options, HelpAndVersionEndAtOnceWithZero) {
  const ParsedCommandLine help = parse({"--help"});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--replay"), std::string::npos);
  for (const char* flag : {"--version", "-V"}) {
    const ParsedCommandLine version = parse({flag});
    EXPECT_EQ(version.exitCode, 0) << flag;
    EXPECT_EQ(version.output, std::string("vexshard ") + programVersion + "\n") << flag;
  }
}

TEST(Options, HelpShowsPlaceholdersWithoutTheParsersTags) {
  const std::string help = parse({"-h"}).output;
  // The space that ends each string matters: with a type tag left on, as in "--fps N:INT", the
  // search would fail.
  for (const char* shown : {"--fps N ", "--frames N ", "--scale N ", "--filter sharp|nearest ",
                            "--screenshot WHEN:FILE ", "--clock SECONDS "}) {
    EXPECT_NE(help.find(shown), std::string::npos) << shown;
  }
  // The search minds upper and lower case, so " TEXT" does not match the "--text-dump" that the
  // help also lists.
  for (const char* tag :
       {"NONNEGATIVE", ":INT", " INT", " TEXT", "FLOAT", "REQUIRED", "{", "[0 - ", "=60"}) {
    EXPECT_EQ(help.find(tag), std::string::npos) << tag << " in\n" << help;
  }
}

TEST(Options, HelpListsTheKeysTheSettingsFileAndTheExitStatuses) {
  const std::string help = parse({"--help"}).output;
  // Each item only has to appear somewhere in the help. When a key, a settings path or an exit
  // status changes there, its entry here has to change too.
  for (const char* item :
       {"Left, Right arrows", "Up arrow", "Space", "Esc", "Alt+Enter, F11", "F12", "Ctrl+F8",
        "Pause, P", "Minus, Equals", "$XDG_CONFIG_HOME/vexshard/vexshard.toml",
        "~/.config/vexshard/vexshard.toml", "Illegal function call", "130, 143, 129"}) {
    EXPECT_NE(help.find(item), std::string::npos) << item;
  }
}

struct BadCase {
  std::vector<std::string> args;
  // Matching a part lets a row check just the wording that matters to it. Long values are cut in
  // messages: the 30 digits given to --screenshot appear as their first 21 followed by three dots.
  const char* inMessage;  // a part of the one error line
};

// Several rows fix which complaint wins. A value is checked before the options it depends on, so
// "8x6" is called a bad size while "640x480" is told that it needs --video-out. --write-config
// with --clock is refused for --write-config, not for the lack of --headless. The test creates no
// f3.demo, so the overwriting screenshot must be reported ahead of a failure to read that demo.
TEST(Options, BadCommandLinesEndWithTwoAndOneLine) {
  // Paths are compared by where they lead, not by spelling: "./same.out" equals "same.out", and
  // frame 3 of "p/../r%02d" equals "r03". Ranges clash on a single shared name, as 1-5 and 5-9 do
  // on r5. For --clock, "nan" needs its own row because it compares false with both bounds, so a
  // test for "too small or too large" alone would let it pass.
  const BadCase cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"extra"}, "unexpected argument \"extra\""},
      {{"--fps"}, "--fps needs a value"},
      {{"--fps", "abc"}, "--fps: expected a whole number from 0 to 1000, not \"abc\""},
      {{"--fps", "-1"}, "--fps: expected a whole number from 0 to 1000, not \"-1\""},
      {{"--fps", "1001"}, "--fps: expected a whole number from 0 to 1000, not \"1001\""},
      {{"--fps", "2.5"}, "--fps: expected a whole number from 0 to 1000"},
      {{"--frames", "-3"}, "--frames: expected a whole number from 0 to 2147483647"},
      {{"--frames", "ten"}, "not \"ten\""},
      {{"--frames", "99999999999999999999999999999999"},
       "--frames: expected a whole number from 0 to 2147483647, not \"999999999999999999999...\""},
      {{"--scale", "0"}, "--scale: expected a whole number from 1 to 16, not \"0\""},
      {{"--scale", "17"}, "--scale: expected a whole number from 1 to 16"},
      {{"--filter", "blur"}, "--filter: expected sharp or nearest, not \"blur\""},
      {{"--clock", "5"}, "--clock needs --headless"},
      {{"--headless", "--clock", "86400"}, "--clock: expected seconds from 0 to below 86400"},
      {{"--headless", "--clock", "-0.5"}, "--clock: expected seconds from 0 to below 86400"},
      {{"--headless", "--clock", "nan"}, "--clock: expected seconds from 0 to below 86400"},
      {{"--headless", "--clock", "noon"}, "not \"noon\""},
      {{"--screenshot", "a.png"}, "--screenshot: \"a.png\" is not WHEN:FILE"},
      {{"--screenshot", "5:"}, "--screenshot: \"5:\" is not WHEN:FILE"},
      {{"--screenshot", "0:a.png"}, "\"0\" is not a frame number from 1, title or farewell"},
      {{"--screenshot", "start:a.png"}, "\"start\" is not a frame number"},
      {{"--screenshot", "123456789012345678901234567890:a.png"},
       "\"123456789012345678901...\" is not a frame number"},
      {{"--text-dump", "-2:a.txt"}, "--text-dump: \"-2\" is not a frame number"},
      {{"--screenshot", "5-3:f%d.png"}, "\"5-3\" is not a frame number"},
      {{"--screenshot", "0-3:f%d.png"}, "\"0-3\" is not a frame number"},
      {{"--screenshot", "1-3:f.png"}, "\"f.png\" needs exactly one %d"},
      {{"--screenshot", "1-3:f%d-%d.png"}, "needs exactly one %d"},
      {{"--text-dump", "1-3:f%s.txt"}, "only %d, %0Nd (N up to 9) and %% may follow a %"},
      {{"--screenshot-scale", "0"}, "--screenshot-scale"},
      {{"--screenshot-scale", "17"}, "--screenshot-scale"},
      {{"--video-out", "clip.avi"}, "--video-out: \"clip.avi\" must end in .mp4 or .webm"},
      {{"--video-out", "clip"}, "must end in .mp4 or .webm"},
      {{"--video-size", "961x720"}, "--video-size: \"961x720\" is not WxH with even sizes"},
      {{"--video-size", "960"}, "is not WxH"},
      {{"--video-size", "8x6"}, "is not WxH"},
      {{"--video-size", "9000x720"}, "is not WxH"},
      {{"--video-out", "big.webm", "--video-size", "7680x4320"},
       "--video-size: 7680x4320: a .webm this size needs about"},
      {{"--video-threads", "0"}, "--video-threads"},
      {{"--video-threads", "65"}, "--video-threads"},
      {{"--replay", "/nonexistent/x.demo"}, "/nonexistent/x.demo: cannot be read"},
      {{"--replay", VEX_TEST_DATA_DIR "/demos/malformed.demo"}, "malformed.demo:3:"},
      {{"--replay", VEX_TEST_DATA_DIR "/demos"}, "demos: is a folder, not a demo"},
      {{"--frames", "3000000000"}, "--frames"},
      // Options that would be ignored.
      {{"--headless", "--clock", "5", "--replay", VEX_TEST_DATA_DIR "/demos/short.demo"},
       "--clock cannot be used with --replay"},
      {{"--headless", "--scale", "2"}, "--scale needs a window, not --headless"},
      {{"--headless", "--fullscreen"}, "--fullscreen needs a window"},
      {{"--headless", "--filter", "nearest"}, "--filter needs a window"},
      {{"--headless", "--volume", "50"}, "--volume needs a window"},
      {{"--video-size", "640x480"}, "--video-size needs --video-out"},
      {{"--headless", "--video-size", "640x480"}, "--video-size needs --video-out"},
      {{"--write-config", "--record", "r.demo"},
       "--write-config cannot be used with --record: it writes the settings file and ends"},
      {{"--frames", "5", "--write-config", "s.toml"},
       "--write-config cannot be used with --frames: it writes the settings file and ends"},
      {{"--config", "c.toml", "--write-config", "--headless"},
       "--write-config cannot be used with --headless"},
      {{"--write-config", "--clock", "5"}, "--write-config cannot be used with --clock"},
      {{"--write-config", "--mute"}, "--write-config cannot be used with --mute"},
      {{"--write-config", "--replay", VEX_TEST_DATA_DIR "/demos/short.demo"},
       "--write-config cannot be used with --replay"},
      {{"--best", "--record", "r.demo"},
       "--best cannot be used with --record: it lists the best runs and ends"},
      {{"--headless", "--best"}, "--best cannot be used with --headless"},
      {{"--best", "--replay", "best:1"}, "--best cannot be used with --replay"},
      // A kept run by its rank, watched in the window only.
      {{"--replay", "best:0"}, "--replay: \"best:0\" is not best:N with N a rank from 1"},
      {{"--replay", "best:x"}, "(./best:x for a file of that name)"},
      {{"--replay", "best:"}, "is not best:N"},
      {{"--replay", "best:1", "--headless"},
       "--replay: best:N needs the window: headless runs never read the best runs"},
      // Output paths that are probably a missing value, or one file twice.
      {{"--trace", "--mute"}, "--trace: \"--mute\" looks like an option"},
      {{"--screenshot", "5:-x.png"}, "--screenshot: \"-x.png\" looks like an option"},
      {{"--record", "-"}, "--record: \"-\" is no file name here"},
      {{"--timing", "--trace"}, "--timing: \"--trace\" looks like an option"},
      {{"--timing", "same.out", "--trace", "./same.out"},
       "--trace and --timing both write \"same.out\""},
      {{"--trace", "same.out", "--audio-out", "same.out"},
       "--trace and --audio-out both write \"same.out\""},
      {{"--screenshot", "1:a.png", "--screenshot", "farewell:./a.png"},
       "--screenshot and --screenshot both write"},
      {{"--replay", VEX_TEST_DATA_DIR "/demos/short.demo", "--record",
        VEX_TEST_DATA_DIR "/../data/demos/short.demo"},
       "would overwrite the demo being replayed"},
      // A range is checked by the names its pattern makes, with the same rules.
      {{"--replay", "f3.demo", "--screenshot", "1-5:./f%d.demo"},
       "--screenshot \"./f3.demo\" would overwrite the demo being replayed"},
      {{"--trace", "t3.jsonl", "--screenshot", "1-5:t%d.jsonl"},
       "--trace and --screenshot both write \"t3.jsonl\""},
      {{"--screenshot", "3:s3.png", "--screenshot", "1-5:s%d.png"},
       "--screenshot and --screenshot both write \"s3.png\""},
      {{"--screenshot", "1-5:r%d", "--text-dump", "5-9:r%d"},
       "--screenshot and --text-dump both write \"r5\""},
      {{"--text-dump", "1-5:p/../r%02d", "--text-dump", "3:r03"},
       "--text-dump and --text-dump both write \"r03\""},
  };
  // The loop uses EXPECT throughout, so one wrong row does not hide the others, and each message
  // repeats the row's arguments.
  for (const BadCase& c : cases) {
    const ParsedCommandLine parsed = parse(c.args);
    EXPECT_FALSE(parsed.options) << joined(c.args);
    EXPECT_EQ(parsed.exitCode, 2) << joined(c.args);
    // The complaint belongs in error alone; output is for text that was asked for, such as help.
    EXPECT_TRUE(parsed.output.empty()) << joined(c.args);
    // No newline may appear at all, not even at the end.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << joined(c.args);
    // The program's name is the reporter's to add, as for every other line.
    EXPECT_EQ(parsed.error.rfind("vexshard: ", 0), std::string::npos)
        << joined(c.args) << ": " << parsed.error;
    EXPECT_NE(parsed.error.find(c.inMessage), std::string::npos)
        << joined(c.args) << ": " << parsed.error;
  }
}

}  // namespace
}  // namespace vex
