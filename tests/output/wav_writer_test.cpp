/*
 * Writes a few samples to a WAV file, reads the bytes back and checks them at their fixed offsets:
 * a 44-byte header, then two bytes per sample. A path that cannot be opened must throw.
 */
#include "output/wav_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace vex {
namespace {

// Takes one to four bytes, the highest first, so 80 BB 00 00 gives 0xBB80, or 48000. The cast to
// an unsigned byte keeps a char of 0x80 or more from spreading its sign over the upper bits.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

TEST(WavWriter, WritesAMonoSixteenBitPcmFile) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("vex_wav_test_" + std::to_string(::getpid()) + ".wav");
  writeWav(path.string(), {0, 1, -1, 32767, -32768}, 48000);
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  ASSERT_EQ(bytes.size(), 44u + 10u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 54 - 8 = 46.
  EXPECT_EQ(littleEndian(bytes, 4, 4), 36u + 10u);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(littleEndian(bytes, 20, 2), 1u);  // PCM
  EXPECT_EQ(littleEndian(bytes, 22, 2), 1u);  // mono
  EXPECT_EQ(littleEndian(bytes, 24, 4), 48000u);
  // Bytes per second: 48000 samples of two bytes each.
  EXPECT_EQ(littleEndian(bytes, 28, 4), 96000u);
  EXPECT_EQ(littleEndian(bytes, 34, 2), 16u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(littleEndian(bytes, 40, 4), 10u);
  // Sample i starts at 44 + 2 * i, and is compared here as unsigned bits.
  EXPECT_EQ(littleEndian(bytes, 44 + 4, 2), 0xFFFFu);  // -1
  EXPECT_EQ(littleEndian(bytes, 44 + 8, 2), 0x8000u);  // -32768
}

TEST(WavWriter, FailsLoudlyWhenTheFileCannotBeWritten) {
  EXPECT_THROW(writeWav("/nonexistent-dir/x.wav", {0}, 48000), std::runtime_error);
}

}  // namespace
}  // namespace vex
