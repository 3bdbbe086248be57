#include "output/wav_writer.h"

#include "platform/printable_text.h"

namespace vex {

namespace {

// The RIFF sizes are unsigned 32-bit: the data may fill up to 4 GiB less the header (12 hours).
constexpr std::uint32_t maxDataBytes = (0xFFFFFFFFu - 36u) & ~1u;
// Sizes for a target that cannot seek back (a pipe): "as long as the stream lasts".
constexpr std::uint32_t streamingDataBytes = maxDataBytes;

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

WavFile::WavFile(const std::string& path, int sampleRateHz)
    : file_(path), sampleRateHz_(sampleRateHz) {
  if (sampleRateHz <= 0) throw OutputError(printableText(path) + ": unsupported WAV sample rate");
  file_.write(wavHeader(streamingDataBytes, sampleRateHz_));
}

void WavFile::take(std::span<const std::int16_t> samples) {
  const std::size_t room = (maxDataBytes - dataBytes_) / 2;
  if (samples.size() > room) {
    truncated_ = true;
    samples = samples.first(room);
  }
  chunk_.resize(samples.size() * 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto value = static_cast<std::uint16_t>(samples[i]);
    chunk_[2 * i] = static_cast<char>(value & 0xFFu);
    chunk_[2 * i + 1] = static_cast<char>(value >> 8);
  }
  file_.write(std::string_view(chunk_.data(), chunk_.size()));
  dataBytes_ += static_cast<std::uint32_t>(chunk_.size());
}

void WavFile::finish() {
  // A target that cannot seek keeps the streaming sizes.
  file_.rewrite(0, wavHeader(dataBytes_, sampleRateHz_));
  file_.commit();
}

void writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRateHz) {
  WavFile file(path, sampleRateHz);
  file.take(samples);
  if (file.truncated()) throw OutputError(printableText(path) + ": too long for a WAV file");
  file.finish();
}

}  // namespace vex
