// The game's window: shows the display's visible page at 4:3 with sharp scaling, and turns
// the window's key events into set-1 scan code bytes.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/display/display.h"

namespace vex {

// What the window reports to the program while its events are pumped.
class WindowListener {
 public:
  virtual ~WindowListener() = default;
  // Bytes the keyboard sends for one key event, in order.
  virtual void keyBytes(std::span<const std::uint8_t> bytes) = 0;
  virtual void closeRequested() = 0;
  virtual void muteToggled() = 0;
  virtual void screenshotRequested() = 0;
};

struct WindowSettings {
  std::optional<int> scale;  // multiples of 320x240; none: the largest that fits comfortably
  bool fullscreen = false;
  bool sharp = true;  // false: plain nearest-neighbour
};

class SdlWindow {
 public:
  // Nullptr, with the reason in *error, when no window can be opened (no display).
  static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, std::string* error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void present(const Display& display);
  void pumpEvents(WindowListener& listener);
  void toggleFullscreen();

 private:
  struct Impl;
  explicit SdlWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vex
