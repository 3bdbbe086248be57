// The window's picture path: one present of a play page at 4x (1280x960) through the CPU
// scaler, beside a plain memcpy of the same output bytes. "Whole" redraws every row (a new
// surface); "OneFrame" shows a page after the page before it, as play does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "picture/surface_scaler.h"

namespace vex {
namespace {

constexpr Size output{1280, 960};
constexpr std::size_t outputBytes = std::size_t{output.w} * output.h * 4;

// Four rocks, the ship and a shot, moved a little by step, on the visible page.
std::vector<std::uint8_t> playPage(int step) {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  const int x[] = {100, 250, 40, 280};
  const int y[] = {45, 160, 170, 30};
  for (int i = 0; i < 4; ++i) {
    display.drawMacro("B M " + std::to_string(x[i] + step) + ", " + std::to_string(y[i] + step) +
                      "TA " + std::to_string(33 + 10 * step));
    display.drawMacro("S 20 C5 BM-4,0 M+4,+3 M+4,-3 M-2,-3 M-4,0 M-2,+3");
  }
  display.drawMacro("B M 160, 100TA 270");
  display.drawMacro("S8 C3 BM+3,0 M-0,-2 M-6,+2 M+6,+2 M+0,-2 BM-2,+0 P3,3");
  display.copyPage(0, 1);
  const std::span<const std::uint8_t> pixels = display.visiblePixels();
  return {pixels.begin(), pixels.end()};
}

SurfaceScaler::Palette greys() {
  SurfaceScaler::Palette palette{};
  for (std::uint32_t i = 0; i < palette.size(); ++i) palette[i] = 0xFF000000u | i * 0x111111u;
  return palette;
}

void BM_PresentFloor4x(benchmark::State& state) {
  std::vector<std::uint8_t> from(outputBytes, 3), to(outputBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), outputBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(outputBytes));
}
BENCHMARK(BM_PresentFloor4x);

void BM_Present4xWhole(benchmark::State& state) {
  const std::vector<std::uint8_t> page = playPage(0);
  const SurfaceScaler::Palette palette = greys();
  std::vector<std::uint8_t> surface(outputBytes);
  SurfaceScaler scaler;
  scaler.configure({320, 200}, output, true);
  for (auto _ : state) {
    scaler.invalidate();
    benchmark::DoNotOptimize(scaler.scale(page, palette, surface.data(), output.w * 4));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(outputBytes));
}
BENCHMARK(BM_Present4xWhole);

void BM_Present4xOneFrame(benchmark::State& state) {
  const std::vector<std::uint8_t> pages[] = {playPage(0), playPage(1)};
  const SurfaceScaler::Palette palette = greys();
  std::vector<std::uint8_t> surface(outputBytes);
  SurfaceScaler scaler;
  scaler.configure({320, 200}, output, true);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scaler.scale(pages[next], palette, surface.data(), output.w * 4));
    benchmark::ClobberMemory();
    next ^= 1;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(outputBytes));
}
BENCHMARK(BM_Present4xOneFrame);

}  // namespace
}  // namespace vex
