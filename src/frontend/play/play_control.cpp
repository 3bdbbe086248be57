#include "frontend/play/play_control.h"

#include <algorithm>
#include <utility>

#include "frontend/options.h"

namespace vex {

PlayControl::PlayControl(Setup setup, PlayHost& host)
    : setup_(setup),
      host_(host),
      skipping_(setup.startFrame.value_or(0) > 1),
      muted_(setup.muted),
      volume_(setup.volume) {
  if (setup_.startPaused && !skipping_) paused_ = true;
  host_.setVolume(volume_);
  updateSpeedAndSound();
}

void PlayControl::betweenFrames(int frame, bool playOver) {
  frame_ = frame;
  playOver_ = playOver;
  if (skipping_ && (frame >= setup_.startFrame.value_or(0) || playOver)) {
    skipping_ = false;
    updateSpeedAndSound();
    if (setup_.startPaused) setPaused(true);
  }
  if (skipping_) {
    host_.pumpEvents();  // unseen, but closing the window still ends the program
    return;
  }
  // A rushed replay can end with the key still held: say where it got all the same.
  if (playOver && fastForward_) setFastForward(false);
  host_.present(noticeText());
  if (!fastForward_ && !paused_) host_.pace();
  host_.pumpEvents();
  while (paused_ && stepsDue_ == 0) {
    host_.waitAMoment();
    host_.pumpEvents();
    host_.present(noticeText());
  }
  if (stepsDue_ > 0) --stepsDue_;
}

void PlayControl::togglePause() { setPaused(!paused_); }

void PlayControl::step() {
  if (!setup_.replay || !paused_) return;
  notice_.clear();
  if (lastFrameShown()) {
    host_.report("frame " + std::to_string(frame_ + stepsDue_) + " is the replay's last frame");
    return;
  }
  ++stepsDue_;
  host_.report("frame " + std::to_string(frame_ + stepsDue_));
}

// No frame runs after the one the steps have reached.
bool PlayControl::lastFrameShown() const {
  return playOver_ || (setup_.lastFrame && frame_ + stepsDue_ >= *setup_.lastFrame);
}

void PlayControl::setFastForward(bool held) {
  if (!setup_.replay || skipping_ || held == fastForward_) return;
  if (!held) host_.report("fast-forwarded to frame " + std::to_string(frame_));
  fastForward_ = held;
  notice_.clear();
  updateSpeedAndSound();
}

void PlayControl::toggleMute() {
  muted_ = !muted_;
  updateSpeedAndSound();
  notify(muted_ ? "sound muted" : "sound on");
}

void PlayControl::focusLost() {
  if (setup_.pauseOnFocusLoss && !paused_) setPaused(true);
}

void PlayControl::endPlay() {
  skipping_ = false;
  fastForward_ = false;
  if (std::exchange(paused_, false)) host_.setSoundHeld(false);
  updateSpeedAndSound();
}

void PlayControl::notify(const std::string& text) { notify(text, text); }

void PlayControl::notify(const std::string& text, const std::string& line) {
  notice_ = text;
  noticeUntil_ = host_.nowSeconds() + noticeSeconds;
  host_.report(line);
}

// A fresh notice (volume, screenshot) shows over the lasting ones (paused, fast-forward) for its
// moment, or until they change.
// A reference, not a copy: this runs every frame, and in the browser a call made while a
// temporary needs destroying goes out of the module and back.
const std::string& PlayControl::noticeText() {
  if (!notice_.empty() && host_.nowSeconds() < noticeUntil_) return notice_;
  notice_.clear();
  lastingNotice_.clear();
  // Built only when shown: most frames show no notice.
  if (paused_) {
    lastingNotice_ = setup_.replay ? "PAUSED  frame " + std::to_string(frame_) : "PAUSED";
  } else if (fastForward_) {
    lastingNotice_ = ">> frame " + std::to_string(frame_);
  }
  return lastingNotice_;
}

void PlayControl::setPaused(bool paused) {
  paused_ = paused;
  notice_.clear();
  stepsDue_ = 0;
  host_.setSoundHeld(paused_);
  if (paused_) {
    host_.report(setup_.replay ? "paused at frame " + std::to_string(frame_) : "paused");
  } else {
    host_.report("resumed");
  }
}

void PlayControl::changeVolume(int delta) {
  volume_ = std::clamp(volume_ + delta, 0, maxVolume);
  host_.setVolume(volume_);
  notify("volume " + std::to_string(volume_));
}

// Rushed and silent while fast-forwarding and while the frames before the start run unseen.
void PlayControl::updateSpeedAndSound() {
  host_.setRushed(fastForward_ || skipping_);
  host_.setSoundMuted(muted_ || fastForward_ || skipping_);
}

}  // namespace vex
