// What the desktop beneath SDL needs handled by hand: a bare X server with no window manager
// (which honours no fullscreen request) and ALSA's messages on standard error.
#pragma once

struct SDL_Window;

namespace vex {

// False only when the window is on an X server that no window manager looks after.
bool windowManagerRuns(SDL_Window* window);

// Stops the ALSA library printing its own errors (eight lines without a sound card); SDL
// reports the failure in one line of ours.
void silenceAlsaMessages();

}  // namespace vex
