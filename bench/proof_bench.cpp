// A kept run's proof: a whole demo replayed in-process to its farewell, as a best run is
// checked when it enters and each time it is listed.
#include <benchmark/benchmark.h>

#include <string>

#include "best/run_proof.h"
#include "frontend/whole_file.h"

namespace vex {
namespace {

// An hour of play: thrust held from the first frame carries the ship out of the rocks' reach,
// so the game goes on to the end line, every frame with its rocks drifting and drawn.
void BM_ProveHour(benchmark::State& state) {
  const std::string demo = "vexshard-demo 1\nclock 1\n1 48\nend 216000\n";
  for (auto _ : state) benchmark::DoNotOptimize(proveRun(demo));
}
BENCHMARK(BM_ProveHour)->Unit(benchmark::kMillisecond)->Iterations(5);

// A whole game to its last life, 21,579 frames up to level 46, with many rocks on the field.
void BM_ProveSpinGame(benchmark::State& state) {
  const std::string demo = readWholeFile(VEX_BENCH_DEMO).value();
  for (auto _ : state) benchmark::DoNotOptimize(proveRun(demo));
}
BENCHMARK(BM_ProveSpinGame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace vex
