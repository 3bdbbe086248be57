// Writes 16-bit mono PCM samples as a WAV file, streamed as they are made.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "output/output_file.h"
#include "platform/sound/sound_system.h"

namespace vex {

// The samples go to the file as they come, so a run of any length needs no more memory than a
// buffer; the header's sizes are written at the end.
class WavFile : public SampleSink {
 public:
  // Throws OutputError when the file cannot be created.
  WavFile(const std::string& path, int sampleRateHz);
  void take(std::span<const std::int16_t> samples) override;
  // Completes the header and puts the file in place; throws OutputError.
  void finish();
  // True when the run was longer than a WAV file can hold: the file stops early.
  bool truncated() const { return truncated_; }

 private:
  OutputFile file_;
  int sampleRateHz_;
  std::uint32_t dataBytes_ = 0;
  bool truncated_ = false;
  std::vector<char> chunk_;
};

// A whole signal at once; throws OutputError when the file cannot be written.
void writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRateHz);

}  // namespace vex
