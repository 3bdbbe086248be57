// The player: takes queue entries in order and renders them as a band-limited square wave at
// 48 kHz, each entry ending on the exact sample of its cumulative nominal time.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "platform/sound/sound_queue.h"

namespace vex {

struct SquareOscillator;

inline constexpr int speakerSampleRateHz = 48000;
// The sample at a moment of the player's timeline, to the nearest; none before the start.
inline std::int64_t sampleAt(double seconds) {
  return static_cast<std::int64_t>(std::llround(std::max(0.0, seconds) * speakerSampleRateHz));
}
// About a quarter of full scale.
inline constexpr double speakerAmplitude = 8192.0;
// Length of the fade at note starts and ends, so that no edge clicks.
inline constexpr int speakerRampSamples = 48;

// A queue entry as it starts sounding, on the player's nominal timeline.
struct SoundingEntry {
  double startSeconds = 0.0;
  double durationSeconds = 0.0;
  int frequencyHz = 0;  // 0 for a silence
};
using EntryObserver = std::function<void(const SoundingEntry&)>;

class SpeakerPlayer {
 public:
  explicit SpeakerPlayer(SoundQueue& queue);

  // Renders the next samples; a null-sized span only takes the entries due now. With muted set
  // the samples are 0 and the player still advances.
  void render(std::span<std::int16_t> out);
  // Advances by the given number of samples without producing them.
  void skip(std::int64_t samples);

  std::int64_t position() const { return position_; }
  // The sample where the sounding entry ends; none while idle.
  std::optional<std::int64_t> currentEndSample() const;
  bool idle() const { return !current_.has_value(); }

  void setMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
  bool muted() const { return muted_.load(std::memory_order_relaxed); }
  // Called on the player's side as each entry starts; set it before the player runs.
  void setObserver(EntryObserver observer) { observer_ = std::move(observer); }

 private:
  struct Current {
    std::uint64_t sequence;
    int frequencyHz;
    std::int64_t endSample;
    double nominalEnd;
  };

  void settle();
  void startNext(const TakenEntry& taken);
  void advance(std::int16_t* out, std::int64_t count);
  void synthesize(std::int16_t* out, std::int64_t count);
  void renderSteady(const SquareOscillator& square, std::int16_t* out, std::int64_t count);

  SoundQueue& queue_;
  std::optional<Current> current_;
  std::int64_t position_ = 0;
  std::int64_t lastEndSample_ = 0;
  double lastNominalEnd_ = 0.0;
  double phase_ = 0.0;  // in periods, 0..1
  double gain_ = 0.0;   // envelope, 0..1
  int lastFrequencyHz_ = 0;
  std::atomic<bool> muted_{false};
  EntryObserver observer_;
};

}  // namespace vex
