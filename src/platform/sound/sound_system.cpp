#include "platform/sound/sound_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "platform/clock/real_clock.h"
#include "platform/clock/virtual_clock.h"
#include "platform/sound/speaker.h"

namespace vex {

SoundSystem::~SoundSystem() = default;
SampleSink::~SampleSink() = default;

namespace {

// Time moves only with the clock; a wait jumps the clock to the end of the sounding entry.
class VirtualPacing : public SpeakerPacing {
 public:
  VirtualPacing(VirtualClock& clock, SpeakerPlayer& player, SampleSink* capture)
      : clock_(clock), player_(player), capture_(capture) {}

  // Rendered a piece at a time, so a long jump of the clock needs no more memory than a piece.
  void catchUp() override {
    std::int64_t count =
        std::max<std::int64_t>(0, sampleAt(clock_.elapsedSeconds()) - player_.position());
    if (capture_ == nullptr) {
      player_.skip(count);
      return;
    }
    // Rendering even no samples lets the player start what was queued meanwhile.
    do {
      const auto size = static_cast<std::size_t>(
          std::min<std::int64_t>(count, static_cast<std::int64_t>(piece_.size())));
      const std::span<std::int16_t> samples(piece_.data(), size);
      player_.render(samples);
      capture_->take(samples);
      count -= static_cast<std::int64_t>(size);
    } while (count > 0);
  }

  void waitUntil(const std::function<bool()>& done) override {
    catchUp();
    while (!done()) {
      const std::optional<std::int64_t> end = player_.currentEndSample();
      if (!end) return;  // nothing sounds, so nothing could ever change
      clock_.advanceTo(static_cast<double>(*end) / speakerSampleRateHz);
      catchUp();
    }
  }

 private:
  VirtualClock& clock_;
  SpeakerPlayer& player_;
  SampleSink* capture_;
  std::array<std::int16_t, 4096> piece_{};
};

constexpr std::int64_t longestSinkSamples = speakerSampleRateHz / 4;

// Real time without a device: the player follows the monotonic clock, its samples unheard or
// handed to a sink.
class SilentPacing : public SpeakerPacing {
 public:
  SilentPacing(RealClock& clock, SpeakerPlayer& player, SampleHandler sink = {})
      : clock_(clock),
        player_(player),
        startSeconds_(clock.monotonicSeconds()),
        sink_(std::move(sink)) {}

  void catchUp() override {
    if (heldSince_) return;
    const std::int64_t target = sampleAt(clock_.monotonicSeconds() - startSeconds_);
    const std::int64_t count = std::max<std::int64_t>(0, target - player_.position());
    if (!sink_) {
      player_.skip(count);
      return;
    }
    const std::int64_t kept = std::min(count, longestSinkSamples);
    player_.skip(count - kept);
    samples_.resize(static_cast<std::size_t>(kept));
    player_.render(samples_);
    if (kept > 0) sink_(samples_);
  }

  void waitUntil(const std::function<bool()>& done) override {
    catchUp();
    while (!done()) {
      clock_.idle();
      catchUp();
    }
  }

  // The time held is left out of the player's, so it neither renders nor skips it.
  void setHeld(bool held) override {
    const double now = clock_.monotonicSeconds();
    if (held && !heldSince_) {
      catchUp();
      heldSince_ = now;
    } else if (!held && heldSince_) {
      startSeconds_ += now - *heldSince_;
      heldSince_.reset();
    }
  }

 private:
  RealClock& clock_;
  SpeakerPlayer& player_;
  double startSeconds_;
  std::optional<double> heldSince_;
  SampleHandler sink_;
  std::vector<std::int16_t> samples_;
};

// A speaker whose player runs on the game's own thread, paced by the given kind of time.
class LocalSound : public SoundSystem {
 public:
  using MakePacing = std::function<std::unique_ptr<SpeakerPacing>(SpeakerPlayer&)>;

  explicit LocalSound(const MakePacing& makePacing)
      : player_(queue_), pacing_(makePacing(player_)), speaker_(queue_, *pacing_) {}

  SoundService& speaker() override { return speaker_; }
  void setMuted(bool muted) override { player_.setMuted(muted); }
  bool muted() const override { return player_.muted(); }
  void catchUp() override { pacing_->catchUp(); }
  void setHeld(bool held) override { pacing_->setHeld(held); }
  void stopAll() override { speaker_.stopAll(); }
  void waitUntilSilent() override { speaker_.waitUntilSilent(); }
  void setEntryObserver(EntryObserver observer) override {
    player_.setObserver(std::move(observer));
  }

 private:
  SoundQueue queue_;
  SpeakerPlayer player_;
  std::unique_ptr<SpeakerPacing> pacing_;
  Speaker speaker_;
};

}  // namespace

std::unique_ptr<SoundSystem> makeVirtualSound(VirtualClock& clock, SampleSink* capture) {
  return std::make_unique<LocalSound>([&clock, capture](SpeakerPlayer& player) {
    return std::make_unique<VirtualPacing>(clock, player, capture);
  });
}

std::unique_ptr<SoundSystem> makeSilentSound(RealClock& clock) {
  return std::make_unique<LocalSound>(
      [&clock](SpeakerPlayer& player) { return std::make_unique<SilentPacing>(clock, player); });
}

std::unique_ptr<SoundSystem> makeClockPacedSound(RealClock& clock, SampleHandler sink) {
  return std::make_unique<LocalSound>([&clock, &sink](SpeakerPlayer& player) {
    return std::make_unique<SilentPacing>(clock, player, std::move(sink));
  });
}

}  // namespace vex
