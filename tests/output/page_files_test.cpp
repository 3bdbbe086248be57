// Text dumps and PNG pictures of a page.
#include "output/page_files.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/display.h"

namespace vex {
namespace {

TEST(TextDump, HasTwentyFiveLinesOfEveryColumnInUtf8) {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  display.setTextCursor(2, 2);
  display.printText("\x15\x82\xDB", false);
  const std::string dump = textDump(display, 0);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each turn cuts one line and moves start past its newline. After the last turn start equals the
  // dump's size only if nothing follows the final newline.
  for (std::size_t end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(dump.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 25U);
  EXPECT_EQ(start, dump.size());  // ends with a newline
  EXPECT_EQ(lines[0], std::string(40, ' '));
  // One blank, three characters and 36 blanks fill the 40 columns. In UTF-8 the three take 2, 2
  // and 3 bytes, so the line is 44 bytes long, and its length in bytes is no measure of its
  // columns.
  EXPECT_EQ(lines[1], " \u00A7\u00E9\u2588" + std::string(36, ' '));
}

TEST(TextDump, ModeZeroHasEightyColumns) {
  Display display;
  display.printText("hi", false);
  const std::string dump = textDump(display, 0);
  // Each line is 80 columns and a newline. The page holds only ASCII, so bytes and columns agree:
  // 2025 in all.
  EXPECT_EQ(dump.size(), 25U * 81U);
  EXPECT_EQ(dump.substr(0, 3), "hi ");
}

// Returns the picture as packed RGB bytes, or nothing on failure. Width and height are then left
// as they were, so callers set them to 0 first and assert on them before indexing the bytes.
std::vector<std::uint8_t> readPng(const std::string& path, png_uint_32& width,
                                  png_uint_32& height) {
  png_image image{};
  // libpng refuses the struct unless its version is set and the rest is zero.
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  // Beginning the read fills in the file's own format, so the wanted one is set after it, and
  // before PNG_IMAGE_SIZE, which works from it: three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
  width = image.width;
  height = image.height;
  return rgb;
}

TEST(Png, WritesNativeResolutionInThePaletteColours) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "vexshard_display_test.png").string();
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  // Each BM moves without drawing and the M to the same point then sets that one pixel: colour 6
  // at (3, 2) and colour 9 in the last corner.
  display.drawMacro("C6 BM3,2 M3,2 C9 BM319,199 M319,199");
  writePng(path, display, 0);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  const std::vector<std::uint8_t> rgb = readPng(path, width, height);
  // Removed before the assertions, which would leave the test early and the file behind.
  std::filesystem::remove(path);
  ASSERT_EQ(width, 320U);
  ASSERT_EQ(height, 200U);
  auto at = [&](std::size_t x, std::size_t y) {
    const std::size_t i = (y * 320 + x) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  // Colour 6 is brown: its green is 55, not the AA that plain dark yellow would have.
  EXPECT_EQ(at(3, 2), (Rgb{0xAA, 0x55, 0x00}));
  EXPECT_EQ(at(319, 199), (Rgb{0x55, 0x55, 0xFF}));
  EXPECT_EQ(at(0, 0), (Rgb{0, 0, 0}));
}

TEST(Png, TwoColourModeIsWhiteOnBlack) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "vexshard_display_test2.png").string();
  Display display;
  display.setScreenMode(2);
  display.drawMacro("BM639,0 M639,0");
  writePng(path, display, 0);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  const std::vector<std::uint8_t> rgb = readPng(path, width, height);
  std::filesystem::remove(path);
  ASSERT_EQ(width, 640U);
  // The last pixel of row 0, so its offset needs no row term.
  EXPECT_EQ(rgb[639 * 3], 0xFF);
  EXPECT_EQ(rgb[639 * 3 + 2], 0xFF);
}

TEST(Png, UnwritablePathIsReportedWithThePath) {
  Display display;
  const std::string path = "/nonexistent-dir/for/sure/picture.png";
  try {
    writePng(path, display, 0);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace vex
