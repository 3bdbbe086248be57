// Built only by the test layering.back_include_refused, which expects this include to fail:
// the simulation's library does not see the presentation's headers.
#include "present/frame_render.h"
