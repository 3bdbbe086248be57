// The speaker's band-limited rendering of a cue beside a naive square wave writing as many
// samples: the player should cost at most a few times the naive loop and far less than real time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "cues/cues.h"
#include "platform/sound/music_macro.h"
#include "platform/sound/sound_queue.h"
#include "platform/sound/speaker_player.h"

namespace {

constexpr std::size_t oneSecond = vex::speakerSampleRateHz;

void BM_AudioSecond(benchmark::State& state) {
  vex::MusicState music;
  const std::vector<vex::SoundEntry> entries = vex::parseMusicMacro(vex::cueTitle, music);
  std::vector<std::int16_t> out(oneSecond);
  for (auto _ : state) {
    vex::SoundQueue queue;
    vex::SpeakerPlayer player(queue);
    for (const vex::SoundEntry& entry : entries) queue.push(entry);
    queue.publish();
    player.render(out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(oneSecond));
}
BENCHMARK(BM_AudioSecond)->Unit(benchmark::kMicrosecond);

void BM_NaiveSquareSecond(benchmark::State& state) {
  std::vector<std::int16_t> out(oneSecond);
  const double dt = 262.0 / vex::speakerSampleRateHz;
  for (auto _ : state) {
    double phase = 0.0;
    for (std::int16_t& sample : out) {
      sample = phase < 0.5 ? std::int16_t{8192} : std::int16_t{-8192};
      phase += dt;
      if (phase >= 1.0) phase -= 1.0;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(oneSecond));
}
BENCHMARK(BM_NaiveSquareSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
