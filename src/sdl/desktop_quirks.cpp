/*
 * Looks on the X server's root window for a window manager, and replaces ALSA's error printer with
 * a handler that prints nothing. Each half is compiled in only under its own VEX_HAVE_ macro:
 * without X11 support the answer is true for any window, and without ALSA the silencing call does
 * nothing.
 */
#include "sdl/desktop_quirks.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef VEX_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif
#ifdef VEX_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace vex {

#ifdef VEX_HAVE_X11
namespace {

// A running window manager (any EWMH one) names its check window on the root window.
bool x11WindowManagerRuns(Display* display) {
  // With True as the last argument no atom is created, so None means nobody has ever used the
  // name.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &remaining, &data);
  // The call also succeeds for a missing property, with type None and no items, so status alone
  // proves nothing.
  const bool found = status == Success && type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return found;
}

}  // namespace
#endif

bool windowManagerRuns(SDL_Window* window) {
#ifdef VEX_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return x11WindowManagerRuns(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return true;
}

#ifdef VEX_HAVE_ALSA
namespace {
extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
}  // namespace
#endif

void silenceAlsaMessages() {
#ifdef VEX_HAVE_ALSA
  snd_lib_error_set_handler(&ignoreAlsaMessage);
#endif
}

}  // namespace vex
