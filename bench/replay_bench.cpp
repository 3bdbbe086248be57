// Frames of a demo's replay on virtual time, timed as the browser's in-page benchmark times
// them (window.vexshard.frameSeconds), so the two builds compare on the same work.
#include <benchmark/benchmark.h>

#include "frontend/demo.h"
#include "frontend/replay_timing.h"

namespace vex {
namespace {

void BM_SpinReplayFrame(benchmark::State& state) {
  const Demo demo = readDemoFile(VEX_BENCH_DEMO);
  for (auto _ : state) {
    const ReplayTiming timing = timeReplay(demo, 600);
    state.SetIterationTime(timing.seconds / timing.frames);
  }
}
BENCHMARK(BM_SpinReplayFrame)->UseManualTime()->Iterations(20);

}  // namespace
}  // namespace vex
