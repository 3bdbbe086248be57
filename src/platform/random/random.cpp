#include "platform/random/random.h"

#include <bit>
#include <cstring>

namespace vex {

namespace {

std::uint64_t splitMix64(std::uint64_t& x) {
  x += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = x;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

float unitFromBits(std::uint32_t bits) { return static_cast<float>(bits >> 8) * 0x1.0p-24f; }

Random::Random() { seedRandom(0.0); }

void Random::seedRandom(double seed) {
  // The seed's bits (std::bit_cast, which the browser build's C++ library lacks).
  std::uint64_t x = 0;
  std::memcpy(&x, &seed, sizeof x);
  const std::uint64_t low = splitMix64(x);
  const std::uint64_t high = splitMix64(x);
  state_ = {static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(low >> 32),
            static_cast<std::uint32_t>(high), static_cast<std::uint32_t>(high >> 32)};
  // xoshiro must not start from all zeros; splitmix64 never gives two zero outputs in a row,
  // but make it plain.
  if (state_ == std::array<std::uint32_t, 4>{}) state_[0] = 1;
}

std::uint32_t Random::nextBits() {
  // xoshiro128** (Blackman and Vigna).
  const std::uint32_t result = std::rotl(state_[1] * 5u, 7) * 9u;
  const std::uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = std::rotl(state_[3], 11);
  return result;
}

float Random::randomUnit() { return unitFromBits(nextBits()); }

}  // namespace vex
