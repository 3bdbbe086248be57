// One frame of play at level 1 (update and drawing) against a plain copy and clear of a page.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_world.h"
#include "present/frame_render.h"
#include "sim/world_update.h"

namespace vex {
namespace {

constexpr std::size_t pageBytes = 320 * 200;

void plainPageCopyAndClear(benchmark::State& state) {
  std::vector<std::uint8_t> from(pageBytes, 3), to(pageBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), pageBytes);
    std::memset(from.data(), 0, pageBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::DoNotOptimize(from.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(plainPageCopyAndClear);

// Four rocks of every size, the ship turning and thrusting, four shots, the status line.
void levelOneFrame(benchmark::State& state) {
  bench::UpdateBench frame(1);
  frame.display.setScreenMode(7, 0, 0, 1);
  for (auto _ : state) {
    frame.restore();
    updateWorld(frame.game);
    renderFrame(frame.game.state, frame.display);
    benchmark::DoNotOptimize(frame.display.visiblePixels().data());
  }
}
BENCHMARK(levelOneFrame);

}  // namespace
}  // namespace vex
