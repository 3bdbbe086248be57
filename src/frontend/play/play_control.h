// What happens between two frames in the window and on the page: pause and single steps,
// fast-forward and the unseen run up to --start-frame, mute and volume, and the notices shown
// over the picture.
#pragma once

#include <optional>
#include <string>

namespace vex {

// The window's or the page's run as the control drives it; a test can stand in for it.
class PlayHost {
 public:
  virtual ~PlayHost() = default;
  // The picture with the notice over it (empty: none).
  virtual void present(const std::string& notice) = 0;
  // May come back through PlayControl's commands; may throw to end the program.
  virtual void pumpEvents() = 0;
  // Waits for the next frame's moment.
  virtual void pace() = 0;
  // Lets a moment pass while paused.
  virtual void waitAMoment() = 0;
  virtual void setSoundMuted(bool muted) = 0;
  // The speaker holds while paused: it neither plays on nor loses what it was playing.
  virtual void setSoundHeld(bool held) = 0;
  virtual void setVolume(int percent) = 0;
  // Rushed, the game's waits pass at once (unseen frames, fast-forward).
  virtual void setRushed(bool rushed) = 0;
  virtual double nowSeconds() = 0;
  // A notice for standard error, one line.
  virtual void report(const std::string& line) = 0;
};

class PlayControl {
 public:
  struct Setup {
    bool replay = false;  // the viewer's keys (step, fast-forward) work only in a replay
    std::optional<int> startFrame;
    std::optional<int> lastFrame;  // play ends after it (the demo's end, --frames)
    bool startPaused = false;
    bool muted = false;
    int volume = 100;
    bool pauseOnFocusLoss = false;
  };

  PlayControl(Setup setup, PlayHost& host);

  // After a frame's captures: present, pace and hold while paused. playOver: no frame follows.
  void betweenFrames(int frame, bool playOver);
  void togglePause();
  // A replay while paused: one more frame runs.
  void step();
  // A replay: held, frames run as fast as they are drawn, without sound.
  void setFastForward(bool held);
  void changeVolume(int delta);
  void toggleMute();
  void focusLost();
  // Play ends before the next frame (Esc in a replay): nothing holds it back, and the farewell
  // that follows is shown.
  void endPlay();
  // Shown briefly over the picture (a new notice replaces the one showing) and written to
  // standard error; the line written may say more than the picture has room for.
  void notify(const std::string& text);
  void notify(const std::string& text, const std::string& line);

  // False while the frames before --start-frame run unseen.
  bool showing() const { return !skipping_; }
  bool paused() const { return paused_; }
  // Muted by the player (fast-forward and the unseen frames are silent besides).
  bool muted() const { return muted_; }
  // What to draw over the picture now, valid until the next call.
  const std::string& noticeText();

  static constexpr int volumeStep = 10;
  static constexpr double noticeSeconds = 2.0;

 private:
  void setPaused(bool paused);
  void updateSpeedAndSound();
  bool lastFrameShown() const;

  Setup setup_;
  PlayHost& host_;
  bool skipping_ = false;
  bool paused_ = false;
  bool fastForward_ = false;
  int stepsDue_ = 0;
  int frame_ = 0;
  bool playOver_ = false;
  bool muted_ = false;
  int volume_ = 100;
  std::string notice_;
  double noticeUntil_ = 0.0;
  std::string lastingNotice_;  // paused or fast-forward, as last shown
};

}  // namespace vex
