/*
 * Checks by table that the container is picked from the text after the last dot of the path's
 * final component, whatever its case.
 */
#include "video/formats/video_formats.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace vex {
namespace {

TEST(VideoFormats, TheContainerIsTheNamesExtensionInAnyCase) {
  struct Case {
    std::string_view path;
    // Empty when no container is expected, as for "clip.mp4/", where the slash leaves no file name
    // to take an extension from.
    std::optional<VideoContainer> container;
  };
  const Case cases[] = {
      {"clip.mp4", VideoContainer::mp4},
      {"clip.WebM", VideoContainer::webm},
      {"runs/2024.01/clip.MP4", VideoContainer::mp4},
      {"clip.mp4.webm", VideoContainer::webm},
      {"clip.avi", std::nullopt},
      {"clip", std::nullopt},
      {"mp4", std::nullopt},
      {".webm", std::nullopt},  // a hidden file's whole name, not an extension
      {"clip.mp4/", std::nullopt},
      {"clip.mp", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(videoContainerFor(c.path), c.container) << c.path;
  }
}

}  // namespace
}  // namespace vex
