// Display speed: the page copy and clear every frame ends with, beside a plain memcpy and
// memset of the same 64,000 bytes, and the macro strings of a typical frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "platform/display/display.h"

namespace {

constexpr std::size_t pageBytes = 320 * 200;

void plainCopyAndClear(benchmark::State& state) {
  std::vector<unsigned char> source(pageBytes, 5);
  std::vector<unsigned char> destination(pageBytes, 0);
  for (auto _ : state) {
    std::memcpy(destination.data(), source.data(), pageBytes);
    benchmark::ClobberMemory();
    std::memset(source.data(), 0, pageBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 2 * static_cast<std::int64_t>(pageBytes));
}
BENCHMARK(plainCopyAndClear);

void copyPageAndClearScreen(benchmark::State& state) {
  vex::Display display;
  display.setScreenMode(7, 0, 0, 1);
  display.drawMacro("C5 BM0,0 M319,199");
  for (auto _ : state) {
    display.copyPage(0, 1);
    benchmark::ClobberMemory();
    display.clearScreen();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 2 * static_cast<std::int64_t>(pageBytes));
}
BENCHMARK(copyPageAndClearScreen);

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

void drawFrameMacros(benchmark::State& state) {
  vex::Display display;
  display.setScreenMode(7, 0, 0, 1);
  for (auto _ : state) {
    for (std::string_view macro : frameStrings) display.drawMacro(macro);
    benchmark::DoNotOptimize(display.pagePixels(0).data());
    display.clearScreen();
  }
}
BENCHMARK(drawFrameMacros);

void drawShipMacros(benchmark::State& state) {
  vex::Display display;
  display.setScreenMode(7, 0, 0, 1);
  for (auto _ : state) {
    display.drawMacro("B M 160, 100TA 270");
    display.drawMacro("S8 C3 BM+3,0 M-0,-2 M-6,+2 M+6,+2 M+0,-2 BM-2,+0 P3,3");
    benchmark::DoNotOptimize(display.pagePixels(0).data());
    display.clearScreen();
  }
}
BENCHMARK(drawShipMacros);

}  // namespace
