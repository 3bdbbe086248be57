// What the browser host asks of the page's script: the canvas, the audio path, the end of a
// run. The only declarations of the web frontend that the page's JavaScript implements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/window_geometry.h"
#include "frontend/frame_timing.h"
#include "input/standard_gamepad.h"

namespace vex::page {

// The canvas's size in device pixels.
Size outputSize();
// True while the page is not shown (a background tab, a minimised window).
bool hidden();
// One picture of width x height RGBA pixels, drawn enlarged by whole factors (enlarged) and
// then smoothly into target.
void present(const std::uint8_t* rgba, Size page, Size enlarged, PixelRect target);
// Samples at 48 kHz for the audio path.
void pushAudio(const std::int16_t* samples, int count);
void muteChanged(bool muted);
// Play was paused or resumed (by the page or the pause key).
void pausedChanged(bool paused);
// The sound is kept silent (muted, fast-forwarding, the unseen frames) or audible.
void soundOff(bool off);
// One of the play control's lines (paused, a step's frame), for the console.
void report(const std::string& line);
// The volume key went up or down by delta percent; the volume it is now, in percent.
int changeVolume(int delta);
// The gamepads as navigator.getGamepads() has them now, in the standard mapping.
const std::vector<StandardPad>& gamepads();
// A frame's timing record, its times on the page's performance.now() clock in microseconds.
void frameTiming(const FrameTiming& timing);
// The game reached its farewell with this score and level after so many frames of play; demo is
// the run's, whole. The page may keep it among its best runs (and then calls vexBestNotice()).
void farewellReached(int score, int level, int frames, const std::string& demo);
// The farewell is held until a key or a click (the page calls vexProceed()).
void farewellHeld();
// Makes path the trace's sink, a device whose bytes the page reads when the run is over.
void openTraceSink(const std::string& path);
// The run is over: its exit status, a one-line message for a stop, the run's demo, and the
// path of the trace in the module's file system (empty without one).
void runEnded(int status, const std::string& message, const std::string& demo,
              const std::string& tracePath);

}  // namespace vex::page
