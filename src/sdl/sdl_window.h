// The game's window: shows the display's visible page at 4:3 with sharp scaling and the port's
// notices over it, and turns the bound keys and gamepad inputs into set-1 scan code bytes and
// the program's own commands.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/display/display.h"
#include "input/bindings.h"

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
  // The program's own commands other than fullscreen, mute and screenshot (pause, volume, the
  // replay viewer's keys), pressed and released.
  virtual void command(Action action, bool pressed) = 0;
  virtual void gamepadChanged(const std::string& name, bool connected) = 0;
  virtual void focusLost() = 0;
  // Any key or gamepad button pressed but the program's own commands (a modifier key alone
  // does not count either), before it is handled as bound.
  virtual void anyKeyPressed() {}
};

struct WindowSettings {
  std::optional<int> scale;  // multiples of 320x240; none: the largest that fits comfortably
  bool fullscreen = false;
  bool sharp = true;  // false: plain nearest-neighbour
  InputBindings bindings = defaultBindings();
};

class SdlWindow {
 public:
  // Nullptr, with the reason in *error, when no window can be opened (no display); a setting
  // that had to be changed (a scale larger than the desktop) is noted in *warning.
  static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, std::string* error,
                                         std::string* warning);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void present(const Display& display);
  void pumpEvents(WindowListener& listener);
  void toggleFullscreen();
  // Drawn over the picture by each present until changed; empty: none.
  void setNotice(std::string text);

 private:
  struct Impl;
  explicit SdlWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vex
