// The game's random numbers: xoshiro128** with 24-bit singles, seeded from every bit of a double.
#pragma once

#include <array>
#include <cstdint>

#include "platform/services.h"

namespace vex {

// The single in [0, 1) that a 32-bit output gives: its top 24 bits times 2^-24, so never 1.
float unitFromBits(std::uint32_t bits);

class Random : public RandomService {
 public:
  // Starts as if seeded with 0.
  Random();

  // Every bit of the value's pattern goes into the state (through splitmix64), so equal seeds
  // give equal sequences and any other value another one.
  void seedRandom(double seed) override;
  float randomUnit() override;

  // The generator's next raw 32-bit output.
  std::uint32_t nextBits();

 private:
  std::array<std::uint32_t, 4> state_{};
};

}  // namespace vex
