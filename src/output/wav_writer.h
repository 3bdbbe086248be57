// Writes 16-bit mono PCM samples as a WAV file, streamed as they are made.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "output/output_file.h"
#include "platform/sound/sound_system.h"

namespace vex {

// The most sample bytes a plain WAV file's 32-bit sizes can count (about 12 hours).
inline constexpr std::uint64_t maxPlainWavDataBytes = (0xFFFFFFFFu - 36u) & ~1u;

// The samples go to the file as they come, so a run of any length needs no more memory than a
// buffer; the header's sizes are written at the end. A file with more samples than a plain
// WAV can count gets an RF64 header, with 64-bit sizes, in its place; a target that is no
// regular file (a pipe, a device) keeps the header it began with, sizes "as long as it lasts".
class WavFile : public SampleSink {
 public:
  // Throws OutputError when the file cannot be created. plainDataLimit: for tests.
  WavFile(const std::string& path, int sampleRateHz,
          std::uint64_t plainDataLimit = maxPlainWavDataBytes);
  void take(std::span<const std::int16_t> samples) override;
  // Completes the header and puts the file in place; throws OutputError.
  void finish();

 private:
  OutputFile file_;
  int sampleRateHz_;
  std::uint64_t plainDataLimit_;
  std::uint64_t dataBytes_ = 0;
  std::vector<char> chunk_;
};

// A whole signal at once; throws OutputError when the file cannot be written.
void writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRateHz);

}  // namespace vex
