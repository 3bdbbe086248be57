/*
 * Checks where window screenshots are saved, how that folder is shown to the user and which files
 * a save makes. The folder tests replace the environment with a map and the home folder with a
 * scratch one, so the user's real settings play no part. The save test then writes PNG files and
 * reads their sizes back from the headers.
 */
#include "frontend/screenshots.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "support/scratch_folder.h"

namespace vex {
namespace {

namespace fs = std::filesystem;

struct UserDirsCase {
  const char* text;
  const char* found;  // nullptr: none
};

TEST(Screenshots, ReadsThePicturesFolderFromUserDirs) {
  // $HOME is replaced by the home folder given and escaped quotes are undone. A relative path, a
  // commented line or an empty text gives no folder.
  const UserDirsCase cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/p/Pictures"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/p/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/pics\"\n", "/srv/pics"},
      {"  XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/p/My \"Pics\""},
      {"XDG_PICTURES_DIR=\"relative/pics\"\n", nullptr},
      {"#XDG_PICTURES_DIR=\"/srv/pics\"\n", nullptr},
      {"", nullptr},
  };
  for (const UserDirsCase& c : cases) {
    const std::optional<fs::path> found = picturesDirInUserDirs(c.text, "/home/p");
    if (c.found == nullptr) {
      EXPECT_FALSE(found) << c.text;
    } else {
      EXPECT_EQ(found, fs::path(c.found)) << c.text;
    }
  }
}

class ScreenshotFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "home/.config");
    variables["HOME"] = (root / "home").string();
  }

  fs::path folder() {
    // A name not in the map gives nullptr, as getenv does for an unset variable. The pointer
    // returned stays good only while that map entry is unchanged.
    return screenshotFolder([this](const char* name) -> const char* {
      auto found = variables.find(name);
      return found == variables.end() ? nullptr : found->second.c_str();
    });
  }

  ScratchFolder scratch{"vexshard-shots-"};
  // Refers into scratch, so it must be declared after it.
  const fs::path& root = scratch.path();
  std::map<std::string, std::string> variables;
};

TEST_F(ScreenshotFolder, FallsBackToPicturesInHome) {
  EXPECT_EQ(folder(), root / "home/Pictures/vexshard");
}

TEST_F(ScreenshotFolder, FollowsTheUserDirsFile) {
  std::ofstream(root / "home/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(folder(), root / "home/Bilder/vexshard");
  // With XDG_CONFIG_HOME unset the file was found under .config in the home folder. Once the
  // variable is set, the file in its folder must win, though the old one is still there.
  fs::create_directories(root / "config");
  std::ofstream(root / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/pics\"\n";
  variables["XDG_CONFIG_HOME"] = (root / "config").string();
  EXPECT_EQ(folder(), fs::path("/srv/pics/vexshard"));
}

TEST_F(ScreenshotFolder, TheVariableWins) {
  std::ofstream(root / "home/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  variables["XDG_PICTURES_DIR"] = "/media/shots";
  EXPECT_EQ(folder(), fs::path("/media/shots/vexshard"));
}

TEST(Screenshots, TheShownFolderNamesTheHomeFolderAsTilde) {
  struct Case {
    const char* home;  // nullptr: unset
    const char* folder;
    const char* shown;
  };
  // The home folder must match whole path parts, so /home/me does not shorten /home/meat, while a
  // slash at its end makes no difference. A home of "/", an empty one or none leaves the path as
  // it is.
  const Case cases[] = {
      {"/home/me", "/home/me/Pictures/vexshard", "~/Pictures/vexshard"},
      {"/home/me/", "/home/me/Pictures/vexshard", "~/Pictures/vexshard"},
      {"/home/me", "/home/me", "~"},
      {"/home/me", "/home/meat/Pictures/vexshard", "/home/meat/Pictures/vexshard"},
      {"/", "/Pictures/vexshard", "/Pictures/vexshard"},
      {"", "/srv/pics/vexshard", "/srv/pics/vexshard"},
      {nullptr, "/srv/pics/vexshard", "/srv/pics/vexshard"},
  };
  for (const Case& c : cases) {
    const auto environment = [&c](const char*) { return c.home; };
    EXPECT_EQ(shownFolder(c.folder, environment), c.shown) << c.folder;
  }
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Zeroed, so a missing file reads as 0 by 0 and fails the size check.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto word = [&](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  // A PNG has an 8-byte signature, then the header chunk's length and type, 4 bytes each, so width
  // is at 16 and height at 20, high byte first: 00 00 05 00 is 1280.
  return {word(16), word(20)};
}

TEST_F(ScreenshotFolder, SavesNativeAndFourByThreeInAFolderItMakes) {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  const fs::path shots = root / "new/vexshard";
  const std::vector<std::string> first = saveWindowScreenshot(display, shots, "20260101-120000", 4);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0], (shots / "vexshard-20260101-120000.png").string());
  EXPECT_EQ(first[1], (shots / "vexshard-20260101-120000-1280x960.png").string());
  EXPECT_EQ(pngSize(first[0]), std::pair(320, 200));
  EXPECT_EQ(pngSize(first[1]), std::pair(1280, 960));
  // The same time stamp again must not overwrite the first pair, so the name gets -2. The scale is
  // now 2, which makes the 4:3 picture 640 by 480, from 320 by 240.
  const std::vector<std::string> second =
      saveWindowScreenshot(display, shots, "20260101-120000", 2);
  EXPECT_EQ(second[0], (shots / "vexshard-20260101-120000-2.png").string());
  EXPECT_EQ(pngSize(second[1]), std::pair(640, 480));
}

}  // namespace
}  // namespace vex
