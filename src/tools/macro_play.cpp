/*
 * Turns a list of command-line items into sound on a clock that starts at zero. Each item is
 * either a tone request, which parseToneItem splits into numbers, or a macro string passed on as
 * it stands. runPlay builds the clock, the optional WAV and the sound system in that order,
 * because each later one uses the earlier ones. Items are parsed only when their turn comes, so a
 * malformed one is found after those before it have played.
 */
#include "tools/macro_play.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "output/wav_writer.h"
#include "platform/clock/virtual_clock.h"
#include "platform/error.h"
#include "platform/sound/sound_system.h"

namespace vex {

namespace {

constexpr std::string_view tonePrefix = "tone:";

[[noreturn]] void failToneItem(std::string_view item) {
  throw std::invalid_argument("malformed tone item \"" + std::string(item) +
                              "\" (want tone:FREQ:TICKS)");
}

// The number must fill the whole text: "440x", " 440" and an empty text all fail, and the message
// quotes the full item.
template <typename Number>
Number readWhole(std::string_view text, std::string_view item) {
  Number value{};
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc{} || end != text.data() + text.size() || text.empty()) {
    failToneItem(item);
  }
  return value;
}

void playItem(SoundService& speaker, const std::string& item) {
  if (const std::optional<ToneRequest> request = parseToneItem(item)) {
    speaker.tone(request->frequencyHz, request->durationTicks);
  } else {
    speaker.playMacro(item);
  }
}

}  // namespace

std::optional<ToneRequest> parseToneItem(std::string_view item) {
  if (!item.starts_with(tonePrefix)) return std::nullopt;
  const std::string_view rest = item.substr(tonePrefix.size());
  const std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos) failToneItem(item);
  // A frequency beyond int is simply out of range for tone, which says so.
  const auto hz = readWhole<long long>(rest.substr(0, colon), item);
  // Clamped before narrowing, since a plain cast could wrap into range: 4294967736 would become
  // 440 where int has 32 bits. Here it becomes 1000000.
  const int frequency = hz > 1000000 ? 1000000 : (hz < -1000000 ? -1000000 : static_cast<int>(hz));
  return ToneRequest{frequency, readWhole<float>(rest.substr(colon + 1), item)};
}

std::string timelineLine(double startSeconds, double durationSeconds, int frequencyHz) {
  char line[96];
  std::snprintf(line, sizeof line, "%.6f %.6f %d", startSeconds, durationSeconds, frequencyHz);
  return line;
}

int runPlay(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  VirtualClock clock(0.0);
  std::optional<WavFile> wav;
  if (!options.wavPath.empty()) wav.emplace(options.wavPath, speakerSampleRateHz);
  const std::unique_ptr<SoundSystem> sound = makeVirtualSound(clock, wav ? &*wav : nullptr);
  if (options.timeline) {
    // Set before the first item, so that entries sounding while later items are still being queued
    // are printed too.
    sound->setEntryObserver([&out](const SoundingEntry& entry) {
      out << timelineLine(entry.startSeconds, entry.durationSeconds, entry.frequencyHz) << '\n';
    });
  }
  try {
    for (const std::string& item : options.items) playItem(sound->speaker(), item);
  } catch (const IllegalFunctionCall& error) {
    err << error.reportMarked() << '\n';
    return exitFailure;
  } catch (const std::invalid_argument& error) {
    err << error.what() << '\n';
    return exitUsage;
  }
  // Entries may still be queued after the last call, so the WAV is finished only once they have
  // sounded.
  sound->waitUntilSilent();
  if (wav) wav->finish();
  return exitSuccess;
}

}  // namespace vex
