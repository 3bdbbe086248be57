/*
 * Exercises the search for the video module and its loading, from the list of candidate paths to
 * the error text a user would see. One test loads the real module through the default places. The
 * failure cases pass their own places through a helper that turns a VideoError into text, which is
 * then matched by fragments.
 */
#include "video/video_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace vex {
namespace {

namespace fs = std::filesystem;

// The message a refused module gives, or empty when it loaded.
std::string refusal(const std::vector<std::string>& places) {
  // Only VideoError is caught, so any other exception fails the test instead of counting as a
  // refusal.
  try {
    loadVideoModule(places);
    return {};
  } catch (const VideoError& error) {
    return error.what();
  }
}

TEST(VideoModule, IsLookedForOnlyBesideTheProgramAndInTheInstallsLibraryFolder) {
  const std::vector<std::string> places = videoModulePlaces("/opt/game/bin/vexshard");
  // Stops the test here on a wrong count, since the lines below index both entries.
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0], "/opt/game/bin/vexshard-video.so");
  EXPECT_TRUE(places[1].starts_with("/opt/game/")) << places[1];
  EXPECT_TRUE(places[1].ends_with("/vexshard/vexshard-video.so")) << places[1];
}

TEST(VideoModule, TheBuildTreesModuleLoadsBesideItsPrograms) {
  const VideoModuleEntry& module = loadVideoModule();
  EXPECT_EQ(module.interfaceVersion, videoModuleInterface);
  EXPECT_NE(module.open, nullptr);
}

TEST(VideoModule, AMissingOrForeignModuleIsOneLineSayingWhy) {
  ScratchFolder scratch("vexshard-module-");
  const fs::path folder = scratch.path();
  const std::string missing = (folder / "a" / videoModuleFileName).string();
  const std::string notElf = (folder / videoModuleFileName).string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load.
  std::ofstream(notElf) << "not a shared object\n";
  struct Case {
    std::vector<std::string> places;
    std::string says;
  };
  // With {missing, notElf} the absent first place is passed over and the message names the second.
  const std::vector<Case> cases = {
      {{missing}, "video output is not available: no video module at " + missing},
      {{missing}, "(it comes with the package vexshard-video)"},
      {{missing, notElf}, "video output is not available: " + notElf},
      {{VEX_OLD_VIDEO_MODULE},
       "is of interface version " + std::to_string(videoModuleInterface + 1) +
           ", this program needs " + std::to_string(videoModuleInterface)},
  };
  for (const Case& c : cases) {
    const std::string message = refusal(c.places);
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace vex
