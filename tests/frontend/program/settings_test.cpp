/*
 * Pins down how a TOML settings file becomes window, sound, key and gamepad settings, and how it
 * joins the command line. The first tests give text straight to parseSettings, where unknown names
 * come back as warnings and bad values are thrown as SettingsError with file, line and key. The
 * later ones use a temporary folder of their own to check reading, flags winning over the file,
 * the default path and writing the defaults. The exact messages are part of what is tested, so
 * rewording one in the parser means changing its row here.
 */
#include "frontend/program/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/options.h"

namespace vex {
namespace {

// The key and gamepad lists are indexed by the action's number.
std::size_t slot(Action action) { return static_cast<std::size_t>(action); }

TEST(Settings, AGoodFileSetsWhatItNames) {
  // The raw string opens with a line break, so [window] stands on its second line; this test
  // checks no line numbers. The name mute occurs under [sound] and under [keys], and the two must
  // not be mixed up.
  const FileSettings s = parseSettings(R"(
[window]
scale = 3
fullscreen = true
filter = "nearest"
fps = 0
pause-on-focus-loss = true
[sound]
mute = true
volume = 40
[best-runs]
keep = false
[keys]
left = ["A", "Keypad 4"]
mute = ["Ctrl+M"]
[gamepad]
dead-zone = 0.5
fire = ["b", "lefttrigger+"]
)",
                                       "v.toml");
  EXPECT_EQ(s.scale, 3);
  EXPECT_EQ(s.fullscreen, true);
  EXPECT_EQ(s.filter, ScaleFilter::nearest);
  EXPECT_EQ(s.fps, 0);
  EXPECT_EQ(s.pauseOnFocusLoss, true);
  EXPECT_EQ(s.mute, true);
  EXPECT_EQ(s.volume, 40);
  EXPECT_EQ(s.keepBestRuns, false);
  // The numbers are SDL scancodes: 4 is A and 92 is Keypad 4. The three flags are modifiers, all
  // off for a plain key. Below, Ctrl+M becomes scancode 16 with the first flag set.
  EXPECT_EQ(s.bindings.keys[slot(Action::left)],
            (std::vector<KeyInput>{{4, false, false, false}, {92, false, false, false}}));
  EXPECT_EQ(s.bindings.keys[slot(Action::mute)], (std::vector<KeyInput>{{16, true, false, false}}));
  EXPECT_EQ(s.bindings.pad[slot(Action::fire)].size(), 2u);
  EXPECT_DOUBLE_EQ(s.bindings.deadZone, 0.5);
  // What the file leaves out keeps its default.
  EXPECT_EQ(s.bindings.keys[slot(Action::fire)], defaultBindings().keys[slot(Action::fire)]);
  EXPECT_TRUE(s.warnings.empty());
}

// The viewer's keys are heard only in a replay, where the game's keys other than Esc are not;
// keys set apart by their modifiers are told apart.
TEST(Settings, InputsThatNeverActTogetherMayBeShared) {
  // The first file swaps Left and Right. Each is the other action's default, so clashes can be
  // judged only once both lines have been taken in; a check of left alone would refuse it. In the
  // third, Ctrl+Left and Shift+Left differ from the plain Left that turns left by default.
  const char* files[] = {
      "[keys]\nleft = [\"Right\"]\nright = [\"Left\"]\n",
      "[keys]\nstep = [\"Space\"]\nfast-forward = [\"Up\"]\n",
      "[keys]\nfire = [\"Ctrl+Left\", \"Shift+Left\"]\n",
      "[keys]\nend = [\"Q\"]\n[gamepad]\nfire = [\"start\"]\nend = [\"back\"]\n",
  };
  for (const char* text : files) EXPECT_NO_THROW(parseSettings(text, "v.toml")) << text;
}

TEST(Settings, TheWrittenDefaultsReadBackAsTheDefaults) {
  // The written text goes through the same parser as a user's file. With no warnings allowed, a
  // setting written under a name the parser doesn't know fails here.
  const FileSettings s = parseSettings(defaultSettingsText(), "defaults.toml");
  const InputBindings defaults = defaultBindings();
  EXPECT_EQ(s.bindings.keys, defaults.keys);
  EXPECT_EQ(s.bindings.pad, defaults.pad);
  EXPECT_EQ(s.scale, 0);
  EXPECT_EQ(s.fps, 60);
  EXPECT_EQ(s.volume, 100);
  EXPECT_EQ(s.keepBestRuns, true);
  EXPECT_EQ(s.filter, ScaleFilter::sharp);
  EXPECT_TRUE(s.warnings.empty());
}

// The comments name the keys and buttons as the defaults below them spell them.
TEST(Settings, TheWrittenCommentsSpellTheDefaultsNames) {
  const std::string text = defaultSettingsText();
  // The search starts at the [gamepad] heading, so names in the comments of earlier sections don't
  // count.
  const std::string gamepad = text.substr(text.find("[gamepad]"));
  std::string comments;
  for (std::size_t at = 0; at < gamepad.size(); at = gamepad.find('\n', at) + 1) {
    // The added space parts one comment line from the next, so a name at the end of a line still
    // has a space after it for the search below.
    if (gamepad[at] == '#') comments += gamepad.substr(at, gamepad.find('\n', at) - at) + " ";
    // Without this break, a last line with no line end would make find return npos, and npos + 1
    // is 0: the loop would start over forever.
    if (gamepad.find('\n', at) == std::string::npos) break;
  }
  for (const ActionInfo& info : actionTable()) {
    for (const std::string& name : splitDefaultNames(info.defaultPad)) {
      bool spelled = false;
      for (const char before : {' ', '('}) {
        for (const char after : {',', ')', ' '}) {
          // The name must stand as a word of its own. Without the characters around it, a button
          // called b would be found inside "back".
          spelled |= comments.find(before + name + after) != std::string::npos;
        }
      }
      EXPECT_TRUE(spelled) << name << " in: " << comments;
    }
  }
}

TEST(Settings, UnknownKeysAreWarningsInTheFilesOrder) {
  const FileSettings s =
      parseSettings("[window]\nzoom = 2\nscale = 2\n[colours]\nship = 3\n", "v.toml");
  EXPECT_EQ(s.scale, 2);
  EXPECT_EQ(s.warnings,
            (std::vector<std::string>{"v.toml:2: unknown setting window.zoom ignored",
                                      "v.toml:5: unknown setting colours.ship ignored"}));
  EXPECT_EQ(parseSettings("[window]\n\"a\\u001bb\" = 1\n", "v.toml").warnings,
            (std::vector<std::string>{"v.toml:2: unknown setting window.a\\x1bb ignored"}));
}

TEST(Settings, WarningsAndErrorsArePrintableAndShort) {
  struct Case {
    std::string text;
    std::string message;  // the error, or else the one warning
  };
  // Long names are cut to 21 characters and three dots. The cut counts the table's name as well:
  // "window." takes 7, which leaves 14 of the x's, while a quoted key name keeps 21 of them.
  const std::string longName(100000, 'x');
  const Case cases[] = {
      // A C1 control (CSI) drives some terminals as ESC does.
      {"[window]\n\"a\\u009bb\" = 1\n", "v.toml:2: unknown setting window.a\\xc2\\x9bb ignored"},
      {"[window]\n" + longName + " = 1\n",
       "v.toml:2: unknown setting window.xxxxxxxxxxxxxx... ignored"},
      {"[keys]\nfire = [\"" + longName + "\"]\n",
       "v.toml:2: keys.fire: \"xxxxxxxxxxxxxxxxxxxxx...\" is not a key name"},
      {"[gamepad]\nfire = [\"" + longName + "\"]\n",
       "v.toml:2: gamepad.fire: \"xxxxxxxxxxxxxxxxxxxxx...\" is not a gamepad button or axis"},
      // SDL would read a name only up to a NUL byte.
      {"[keys]\nfire = [\"Left\\u0000x\"]\n",
       "v.toml:2: keys.fire: \"Left\\x00x\" is not a key name"},
      {"[gamepad]\nfire = [\"a\\u0000\"]\n",
       "v.toml:2: gamepad.fire: \"a\\x00\" is not a gamepad button or axis"},
      {"[gamepad]\nfire = [\"leftx\\u0000+\"]\n",
       "v.toml:2: gamepad.fire: \"leftx\\x00+\" is not a gamepad button or axis"},
  };
  for (const Case& c : cases) {
    // A text either parses with one warning or throws, and both ways are held against the same
    // message. U+009B is two bytes in UTF-8, hence the \xc2\x9b in the first row.
    try {
      const FileSettings settings = parseSettings(c.text, "v.toml");
      EXPECT_EQ(settings.warnings, std::vector<std::string>{c.message});
    } catch (const SettingsError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

struct BadFile {
  const char* text;
  const char* error;
};

class SettingsBadFile : public ::testing::TestWithParam<BadFile> {};

// The whole message is compared, so anything the parser adds after it, such as a second line,
// fails the row.
TEST_P(SettingsBadFile, IsOneLineNamingFileLineAndKey) {
  try {
    parseSettings(GetParam().text, "v.toml");
    FAIL() << "no error for " << GetParam().text;
  } catch (const SettingsError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsBadFile,
    ::testing::Values(
        BadFile{"[window]\n\nscale = 17\n",
                "v.toml:3: window.scale: expected a whole number from 0 to 16"},
        BadFile{"[window]\nscale = 2.5\n",
                "v.toml:2: window.scale: expected a whole number from 0 to 16"},
        BadFile{"[window]\nfps = -1\n",
                "v.toml:2: window.fps: expected a whole number from 0 to 1000"},
        BadFile{"[window]\nfullscreen = \"yes\"\n",
                "v.toml:2: window.fullscreen: expected true or false"},
        BadFile{"[window]\nfilter = \"soft\"\n",
                "v.toml:2: window.filter: expected \"sharp\" or \"nearest\""},
        BadFile{"[sound]\nvolume = 101\n",
                "v.toml:2: sound.volume: expected a whole number from 0 to 100"},
        BadFile{"[best-runs]\nkeep = 1\n", "v.toml:2: best-runs.keep: expected true or false"},
        BadFile{"[keys]\nfire = \"Space\"\n",
                "v.toml:2: keys.fire: expected a list of names, such as [\"Left\"]"},
        BadFile{"[keys]\nfire = [\n  \"Space\",\n  \"NoSuchKey\",\n]\n",
                "v.toml:4: keys.fire: \"NoSuchKey\" is not a key name"},
        BadFile{"[keys]\nfire = [1]\n", "v.toml:2: keys.fire: expected a name in quotes"},
        BadFile{"[gamepad]\nfire = [\"-leftx\"]\n",
                "v.toml:2: gamepad.fire: \"-leftx\" is not a gamepad button or axis"},
        BadFile{"[gamepad]\ndead-zone = 1.0\n",
                "v.toml:2: gamepad.dead-zone: expected a number from 0 to below 1"},
        BadFile{"[window]\nscale = = 2\n",
                "v.toml:2: scale: Error while parsing value: could not determine value type"},
        BadFile{"[window\n", "v.toml:1: Error while parsing table header: expected ']', saw '\\n'"},
        // What the parser saw, line end and all, stays on one line.
        BadFile{"[sound]\nmute = tru\n",
                "v.toml:2: mute: Error while parsing boolean: expected 'true', saw 'tru\\n'"},
        // An input that would do two things at once.
        BadFile{"[keys]\nfire = [\"Left\"]\n",
                "v.toml:2: keys.fire: \"Left\" is bound to left too (by default); bind it to one "
                "of them"},
        BadFile{"[keys]\nfire = [\"A\"]\n\nleft = [\"a\", \"Keypad 4\"]\n",
                "v.toml:4: keys.left: \"A\" is bound to fire too; bind it to one of them"},
        BadFile{"[keys]\nfire = [\"Space\", \"Ctrl+Space\", \"space\"]\n",
                "v.toml:2: keys.fire: \"Space\" is listed twice"},
        BadFile{"[keys]\npause = [\"F11\"]\n",
                "v.toml:2: keys.pause: \"F11\" is bound to fullscreen too (by default); bind it to "
                "one of them"},
        BadFile{"[keys]\nend = [\"Right\"]\n",
                "v.toml:2: keys.end: \"Right\" is bound to right too (by default); bind it to one "
                "of them"},
        BadFile{"[keys]\nmute = [\"ctrl+f8\", \"Ctrl+F8\"]\n",
                "v.toml:2: keys.mute: \"Ctrl+F8\" is listed twice"},
        BadFile{"[gamepad]\nfire = [\"dpleft\"]\n",
                "v.toml:2: gamepad.fire: \"dpleft\" is bound to left too (by default); bind it to "
                "one of them"},
        BadFile{"[gamepad]\nfire = [\"righttrigger\"]\n",
                "v.toml:2: gamepad.fire: \"righttrigger+\" is bound to thrust too (by default); "
                "bind it to one of them"},
        // So does a name quoted from the file.
        BadFile{"[keys]\nleft = [\"L\\ntl+F\"]\n",
                "v.toml:2: keys.left: \"L\\x0atl+F\" is not a key name"}));

// Nesting the parser would recurse through until the stack overflows is refused unparsed.
std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

struct DeepFile {
  std::string text;
  int line;
};

class SettingsTooDeep : public ::testing::TestWithParam<DeepFile> {};

TEST_P(SettingsTooDeep, IsRefusedWithTheLineWhereItGoesTooDeep) {
  try {
    parseSettings("[window]\n" + GetParam().text, "v.toml");
    FAIL() << "no error";
  } catch (const SettingsError& error) {
    EXPECT_EQ(std::string(error.what()),
              "v.toml:" + std::to_string(GetParam().line) + ": nested more than 32 levels deep");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsTooDeep,
                         ::testing::Values(DeepFile{"a" + repeated(".a", 50000) + " = 1\n", 2},
                                           DeepFile{"[a" + repeated(".a", 50000) + "]\n", 2},
                                           DeepFile{"k = " + repeated("[", 40) + "\n", 2},
                                           DeepFile{"k = " + repeated("{a=", 40) + "\n", 2},
                                           DeepFile{"k = [\n" + repeated("[\n", 40), 34}));

TEST(Settings, DotsAndBracketsInTextAndCommentsAreNoNesting) {
  // The piece has 40 dots and 80 opening brackets, well over the limit if they counted. It is put
  // in comments and in all four kinds of TOML string. In b an escaped quote comes first, which
  // must not be taken for the string's end.
  const std::string d = repeated(".[{", 40);
  const FileSettings s = parseSettings("# " + d + "\n[window] # " + d + "\nscale = 2\n[notes]\n" +
                                           "a = '" + d + "'\nb = \"\\\"" + d + "\"\n" +
                                           "c = \"\"\"\n" + d + "\n\"\"\"\nd = '''" + d + "'''\n",
                                       "v.toml");
  EXPECT_EQ(s.scale, 2);
  // One warning each for notes.a to notes.d shows that the four strings ended where they should
  // and the keys after them were still found.
  EXPECT_EQ(s.warnings.size(), 4u);
}

TEST(Settings, AFileOverTheSizeLimitIsRefusedUnparsed) {
  try {
    // A single long comment is valid TOML, so its size is the only ground for refusing it. The
    // message has no line number, as no one line is at fault.
    parseSettings(std::string(maxSettingsBytes + 1, '#'), "v.toml");
    FAIL() << "no error";
  } catch (const SettingsError& error) {
    EXPECT_EQ(std::string(error.what()),
              "v.toml: larger than 1 MiB, too large for a settings file");
  }
}

// A settings file and a config folder of its own for each test.
class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name makes the folder its own, and clearing it first removes what a run that
    // broke off may have left.
    folder_ = std::filesystem::temp_directory_path() /
              ("vexshard-settings-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string write(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the path is handed on.
    std::ofstream(path) << text;
    return path;
  }

  ParsedCommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "vexshard");
    std::vector<const char*> argv;
    // The pointers lead into args, so they are taken only after the insert above, which may move
    // the strings, and args must not change until the call is over.
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
  }

  std::filesystem::path folder_;
};

TEST_F(SettingsFiles, AFlagWinsOverTheFile) {
  // The file says false for fullscreen and mute outright, so the flags further down have to beat a
  // stated value and not just a missing one.
  const std::string path = write("v.toml",
                                 "[window]\nscale = 3\nfps = 30\nfilter = \"nearest\"\n"
                                 "fullscreen = false\n[sound]\nvolume = 20\nmute = false\n");
  ParsedCommandLine fromFile = parse({"--config", path});
  ASSERT_TRUE(fromFile.options) << fromFile.error;
  // Parsing the command line only notes the path; the file's values enter the options here.
  applySettings(*fromFile.options);
  EXPECT_EQ(fromFile.options->scale, 3);
  EXPECT_EQ(fromFile.options->fps, 30);
  EXPECT_EQ(fromFile.options->filter, ScaleFilter::nearest);
  EXPECT_EQ(fromFile.options->volume, 20);

  ParsedCommandLine flags = parse({"--config", path, "--scale", "2", "--fps", "50", "--filter",
                                   "sharp", "--volume", "90", "--fullscreen", "--mute"});
  ASSERT_TRUE(flags.options) << flags.error;
  applySettings(*flags.options);
  EXPECT_EQ(flags.options->scale, 2);
  EXPECT_EQ(flags.options->fps, 50);
  EXPECT_EQ(flags.options->filter, ScaleFilter::sharp);
  EXPECT_EQ(flags.options->volume, 90);
  EXPECT_TRUE(flags.options->fullscreen);
  EXPECT_TRUE(flags.options->mute);
}

TEST_F(SettingsFiles, ABadFileIsOneLineNamingItsPath) {
  const std::string path = write("v.toml", "[sound]\nvolume = \"loud\"\n");
  ParsedCommandLine parsed = parse({"--config", path, "--headless"});
  // The command line itself is accepted although the file is bad. The error comes from
  // applySettings, and a headless run gets it too.
  ASSERT_TRUE(parsed.options) << parsed.error;
  try {
    applySettings(*parsed.options);
    FAIL() << "no error";
  } catch (const SettingsError& error) {
    EXPECT_EQ(std::string(error.what()),
              path + ":2: sound.volume: expected a whole number from 0 to 100");
  }
}

TEST_F(SettingsFiles, AFileThatCannotBeReadIsNamed) {
  const auto message = [](const std::string& path) {
    try {
      readSettingsFile(path);
    } catch (const SettingsError& error) {
      return std::string(error.what());
    }
    // Reached when nothing was thrown, so "read" stands for success, as with the empty file below.
    return std::string("read");
  };
  EXPECT_EQ(message(folder_.string()), folder_.string() + ": is a folder, not a settings file");
  // This path exists and can be opened but never ends, so it has to be refused by its kind before
  // any reading.
  EXPECT_EQ(message("/dev/zero"),
            "/dev/zero: is not a regular file; a settings file is read only from one");
  EXPECT_EQ(message((folder_ / "none.toml").string()),
            (folder_ / "none.toml").string() + ": cannot be read");
  EXPECT_EQ(message(write("empty.toml", "")), "read");
  // The control character in the file's name is spelled out in the message, while the ordinary
  // folder path before it stays as it is.
  EXPECT_EQ(message((folder_ / "\x1b[2J.toml").string()),
            folder_.string() + "/\\x1b[2J.toml: cannot be read");
}

TEST_F(SettingsFiles, TheDefaultPathFollowsXdgConfigHome) {
  const std::string config = (folder_ / "config").string();
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(defaultSettingsPath(), config + "/vexshard/vexshard.toml");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  ::setenv("HOME", folder_.c_str(), 1);
  // A relative XDG_CONFIG_HOME doesn't count, so the path falls back to .config under HOME.
  EXPECT_EQ(defaultSettingsPath(), folder_.string() + "/.config/vexshard/vexshard.toml");
  ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SettingsFiles, WriteConfigWritesTheDefaultsButNeverOverAFile) {
  // The folder "new" doesn't exist yet, so writing must create it as well.
  const std::string path = (folder_ / "new" / "vexshard.toml").string();
  writeDefaultSettings(path);
  std::ifstream in(path);
  // The extra parentheses keep this from being read as the declaration of a function.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, defaultSettingsText());
  EXPECT_THROW(writeDefaultSettings(path), std::runtime_error);
  // Neither the write that worked nor the one refused may leave a file with .new added to its
  // name.
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST_F(SettingsFiles, AnExistingFileIsNamedPrintably) {
  // The file has to exist already, even if empty, for the refusal to be reached.
  const std::string path = write("\x1b[2J.toml", "");
  try {
    writeDefaultSettings(path);
    FAIL() << "written over";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), folder_.string() +
                                             "/\\x1b[2J.toml: already exists; move it away or "
                                             "name another file");
  }
}

TEST_F(SettingsFiles, WriteConfigWithoutAFileNamesTheSettingsPath) {
  ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  const ParsedCommandLine parsed = parse({"--write-config"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  // Three cases follow: with no file named the target is the default path, --config alone supplies
  // it, and a name after --write-config is taken as given. Nothing is written here.
  EXPECT_EQ(writeConfigTarget(*parsed.options), folder_.string() + "/vexshard/vexshard.toml");
  const ParsedCommandLine config = parse({"--config", "other.toml", "--write-config"});
  ASSERT_TRUE(config.options) << config.error;
  EXPECT_EQ(writeConfigTarget(*config.options), "other.toml");
  const ParsedCommandLine named = parse({"--write-config", "mine.toml"});
  ASSERT_TRUE(named.options) << named.error;
  EXPECT_EQ(writeConfigTarget(*named.options), "mine.toml");
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vex
