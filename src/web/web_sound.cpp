#include "web/web_sound.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sound/speaker.h"
#include "web/page_bridge.h"

namespace vex {
namespace {

// After the page was held back (a background tab), only the last moment is handed on: the
// rest would sound as one late burst.
constexpr std::int64_t longestHandOverSamples = speakerSampleRateHz / 4;

class WebPacing : public SpeakerPacing {
 public:
  WebPacing(RealClock& clock, SpeakerPlayer& player)
      : clock_(clock), player_(player), startSeconds_(clock.monotonicSeconds()) {}

  void catchUp() override {
    const double elapsed = clock_.monotonicSeconds() - startSeconds_;
    const auto target = static_cast<std::int64_t>(std::llround(elapsed * speakerSampleRateHz));
    std::int64_t count = target - player_.position();
    if (count <= 0) return;
    if (count > longestHandOverSamples) {
      player_.skip(count - longestHandOverSamples);
      count = longestHandOverSamples;
    }
    samples_.resize(static_cast<std::size_t>(count));
    player_.render(samples_);
    page::pushAudio(samples_.data(), static_cast<int>(count));
  }

  void waitUntil(const std::function<bool()>& done) override {
    catchUp();
    while (!done()) {
      clock_.idle();
      catchUp();
    }
  }

 private:
  RealClock& clock_;
  SpeakerPlayer& player_;
  double startSeconds_;
  std::vector<std::int16_t> samples_;
};

}  // namespace

std::unique_ptr<SoundSystem> makeWebSound(RealClock& clock) {
  return makeLocalSound(
      [&clock](SpeakerPlayer& player) { return std::make_unique<WebPacing>(clock, player); });
}

}  // namespace vex
