// A video's picture: a 320x200 page into 960x720 4:2:0 planes by the video scaler, beside a
// plain memset of the same planes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "video/video_scaler.h"

namespace vex {
namespace {

constexpr int frameWidth = 960;
constexpr int frameHeight = 720;

struct Planes {
  std::vector<std::uint8_t> luma = std::vector<std::uint8_t>(frameWidth * frameHeight);
  std::vector<std::uint8_t> blue = std::vector<std::uint8_t>(frameWidth * frameHeight / 4);
  std::vector<std::uint8_t> red = std::vector<std::uint8_t>(frameWidth * frameHeight / 4);
  YuvPlanes planes() {
    return {{luma.data(), blue.data(), red.data()}, {frameWidth, frameWidth / 2, frameWidth / 2}};
  }
};

// Stripes of all 16 colours, a change every few pixels each way: more edges than play has.
IndexedPicture stripedPage() {
  IndexedPicture page{320, 200, std::vector<std::uint8_t>(320 * 200), {}};
  for (std::size_t i = 0; i < page.pixels.size(); ++i) {
    page.pixels[i] = static_cast<std::uint8_t>((i % 320 / 7 + i / 320 / 5) % 16);
  }
  for (std::size_t colour = 0; colour < 16; ++colour) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
      page.palette[channel][colour] = static_cast<std::uint8_t>(colour * 16 + channel * 5);
    }
  }
  return page;
}

void BM_VideoPictureFloor(benchmark::State& state) {
  Planes planes;
  for (auto _ : state) {
    std::memset(planes.luma.data(), 1, planes.luma.size());
    std::memset(planes.blue.data(), 2, planes.blue.size());
    std::memset(planes.red.data(), 3, planes.red.size());
    benchmark::DoNotOptimize(planes.luma.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_VideoPictureFloor);

void BM_VideoPicture(benchmark::State& state) {
  const IndexedPicture page = stripedPage();
  Planes planes;
  VideoScaler scaler(frameWidth, frameHeight);
  for (auto _ : state) {
    scaler.scale(page, planes.planes());
    benchmark::DoNotOptimize(planes.luma.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_VideoPicture);

}  // namespace
}  // namespace vex
