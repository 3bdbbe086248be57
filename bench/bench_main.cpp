// The benchmarks' main: runs them all as Google Benchmark does, then sets each figure beside its
// floor as the targets' ratios, and counts heap allocations so a benchmark can show it makes none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_allocations.h"

namespace {

std::atomic<std::int64_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace vex::bench {

std::int64_t allocationCount() { return allocations.load(std::memory_order_relaxed); }

}  // namespace vex::bench

namespace {

// CPU nanoseconds per iteration of each benchmark: the median when repeated, else its one run.
class FigureReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so a saved run reads as plain text.
  FigureReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const double ns =
          run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[name] = ns;
      } else if (run.run_type == Run::RT_Iteration) {
        singles_[name] = ns;
      }
    }
  }

  // A figure, or a negative number when that benchmark did not run.
  double figure(const std::string& name) const {
    if (const auto found = medians_.find(name); found != medians_.end()) return found->second;
    if (const auto found = singles_.find(name); found != singles_.end()) return found->second;
    return -1;
  }

 private:
  std::map<std::string, double> medians_;
  std::map<std::string, double> singles_;
};

struct Target {
  std::string what;
  double ratio;  // negative: not measured in this run
  double limit;
};

// The targets that this run measured, each as a ratio that must stay at or below its limit.
std::vector<Target> targets(const FigureReporter& r) {
  const double floor = r.figure("BM_PageFloor");
  const double f1 = r.figure("BM_Frame/1");
  const double f10 = r.figure("BM_Frame/10");
  const double f100 = r.figure("BM_Frame/100");
  const double f1000 = r.figure("BM_Frame/1000");
  const double f10000 = r.figure("BM_Frame/10000");
  const auto known = [](std::initializer_list<double> figures) {
    return std::all_of(figures.begin(), figures.end(), [](double f) { return f >= 0; });
  };
  const auto ratio = [&](double a, double b) { return known({a, b}) && b > 0 ? a / b : -1; };
  const double rock = (f1000 - f100) / 900;
  const double rockLow = (f100 - f10) / 90;
  const double rockHigh = (f10000 - f1000) / 9000;
  const auto spread = [&](double a, double b) {
    return a > 0 && b > 0 ? std::max(a, b) / std::min(a, b) : -1;
  };
  std::vector<Target> out{
      {"BM_Frame/1 / BM_PageFloor", ratio(f1, floor), 2.0},
      {"one more rock (Frame/1000 - Frame/100) / 900 / BM_PageFloor",
       known({f100, f1000, floor}) ? ratio(rock, floor) : -1, 0.1},
      {"rock cost 10..100 against 100..1000 (larger / smaller)",
       known({f10, f100, f1000}) ? spread(rockLow, rock) : -1, 1.5},
      {"rock cost 1000..10000 against 100..1000 (larger / smaller)",
       known({f100, f1000, f10000}) ? spread(rockHigh, rock) : -1, 1.5},
      {"BM_TraceFrame / BM_Frame/1", ratio(r.figure("BM_TraceFrame"), f1), 1.0},
      {"BM_AudioSecond / BM_NaiveSquareSecond",
       ratio(r.figure("BM_AudioSecond"), r.figure("BM_NaiveSquareSecond")), 2.0},
      {"BM_VideoPicture / BM_VideoPictureFloor",
       ratio(r.figure("BM_VideoPicture"), r.figure("BM_VideoPictureFloor")), 30.0},
      {"BM_ProveHour in seconds: an hour of play proved", ratio(r.figure("BM_ProveHour/iterations:5"), 1e9),
       0.5},
  };
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  bool allMet = true;
  std::printf("\nTargets (CPU time; medians when repeated):\n");
  for (const Target& target : targets(reporter)) {
    if (target.ratio < 0) {
      std::printf("  %-62s      -  <= %-4g not measured\n", target.what.c_str(), target.limit);
      continue;
    }
    const bool met = target.ratio <= target.limit;
    allMet = allMet && met;
    std::printf("  %-62s %6.3f  <= %-4g %s\n", target.what.c_str(), target.ratio, target.limit,
                met ? "met" : "MISSED");
  }
  return allMet ? 0 : 1;
}
