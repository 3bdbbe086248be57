/*
 * Checks that watching a replay with pauses, single steps and fast-forward leaves the run's trace
 * the same as that of a replay left alone. Scripted key events pass through the input mapper to a
 * listener, which hands them both to the run's host and to the play control. The control gets its
 * turn in the hook between two frames, after the virtual clock has moved. Both runs share that
 * hook and differ only in whether the control is called, so a difference in the traces points to
 * the control or its keys.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/game_run.h"
#include "frontend/play/play_control.h"
#include "frontend/play/play_commands.h"
#include "loop/run_game.h"
#include "platform/clock/virtual_clock.h"
#include "platform/sound/sound_system.h"
#include "sdl/input_mapper.h"
#include "support/scripted_play_host.h"

namespace vex {
namespace {

using testing::replaySetup;
using testing::ScriptedHost;

// Synthetic key events as the window's input mapper delivers them: the game's keys go to the
// run's host (which ignores them in a replay), the commands to the control.
class KeysToControl : public ActionListener {
 public:
  KeysToControl(RunHost& host, PlayControl& control) : host_(host), control_(control) {}
  void actionPressed(Action action) override { act(action, true); }
  void actionReleased(Action action) override { act(action, false); }
  void gamepadChanged(const std::string&, bool) override {}

 private:
  void act(Action action, bool pressed) {
    const Set1Bytes bytes = actionBytes(action, pressed);
    // The array has a fixed size and count says how much of it this action filled, so the span
    // must stop there.
    host_.keyBytes(std::span(bytes.bytes.data(), static_cast<std::size_t>(bytes.count)));
    applyCommand(control_, action, pressed);
  }
  RunHost& host_;
  PlayControl& control_;
};

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replays the short demo headless; with `viewer`, its keys are pressed at the given pumps.
struct ViewerRun {
  // An ordered map with one key event for a pump: a press and its release need two different
  // pumps.
  std::map<int, std::pair<SDL_Scancode, bool>> keys;  // pump -> key down or up
  std::vector<std::string> notices;                   // what was drawn over the picture
};

std::string replayTrace(const std::string& tracePath, ViewerRun* viewer) {
  Options options;
  options.replay = readDemoFile(VEX_TEST_DATA_DIR "/demos/short.demo");
  options.tracePath = tracePath;
  // The demo must be read before this line, since the clock starts from the settings stored in it.
  VirtualClock clock(options.replay->clock);
  std::unique_ptr<SoundSystem> sound = makeVirtualSound(clock, nullptr);
  ErrorStreamReporter reporter;
  GameRun run(runSettings(options), clock, sound->speaker(), reporter);
  RunHost& runHost = run.host;
  ScriptedHost host;
  PlayControl control(replaySetup(), host);
  InputMapper mapper(defaultBindings());
  KeysToControl listener(runHost, control);
  if (viewer != nullptr) {
    for (auto [pump, key] : viewer->keys) {
      // The key is copied because the callback runs later, inside runGame. The mapper and the
      // listener are taken by reference and must outlive that call.
      host.script[pump] = [&mapper, &listener, key] {
        SDL_Event event{};
        event.type = key.second ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = key.first;
        mapper.handle(event, listener);
      };
    }
  }
  runHost.setBetweenFrames([&] {
    // Time moves by one sixtieth of a second for each call of the hook, however long the control
    // then holds the run.
    clock.advance(1.0 / 60);
    sound->catchUp();
    if (viewer != nullptr) control.betweenFrames(runHost.framesRun(), runHost.playOver());
  });
  runGame(run.game);
  runHost.programEnds();
  EXPECT_TRUE(runHost.writeOutputs());
  if (viewer != nullptr) {
    for (const std::string& entry : host.log) {
      // The log holds other entries too. Cutting the 8 characters of "present:" leaves the notice
      // as it was shown.
      if (entry.starts_with("present:")) viewer->notices.push_back(entry.substr(8));
    }
  }
  return readText(tracePath);
}

TEST(ReplayViewer, PausedSteppedAndFastForwardedGivesTheSameStates) {
  const std::string folder = ::testing::TempDir();
  const std::string straight = replayTrace(folder + "/straight.jsonl", nullptr);
  ViewerRun viewer;
  viewer.keys = {
      {10, {SDL_SCANCODE_P, true}},     {11, {SDL_SCANCODE_P, false}},
      {15, {SDL_SCANCODE_RIGHT, true}}, {16, {SDL_SCANCODE_RIGHT, false}},
      {20, {SDL_SCANCODE_RIGHT, true}}, {21, {SDL_SCANCODE_RIGHT, false}},
      {25, {SDL_SCANCODE_PAUSE, true}}, {26, {SDL_SCANCODE_PAUSE, false}},
      {40, {SDL_SCANCODE_TAB, true}},   {60, {SDL_SCANCODE_TAB, false}},
      {65, {SDL_SCANCODE_SPACE, true}}, {66, {SDL_SCANCODE_ESCAPE, true}},
  };
  const std::string viewed = replayTrace(folder + "/viewed.jsonl", &viewer);
  // Two empty traces would compare equal, so this guards the comparison below.
  ASSERT_FALSE(straight.empty());
  EXPECT_EQ(viewed, straight);
  // It did pause, step frame by frame, and fast-forward.
  const auto shown = [&](const std::string& notice) {
    return std::ranges::count(viewer.notices, notice) > 0;
  };
  EXPECT_TRUE(shown("PAUSED  frame 10"));
  EXPECT_TRUE(shown("PAUSED  frame 11"));
  EXPECT_TRUE(shown("PAUSED  frame 12"));
  // Two presses of Right step from frame 10 to 12. The Pause key at pump 25 then lets the run go
  // on, so frame 13 is never shown as paused.
  EXPECT_FALSE(shown("PAUSED  frame 13"));
  EXPECT_TRUE(shown(">> frame 40"));
}

}  // namespace
}  // namespace vex
