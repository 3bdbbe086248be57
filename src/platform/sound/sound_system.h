// The speaker together with what drives its player: a virtual clock, the real clock without a
// device, or (in src/sdl) an audio device.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/services.h"
#include "platform/sound/speaker_player.h"

namespace vex {

class RealClock;
class VirtualClock;

// Takes a signal's samples in order, a piece at a time, as the player makes them.
class SampleSink {
 public:
  virtual ~SampleSink();
  virtual void take(std::span<const std::int16_t> samples) = 0;
};

// Appends the whole signal to a vector (for short runs and tests).
class SampleVector : public SampleSink {
 public:
  explicit SampleVector(std::vector<std::int16_t>& samples) : samples_(samples) {}
  void take(std::span<const std::int16_t> samples) override {
    samples_.insert(samples_.end(), samples.begin(), samples.end());
  }

 private:
  std::vector<std::int16_t>& samples_;
};

class SoundSystem {
 public:
  virtual ~SoundSystem();
  virtual SoundService& speaker() = 0;
  // Keeps the player running but makes its output silent.
  virtual void setMuted(bool muted) = 0;
  virtual bool muted() const = 0;
  // What the listener hears, 0 to 100 percent of the speaker's level; the signal itself (and
  // any capture of it) is unchanged. Only a device has a listener.
  virtual void setVolume(int percent) { (void)percent; }
  // Held, the speaker stops where it is and goes on from there when let go (a paused game).
  virtual void setHeld(bool held) { (void)held; }
  // Renders up to the current time (a no-op for a device).
  virtual void catchUp() = 0;
  // Silences the speaker and empties the queue at once.
  virtual void stopAll() = 0;
  // Waits (in the system's own time) until everything queued has sounded.
  virtual void waitUntilSilent() = 0;
  // Sees each queue entry as it starts sounding; called on the player's side. Set it before
  // playing.
  virtual void setEntryObserver(EntryObserver observer) = 0;
};

// Virtual time: the player renders exactly the samples of the clock's elapsed time, into
// *capture when it is not null; waits jump the clock to the moment they would end.
std::unique_ptr<SoundSystem> makeVirtualSound(VirtualClock& clock, SampleSink* capture);

// Real time without a device: the player follows the monotonic clock, rendered lazily and
// discarded; waits loop on clock.idle().
std::unique_ptr<SoundSystem> makeSilentSound(RealClock& clock);

// Real time with an audio path of the frontend's own (a web page's): the player follows the
// monotonic clock as without a device, and its samples go to the sink as they are rendered,
// only the last quarter second of a long gap (the sink could only sound the rest late).
using SampleHandler = std::function<void(std::span<const std::int16_t>)>;
std::unique_ptr<SoundSystem> makeClockPacedSound(RealClock& clock, SampleHandler sink);

}  // namespace vex
