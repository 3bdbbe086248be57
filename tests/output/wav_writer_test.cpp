/*
 * Checks WAV output byte by byte: each file is read back as a string and its header fields are
 * decoded at fixed offsets. Sound goes in whole through writeWav, or in pieces through WavFile's
 * take, with finish called after the last piece. Data within the limit given to WavFile has a
 * 44-byte RIFF header. Past the limit a regular file gets an 80-byte RF64 header with 64-bit
 * sizes, while a pipe keeps the RIFF one.
 */
#include "output/wav_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace vex {
namespace {

// Reads up to four bytes from the highest down, whatever the host's byte order: 80 BB 00 00 gives
// 0xBB80, which is 48000. The cast to an unsigned byte matters, since a signed char of FF would
// otherwise fill the upper bits with ones.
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
  // Five samples make 10 data bytes; they include both ends of the 16-bit range, where a wrong
  // conversion would show.
  writeWav(path.string(), {0, 1, -1, 32767, -32768}, 48000);
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  ASSERT_EQ(bytes.size(), 44u + 10u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 54 in the file, 46 here.
  EXPECT_EQ(littleEndian(bytes, 4, 4), 36u + 10u);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(littleEndian(bytes, 20, 2), 1u);  // PCM
  EXPECT_EQ(littleEndian(bytes, 22, 2), 1u);  // mono
  EXPECT_EQ(littleEndian(bytes, 24, 4), 48000u);
  // Bytes a second: 48000 samples of two bytes, one channel.
  EXPECT_EQ(littleEndian(bytes, 28, 4), 96000u);
  EXPECT_EQ(littleEndian(bytes, 34, 2), 16u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(littleEndian(bytes, 40, 4), 10u);
  EXPECT_EQ(littleEndian(bytes, 44 + 4, 2), 0xFFFFu);  // -1
  EXPECT_EQ(littleEndian(bytes, 44 + 8, 2), 0x8000u);  // -32768
}

std::string wavBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint64_t littleEndian64(const std::string& bytes, std::size_t at) {
  // The upper half is widened before the shift, because shifting a 32-bit value by 32 is
  // undefined.
  return littleEndian(bytes, at, 4) | (std::uint64_t{littleEndian(bytes, at + 4, 4)} << 32);
}

std::vector<std::int16_t> rampOf(std::size_t count) {
  std::vector<std::int16_t> samples(count);
  // The subtraction wraps for the first five samples and the cast keeps the low 16 bits, so sample
  // 0 is -5000 and sample 9 is 4000. Long ramps wrap round: sample 38 is 33000 - 65536 = -32536.
  for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(i * 1000 - 5000);
  return samples;
}

// The threshold is lowered so that "past 4 GiB" is a few bytes: 100,000 samples are 200,000
// bytes, more than one buffer, moved for the larger header.
struct LimitCase {
  // The most data bytes that still get the plain header; the limit itself is included.
  std::uint64_t plainLimit;
  std::size_t samples;
  bool rf64;
};

class WavWriterLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(WavWriterLimit, AFilePastThePlainSizesGetsAnRf64Header) {
  const LimitCase c = GetParam();
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("vex_wav_limit_" + std::to_string(::getpid()) + ".wav");
  const std::vector<std::int16_t> samples = rampOf(c.samples);
  {
    WavFile wav(path.string(), 48000, c.plainLimit);
    // Ten samples are split 3 and 7: the first 6 bytes are within every limit in the table, so 8
    // and 18 are crossed in the second call, with samples already taken.
    wav.take(std::span(samples).first(c.samples / 3));
    wav.take(std::span(samples).subspan(c.samples / 3));
    wav.finish();
  }
  const std::string bytes = wavBytes(path);
  std::filesystem::remove(path);
  const std::uint64_t data = 2 * c.samples;
  // The larger header has a ds64 chunk more: 8 bytes of chunk head and 28 of content.
  const std::size_t header = c.rf64 ? 80 : 44;
  ASSERT_EQ(bytes.size(), header + data);
  if (c.rf64) {
    EXPECT_EQ(bytes.substr(0, 4), "RF64");
    // All ones in a 32-bit size sends the reader to the ds64 chunk for the real one.
    EXPECT_EQ(littleEndian(bytes, 4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEds64");
    EXPECT_EQ(littleEndian(bytes, 16, 4), 28u);
    // Again the file's size less its first 8 bytes: 80 + data - 8.
    EXPECT_EQ(littleEndian64(bytes, 20), 72u + data);
    EXPECT_EQ(littleEndian64(bytes, 28), data);
    EXPECT_EQ(littleEndian64(bytes, 36), c.samples);
    EXPECT_EQ(bytes.substr(48, 4), "fmt ");
    // The fmt chunk starts at 48; its rate comes after 8 bytes of chunk head, 2 of format and 2 of
    // channel count.
    EXPECT_EQ(littleEndian(bytes, 48 + 12, 4), 48000u);
    EXPECT_EQ(bytes.substr(72, 4), "data");
    EXPECT_EQ(littleEndian(bytes, 76, 4), 0xFFFFFFFFu);
  } else {
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(littleEndian(bytes, 40, 4), data);
  }
  // The first sample, the first of the second call and the last: a slip at the join or in moving
  // the data for the larger header would show in one of them.
  for (std::size_t i : {std::size_t{0}, c.samples / 3, c.samples - 1}) {
    EXPECT_EQ(static_cast<std::int16_t>(littleEndian(bytes, header + 2 * i, 2)), samples[i]) << i;
  }
}

// Ten samples are 20 bytes: a limit of 20 keeps them plain and 18 does not. The last row has the
// real limit, which 200,000 bytes do not reach.
INSTANTIATE_TEST_SUITE_P(Table, WavWriterLimit,
                         ::testing::Values(LimitCase{20, 10, false}, LimitCase{18, 10, true},
                                           LimitCase{8, 100000, true},
                                           LimitCase{maxPlainWavDataBytes, 100000, false}));

// A pipe cannot take the larger header: it keeps streaming past the plain sizes, every sample.
TEST(WavWriter, APipeHasNoLimit) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::vector<std::int16_t> samples = rampOf(10);
  {
    // The path opens the pipe's write end by its descriptor number. The 64 bytes fit in the pipe's
    // buffer, so writing them all before anyone reads does not block.
    WavFile wav("/dev/fd/" + std::to_string(ends[1]), 48000, 8);
    wav.take(samples);
    wav.finish();
  }
  ::close(ends[1]);
  std::string bytes;
  char piece[256];
  // Read returns 0 only once every write end is closed, so the test's own end has to be closed
  // before this loop or it would wait forever.
  for (ssize_t count; (count = ::read(ends[0], piece, sizeof piece)) > 0;) {
    bytes.append(piece, static_cast<std::size_t>(count));
  }
  ::close(ends[0]);
  ASSERT_EQ(bytes.size(), 44u + 20u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // The size field holds the largest plain size, not the 20 bytes that really follow.
  EXPECT_EQ(littleEndian(bytes, 40, 4), maxPlainWavDataBytes);
  EXPECT_EQ(static_cast<std::int16_t>(littleEndian(bytes, 44 + 18, 2)), samples[9]);
}

TEST(WavWriter, FailsLoudlyWhenTheFileCannotBeWritten) {
  EXPECT_THROW(writeWav("/nonexistent-dir/x.wav", {0}, 48000), std::runtime_error);
}

}  // namespace
}  // namespace vex
