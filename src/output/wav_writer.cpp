#include "output/wav_writer.h"

#include <fstream>
#include <stdexcept>

namespace vex {

namespace {

void putLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

std::string wavHeader(std::uint32_t dataBytes, int sampleRateHz) {
  const auto rate = static_cast<std::uint32_t>(sampleRateHz);
  std::string header = "RIFF";
  putLittleEndian(header, 36 + dataBytes, 4);
  header += "WAVEfmt ";
  putLittleEndian(header, 16, 4);  // format chunk size
  putLittleEndian(header, 1, 2);   // PCM
  putLittleEndian(header, 1, 2);   // mono
  putLittleEndian(header, rate, 4);
  putLittleEndian(header, rate * 2, 4);  // bytes per second
  putLittleEndian(header, 2, 2);         // bytes per frame
  putLittleEndian(header, 16, 2);        // bits per sample
  header += "data";
  putLittleEndian(header, dataBytes, 4);
  return header;
}

}  // namespace

void writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRateHz) {
  if (sampleRateHz <= 0 || samples.size() > 0x7FFF0000u / 2) {
    throw std::runtime_error("cannot write " + path + ": unsupported WAV size or rate");
  }
  std::string bytes = wavHeader(static_cast<std::uint32_t>(samples.size() * 2), sampleRateHz);
  bytes.reserve(bytes.size() + samples.size() * 2);
  for (const std::int16_t sample : samples) {
    putLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace vex
