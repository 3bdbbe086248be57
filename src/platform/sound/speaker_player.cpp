#include "platform/sound/speaker_player.h"

#include <algorithm>
#include <cmath>

namespace vex {

// One step of a square wave of dt periods per sample, with the polynomial band-limited step
// smoothing each edge over the samples next to it.
struct SquareOscillator {
  double dt;
  double perDt;

  double correction(double t) const {
    if (t < dt) {
      const double x = t * perDt;
      return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
      const double x = (t - 1.0) * perDt;
      return x * x + x + x + 1.0;
    }
    return 0.0;
  }

  double sample(double phase) const {
    const double naive = phase < 0.5 ? 1.0 : -1.0;
    const double falling = phase < 0.5 ? phase + 0.5 : phase - 0.5;
    return naive + correction(phase) - correction(falling);
  }
};

namespace {

constexpr double sampleRate = speakerSampleRateHz;
constexpr double rampStep = 1.0 / speakerRampSamples;

// A square wave has no partial below the Nyquist frequency once its fundamental is above it.
bool audible(int frequencyHz) { return frequencyHz > 0 && 2 * frequencyHz < speakerSampleRateHz; }

// Rounds halves up; the level stays far inside the 16-bit range.
std::int16_t toSample(double value) {
  return static_cast<std::int16_t>(static_cast<int>(value + 32768.5) - 32768);
}

}  // namespace

SpeakerPlayer::SpeakerPlayer(SoundQueue& queue) : queue_(queue) {}

void SpeakerPlayer::render(std::span<std::int16_t> out) {
  advance(out.data(), static_cast<std::int64_t>(out.size()));
}

void SpeakerPlayer::skip(std::int64_t samples) { advance(nullptr, samples); }

std::optional<std::int64_t> SpeakerPlayer::currentEndSample() const {
  if (!current_) return std::nullopt;
  return current_->endSample;
}

void SpeakerPlayer::advance(std::int16_t* out, std::int64_t count) {
  settle();
  while (count > 0) {
    const std::int64_t segment =
        current_ ? std::min(count, current_->endSample - position_) : count;
    if (out == nullptr) {
      gain_ = 0.0;
    } else if (muted()) {
      std::fill_n(out, segment, std::int16_t{0});
      gain_ = 0.0;
    } else {
      synthesize(out, segment);
    }
    if (out != nullptr) out += segment;
    position_ += segment;
    count -= segment;
    settle();
  }
}

void SpeakerPlayer::settle() {
  const std::uint64_t flushMark = queue_.applyFlush();
  if (current_ && current_->sequence < flushMark) {
    current_.reset();
    lastEndSample_ = -1;  // what follows starts afresh, not on the dropped entry's timeline
  }
  for (;;) {
    if (current_ && position_ >= current_->endSample) {
      queue_.markFinished(current_->sequence);
      lastEndSample_ = current_->endSample;
      lastNominalEnd_ = current_->nominalEnd;
      current_.reset();
    }
    if (current_) return;
    const std::optional<TakenEntry> taken = queue_.take();
    if (!taken) return;
    startNext(*taken);
  }
}

void SpeakerPlayer::startNext(const TakenEntry& taken) {
  // An entry that follows straight on continues the nominal timeline, so lengths never drift.
  const double nominalStart =
      position_ == lastEndSample_ ? lastNominalEnd_ : static_cast<double>(position_) / sampleRate;
  const double nominalEnd = nominalStart + taken.entry.durationSeconds;
  const std::int64_t endSample =
      std::max<std::int64_t>(position_, std::llround(nominalEnd * sampleRate));
  current_ = Current{taken.sequence, taken.entry.frequencyHz, endSample, nominalEnd};
  if (observer_) {
    observer_({nominalStart, taken.entry.durationSeconds, taken.entry.frequencyHz});
  }
}

void SpeakerPlayer::synthesize(std::int16_t* out, std::int64_t count) {
  const bool sounding = current_ && audible(current_->frequencyHz);
  if (sounding) lastFrequencyHz_ = current_->frequencyHz;
  // A tone fades out over its last moment unless another tone follows straight on.
  const std::optional<SoundEntry> next = sounding ? queue_.peek() : std::nullopt;
  const bool fadeAtEnd = sounding && !(next && audible(next->frequencyHz));
  const std::int64_t end = current_ ? current_->endSample : 0;
  const double dt = lastFrequencyHz_ / sampleRate;
  const SquareOscillator square{dt, dt > 0.0 ? 1.0 / dt : 0.0};
  const std::int64_t steadyUntil =
      fadeAtEnd ? std::min(count, end - position_ - speakerRampSamples) : count;
  std::int64_t i = 0;
  while (i < count) {
    if (sounding && gain_ >= 1.0 && i < steadyUntil) {
      renderSteady(square, out + i, steadyUntil - i);
      i = steadyUntil;
      continue;
    }
    if (sounding) {
      gain_ = std::min(1.0, gain_ + rampStep);
      if (fadeAtEnd) {
        const auto left = static_cast<double>(end - (position_ + i));
        gain_ = std::min(gain_, left * rampStep);
      }
    } else {
      gain_ = std::max(0.0, gain_ - rampStep);
      if (gain_ == 0.0) {
        std::fill(out + i, out + count, std::int16_t{0});
        phase_ = 0.0;
        return;
      }
    }
    out[i] = toSample(gain_ * speakerAmplitude * square.sample(phase_));
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    ++i;
  }
}

void SpeakerPlayer::renderSteady(const SquareOscillator& square, std::int16_t* out,
                                 std::int64_t count) {
  // Inside these bounds both edges' corrections are exactly 0, so the sample is the plain level;
  // the margin is far wider than any rounding of the phases compared against them. Most of a
  // tone's samples skip the corrections, with the same values.
  constexpr double margin = 1e-9;
  const double highFrom = square.dt + margin;
  const double highTo = 0.5 - square.dt - margin;
  const double lowFrom = 0.5 + square.dt + margin;
  const double lowTo = 1.0 - square.dt - margin;
  const std::int16_t high = toSample(speakerAmplitude);
  const std::int16_t low = toSample(-speakerAmplitude);
  double phase = phase_;
  for (std::int64_t i = 0; i < count; ++i) {
    if (phase >= highFrom && phase <= highTo) {
      out[i] = high;
    } else if (phase >= lowFrom && phase <= lowTo) {
      out[i] = low;
    } else {
      out[i] = toSample(speakerAmplitude * square.sample(phase));
    }
    phase += square.dt;
    if (phase >= 1.0) phase -= 1.0;
  }
  phase_ = phase;
}

}  // namespace vex
