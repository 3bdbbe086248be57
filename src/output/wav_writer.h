// Writes 16-bit mono PCM samples as a WAV file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vex {

// Throws std::runtime_error when the file cannot be written.
void writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRateHz);

}  // namespace vex
