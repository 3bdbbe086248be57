// The window's icon: the installed icon's 64 px picture, built into the program as PNG bytes.
#pragma once

#include <cstddef>

struct SDL_Window;

namespace vex {

// Written at build time from the icon's SVG.
extern const unsigned char windowIconPng[];
extern const std::size_t windowIconPngSize;

// Sets the icon task bars and window switchers show (on X, _NET_WM_ICON). A window without one
// still plays, so a picture that does not decode is passed over.
void setWindowIcon(SDL_Window* window);

}  // namespace vex
