// The simulation's number rule in two words: singles widen to double, results round to single.
#pragma once

namespace vex {

constexpr double wide(float value) { return static_cast<double>(value); }
constexpr float toSingle(double value) { return static_cast<float>(value); }

}  // namespace vex
