// One frame's update of the simulation at level 1 with four shots in flight, and at level 1000.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_world.h"
#include "sim/world_update.h"

namespace vex {
namespace {

using bench::UpdateBench;

void runUpdates(benchmark::State& state, std::int16_t level) {
  UpdateBench bench(level);
  for (auto _ : state) {
    bench.restore();
    updateWorld(bench.game);
    benchmark::DoNotOptimize(bench.game.state.shipX);
    benchmark::ClobberMemory();
  }
  state.counters["score"] = static_cast<double>(bench.game.state.score);  // stays 0: no hits
}

// The restoring alone, to take out of the figures above.
void restoreOnly(benchmark::State& state, std::int16_t level) {
  UpdateBench bench(level);
  for (auto _ : state) {
    bench.restore();
    benchmark::DoNotOptimize(bench.game.state.shipX);
    benchmark::ClobberMemory();
  }
}

void updateWorldLevelOneFourShots(benchmark::State& state) { runUpdates(state, 1); }
void updateWorldLevelOneThousandFourShots(benchmark::State& state) { runUpdates(state, 1000); }
void restoreLevelOneFourShots(benchmark::State& state) { restoreOnly(state, 1); }
void restoreLevelOneThousandFourShots(benchmark::State& state) { restoreOnly(state, 1000); }

BENCHMARK(updateWorldLevelOneFourShots);
BENCHMARK(restoreLevelOneFourShots);
BENCHMARK(updateWorldLevelOneThousandFourShots);
BENCHMARK(restoreLevelOneThousandFourShots);

}  // namespace
}  // namespace vex
