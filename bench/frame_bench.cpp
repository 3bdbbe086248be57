// Whole frames of play at levels 1 to 10,000, one frame's update alone, a trace record and a
// headless minute, beside the floor they are measured against: a plain copy and clear of a page.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_allocations.h"
#include "bench_world.h"
#include "frontend/program/program.h"
#include "frontend/trace.h"
#include "sim/world_update.h"

namespace vex {
namespace {

constexpr std::size_t pageBytes = 320 * 200;
constexpr int recordsPerTraceFile = 4096;
constexpr int recordsToWarmAFile = 128;

// The heap allocations per iteration of the loop just run, as a counter beside the time.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state)
      : state_(state), before_(bench::allocationCount()) {}
  // Allocations made by work (done with the timing paused) are not counted.
  template <class Work>
  void leaveOut(Work work) {
    const std::int64_t before = bench::allocationCount();
    work();
    before_ += bench::allocationCount() - before;
  }
  ~AllocationCounter() {
    const auto made = static_cast<double>(bench::allocationCount() - before_);
    state_.counters["allocs"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  std::int64_t before_;
};

// A new empty folder of its own under the system's temporary folder, removed with what it holds.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vexshard-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path_ = pattern;
  }
  ~TemporaryFolder() { std::filesystem::remove_all(path_); }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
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

// A level-1 frame's trace record as a run with --trace FILE pays for it: formatted, appended to
// the writer's buffer and, every 64 KiB, written to a regular file (here in a temporary folder).
// The records take sixteen frames of play in turn, so each is another frame's numbers. Every
// 4,096 records (about 3 MB) the file is dropped and a new one begun with the timing paused, so
// a run never grows a file without bound and what is timed is what every record pays.
void BM_TraceFrame(benchmark::State& state) {
  bench::FrameBench bench(1);
  std::vector<GameState> frames;
  for (int i = 0; i < bench::FrameBench::framesPerRestore; ++i) {
    bench.frame();
    frames.push_back(bench.game.state);
  }
  const TemporaryFolder folder;
  const std::string path = folder.path() + "/trace.jsonl";
  const std::vector<std::string> cues{"cueFire"};
  TraceFrame record{0, 43200.25f, std::uint8_t{0x39}, frames.data(), nullptr, cues};
  std::optional<TraceWriter> writer;
  // A new file (the old one dropped unfinished) and its first records, about 100 KB: past its
  // first 64 KiB write, which grows the writer's buffers once, as a run's first frames do.
  const auto beginFile = [&] {
    writer.emplace(path);
    for (int i = 0; i < recordsToWarmAFile; ++i) writer->write(record);
  };
  beginFile();
  AllocationCounter allocations(state);
  for (auto _ : state) {
    const std::size_t index = static_cast<std::size_t>(++record.frame) % frames.size();
    record.state = &frames[index];
    record.clock = 43200.25f + static_cast<float>(index) * 0.05f;
    writer->write(record);
    if (record.frame % recordsPerTraceFile == 0) {
      state.PauseTiming();
      allocations.leaveOut(beginFile);
      state.ResumeTiming();
    }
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
