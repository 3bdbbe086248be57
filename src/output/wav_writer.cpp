#include "output/wav_writer.h"

#include "platform/printable_text.h"

namespace vex {

namespace {

// Sizes for a target that cannot seek back (a pipe): "as long as the stream lasts".
constexpr std::uint32_t streamingDataBytes = maxPlainWavDataBytes;
// RF64's 32-bit sizes say "see the ds64 chunk".
constexpr std::uint32_t sizeInDs64 = 0xFFFFFFFFu;
// Two 64-bit sizes, a 64-bit frame count and a 32-bit table length: 8 + 8 + 8 + 4.
constexpr std::uint32_t ds64Bytes = 28;
constexpr std::uint64_t plainHeaderBytes = 44;
constexpr std::uint64_t rf64HeaderBytes = plainHeaderBytes + 8 + ds64Bytes;

void putLittleEndian(std::string& bytes, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

std::string formatChunk(int sampleRateHz) {
  const auto rate = static_cast<std::uint32_t>(sampleRateHz);
  std::string chunk = "fmt ";
  putLittleEndian(chunk, 16, 4);  // format chunk size
  putLittleEndian(chunk, 1, 2);   // PCM
  putLittleEndian(chunk, 1, 2);   // mono
  putLittleEndian(chunk, rate, 4);
  putLittleEndian(chunk, rate * 2, 4);  // bytes per second
  putLittleEndian(chunk, 2, 2);         // bytes per frame
  putLittleEndian(chunk, 16, 2);        // bits per sample
  return chunk;
}

std::string wavHeader(std::uint32_t dataBytes, int sampleRateHz) {
  std::string header = "RIFF";
  // Leaves out the tag and this size field, 8 of the 44 header bytes: 8 sample bytes give 44 in a
  // 52-byte file.
  putLittleEndian(header, 36 + dataBytes, 4);
  header += "WAVE" + formatChunk(sampleRateHz) + "data";
  putLittleEndian(header, dataBytes, 4);
  return header;
}

std::string rf64Header(std::uint64_t dataBytes, int sampleRateHz) {
  std::string header = "RF64";
  putLittleEndian(header, sizeInDs64, 4);
  header += "WAVEds64";
  putLittleEndian(header, ds64Bytes, 4);
  putLittleEndian(header, rf64HeaderBytes - 8 + dataBytes, 8);
  putLittleEndian(header, dataBytes, 8);
  putLittleEndian(header, dataBytes / 2, 8);  // sample frames
  putLittleEndian(header, 0, 4);              // no table of other chunks' sizes
  header += formatChunk(sampleRateHz) + "data";
  putLittleEndian(header, sizeInDs64, 4);
  return header;
}

}  // namespace

WavFile::WavFile(const std::string& path, int sampleRateHz, std::uint64_t plainDataLimit)
    : file_(path), sampleRateHz_(sampleRateHz), plainDataLimit_(plainDataLimit) {
  // file_ is already open here; the throw destroys it, which removes its temporary file.
  if (sampleRateHz <= 0) throw OutputError(printableText(path) + ": unsupported WAV sample rate");
  file_.write(wavHeader(streamingDataBytes, sampleRateHz_));
}

void WavFile::take(std::span<const std::int16_t> samples) {
  chunk_.resize(samples.size() * 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Unsigned, so the shift brings in no sign bits: -2 is 0xFFFE, stored as FE FF on any host.
    const auto value = static_cast<std::uint16_t>(samples[i]);
    chunk_[2 * i] = static_cast<char>(value & 0xFFu);
    chunk_[2 * i + 1] = static_cast<char>(value >> 8);
  }
  file_.write(std::string_view(chunk_.data(), chunk_.size()));
  dataBytes_ += chunk_.size();
}

void WavFile::finish() {
  // The cast below relies on a limit that fits 32 bits together with the 36 header bytes counted.
  if (dataBytes_ <= plainDataLimit_) {
    // A target that cannot seek keeps the streaming sizes.
    file_.rewrite(0, wavHeader(static_cast<std::uint32_t>(dataBytes_), sampleRateHz_));
  } else if (!file_.writtenInPlace() &&
             file_.makeRoom(plainHeaderBytes, rf64HeaderBytes - plainHeaderBytes)) {
    // The samples have moved 36 bytes on, from 44 to 80; otherwise this header would overwrite the
    // first of them.
    file_.rewrite(0, rf64Header(dataBytes_, sampleRateHz_));
  }
  // Also throws any failure kept from the writes, rewrite() or makeRoom() above.
  file_.commit();
}

void writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRateHz) {
  WavFile file(path, sampleRateHz);
  file.take(samples);
  file.finish();
}

}  // namespace vex
