// The macro strings a frame draws, one object at a time: a rock, the ship, a shot, each its
// position string then its shape string, and a whole frame's set.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "platform/display/display.h"

namespace {

constexpr std::string_view rockStrings[] = {"B M 100, 45TA 33",
                                            "S 20 C5 BM-4,0 M+4,+3 M+4,-3 M-2,-3 M-4,0 M-2,+3"};
constexpr std::string_view shipStrings[] = {
    "B M 160, 100TA 270", "S8 C3 BM+3,0 M-0,-2 M-6,+2 M+6,+2 M+0,-2 BM-2,+0 P3,3"};
// A shot under the turn of the last rock drawn, as in play.
constexpr std::string_view shotStrings[] = {"TA 33", "B M 150, 90", "S2 C6 NU1 ND1 NL1 NR1"};

// Four rocks, the ship and two shots, as one frame of play issues them.
constexpr std::string_view frameStrings[] = {
    "B M 100, 45TA 33",   "S 20 C5 BM-4,0 M+4,+3 M+4,-3 M-2,-3 M-4,0 M-2,+3",
    "B M 250, 160TA 300", "S 30 C5 BM-4,0 M+4,+3 M+4,-3 M-2,-3 M-4,0 M-2,+3",
    "B M 40, 170TA 95",   "S 10 C5 BM-4,0 M+4,+3 M+4,-3 M-2,-3 M-4,0 M-2,+3",
    "B M 280, 30TA 180",  "S 20 C5 BM-4,0 M+4,+3 M+4,-3 M-2,-3 M-4,0 M-2,+3",
    "B M 160, 100TA 270", "S8 C3 BM+3,0 M-0,-2 M-6,+2 M+6,+2 M+0,-2 BM-2,+0 P3,3",
    "B M 150, 90",        "S2 C6 NU1 ND1 NL1 NR1",
    "B M 140, 80",        "S2 C6 NU1 ND1 NL1 NR1",
};

// Each iteration draws on a cleared page, as a frame does (the ship's fill depends on it), so
// each figure holds one clearScreen: BM_PageClear.
template <std::size_t count>
void drawStrings(benchmark::State& state, const std::string_view (&strings)[count]) {
  vex::Display display;
  display.setScreenMode(7, 0, 0, 1);
  for (auto _ : state) {
    for (std::string_view macro : strings) display.drawMacro(macro);
    benchmark::DoNotOptimize(display.pagePixels(0).data());
    display.clearScreen();
  }
}

void BM_PageClear(benchmark::State& state) {
  const std::string_view none[] = {""};
  drawStrings(state, none);
}
BENCHMARK(BM_PageClear);

void BM_DrawMacro(benchmark::State& state, std::string_view which) {
  if (which == "rock") drawStrings(state, rockStrings);
  if (which == "ship") drawStrings(state, shipStrings);
  if (which == "shot") drawStrings(state, shotStrings);
  if (which == "frame") drawStrings(state, frameStrings);
}
BENCHMARK_CAPTURE(BM_DrawMacro, rock, "rock");
BENCHMARK_CAPTURE(BM_DrawMacro, ship, "ship");
BENCHMARK_CAPTURE(BM_DrawMacro, shot, "shot");
BENCHMARK_CAPTURE(BM_DrawMacro, frame, "frame");

}  // namespace
