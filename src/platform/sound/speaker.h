// The speaker the game talks to: playMacro and tone fill the sound queue, and its waits (for room,
// for a foreground tone, for a foreground string) let time pass through a pacing.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "platform/sound/music_macro.h"
#include "platform/sound/sound_queue.h"

namespace vex {

// How time passes for the player while the game thread waits on it.
class SpeakerPacing {
 public:
  virtual ~SpeakerPacing() = default;
  // Brings the player up to the present (a no-op when a device drives it).
  virtual void catchUp() = 0;
  // Lets time pass until done() holds.
  virtual void waitUntil(const std::function<bool()>& done) = 0;
  // Held, the player's time stands still (a paused game); let go, it goes on from there.
  virtual void setHeld(bool held) { (void)held; }
};

class Speaker : public SoundService {
 public:
  Speaker(SoundQueue& queue, SpeakerPacing& pacing);
  Speaker(const Speaker&) = delete;  // its wait for room refers to it
  Speaker& operator=(const Speaker&) = delete;

  void playMacro(std::string_view macro) override;
  void tone(int frequencyHz, float durationTicks) override;
  // Silences the speaker and empties the queue at once.
  void stopAll();
  // Waits until everything queued has sounded.
  void waitUntilSilent();

 private:
  void enqueue(const SoundEntry& entry);

  SoundQueue& queue_;
  SpeakerPacing& pacing_;
  MusicState state_;
  std::vector<SoundEntry> entries_;  // the string being played (a wait plays no other)
  // Kept, not made for each wait: the queue fills most frames, and in the browser a call made
  // while a temporary needs destroying goes out of the module and back.
  std::function<bool()> queueHasRoom_;
};

}  // namespace vex
