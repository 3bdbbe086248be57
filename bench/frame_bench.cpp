// Whole frames of play at levels 1 to 10,000, one frame's update alone, a trace record and a
// headless minute, beside the floor they are measured against: a plain copy and clear of a page.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_allocations.h"
#include "bench_world.h"
#include "frontend/program/program.h"
#include "frontend/trace.h"
#include "sim/world_update.h"

namespace vex {
namespace {

constexpr std::size_t pageBytes = 320 * 200;

// The heap allocations per iteration of the loop just run, as a counter beside the time.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state)
      : state_(state), before_(bench::allocationCount()) {}
  ~AllocationCounter() {
    const auto made = static_cast<double>(bench::allocationCount() - before_);
    state_.counters["allocs"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  std::int64_t before_;
};

void BM_PageFloor(benchmark::State& state) {
  std::vector<std::uint8_t> from(pageBytes, 3), to(pageBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), pageBytes);
    benchmark::ClobberMemory();
    std::memset(from.data(), 0, pageBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::DoNotOptimize(from.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PageFloor);

// The display's own page copy and clear, as a frame ends.
void BM_PageCopyAndClear(benchmark::State& state) {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  display.drawMacro("C5 BM0,0 M319,199");
  for (auto _ : state) {
    display.copyPage(0, 1);
    display.clearScreen();
    benchmark::DoNotOptimize(display.visiblePixels().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PageCopyAndClear);

void BM_Frame(benchmark::State& state) {
  bench::FrameBench bench(static_cast<std::int16_t>(state.range(0)));
  for (int i = 0; i < bench::FrameBench::framesPerRestore; ++i) bench.frame();  // warm buffers
  AllocationCounter allocations(state);
  for (auto _ : state) {
    bench.frame();
    benchmark::DoNotOptimize(bench.display.visiblePixels().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

// The simulation's part of a frame alone (the state restored each time, so nothing is hit).
void BM_UpdateWorld(benchmark::State& state) {
  bench::FrameBench bench(static_cast<std::int16_t>(state.range(0)));
  for (auto _ : state) {
    bench.restore();
    updateWorld(bench.game);
    benchmark::DoNotOptimize(bench.game.state.shipX);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UpdateWorld)->Arg(1)->Arg(1000);

// One trace record of a level-1 frame, formatted and written to a file.
void BM_TraceFrame(benchmark::State& state) {
  bench::FrameBench bench(1);
  bench.frame();
  TraceWriter writer("/dev/null");
  const std::vector<std::string> cues{"cueFire"};
  TraceFrame record{1, 43200.25f, std::uint8_t{0x39}, &bench.game.state, nullptr, cues};
  writer.write(record);
  AllocationCounter allocations(state);
  for (auto _ : state) {
    ++record.frame;
    writer.write(record);
  }
}
BENCHMARK(BM_TraceFrame);

// The program in-process: title, 3,600 frames of the spinning demo, farewell; no outputs.
void BM_HeadlessMinute(benchmark::State& state) {
  const char* argv[] = {"vexshard", "--headless", "--replay", VEX_BENCH_DEMO, "--frames", "3600"};
  for (auto _ : state) {
    if (runProgram(6, argv) != 0) state.SkipWithError("the headless run failed");
  }
}
BENCHMARK(BM_HeadlessMinute)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vex
