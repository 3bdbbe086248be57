// Sine and cosine rounded correctly to the nearest double, so that every build of the game
// (whatever C library it links) computes the same bits for the same angle.
#pragma once

namespace vex {

// For |radians| below about 10^6; the game's angles lie within one turn.
double sine(double radians);
double cosine(double radians);

}  // namespace vex
