#include "frontend/program/headless_run.h"

#include <optional>
#include <span>
#include <vector>

#include "frontend/game_run.h"
#include "frontend/progress_line.h"
#include "frontend/wav_output.h"
#include "platform/clock/virtual_clock.h"
#include "platform/printable_text.h"
#include "platform/sound/sound_system.h"

namespace vex {
namespace {

// The speaker's samples as they are rendered: streamed to the sound file, and gathered for the
// video until the frame is over, when it takes them beside its pictures.
class SampleFeed : public SampleSink {
 public:
  SampleFeed(WavFile* wav, VideoRecording* video) : wav_(wav), video_(video) {}
  void take(std::span<const std::int16_t> samples) override {
    if (wav_ != nullptr) wav_->take(samples);
    if (video_ != nullptr) pending_.insert(pending_.end(), samples.begin(), samples.end());
  }
  bool used() const { return wav_ != nullptr || video_ != nullptr; }
  void operator()() {
    if (video_ == nullptr) return;
    video_->addSamples(pending_);
    pending_.clear();
  }

 private:
  WavFile* wav_;
  VideoRecording* video_;
  std::vector<std::int16_t> pending_;
};

// What an end-of-run signal does to the video: a headless run's shows the run so far, as its
// other outputs do; the window run's, rendered again after play, is not worth the wait.
enum class VideoOnSignal { keep, drop };

// The video's last pictures and its file put in place, with the progress line kept while the
// last ranges are encoded; a failure is one line, and false.
class VideoOutput : public RunOutput {
 public:
  VideoOutput(VideoRecording& video, const Options& options, VideoOnSignal onSignal,
              Reporter& reporter)
      : video_(video), options_(options), onSignal_(onSignal), reporter_(reporter) {}
  void follow(VirtualClock& clock, GameRun& run, ProgressLine& progress) {
    clock_ = &clock;
    run_ = &run;
    progress_ = &progress;
  }
  bool finish() override;

 private:
  VideoRecording& video_;
  const Options& options_;
  VideoOnSignal onSignal_;
  Reporter& reporter_;
  VirtualClock* clock_ = nullptr;
  GameRun* run_ = nullptr;
  ProgressLine* progress_ = nullptr;
};

bool VideoOutput::finish() {
  if (onSignal_ == VideoOnSignal::drop && interruptRequested()) {
    reportDroppedVideo(options_, reporter_);
    return true;
  }
  const long framesRun = run_->host.framesRun();
  try {
    video_.finish(clock_->elapsedSeconds(), run_->display,
                  [&] { progress_->update(framesRun); });
    progress_->clear();
    return true;
  } catch (const std::exception& error) {
    progress_->clear();
    reporter_.say(error.what());
    return false;
  }
}

int runVirtual(const Options& options, std::unique_ptr<VideoRecording> video,
               VideoOnSignal onSignal, Reporter& reporter) {
  VirtualClock clock(options.replay ? demoStartClock(*options.replay) : options.clock);
  std::optional<WavOutput> wav;
  if (options.audioOutPath) wav.emplace(*options.audioOutPath, reporter);
  SampleFeed feed(wav ? &wav->wav : nullptr, video.get());
  std::unique_ptr<SoundSystem> sound = makeVirtualSound(clock, feed.used() ? &feed : nullptr);
  sound->setMuted(options.mute);
  GameRun run(runSettings(options), clock, sound->speaker(), reporter);
  if (wav) run.addOutput(*wav);
  std::optional<ProgressLine> progress;
  std::optional<VideoOutput> videoOutput;
  if (video) {
    clock.setMoveObserver([&](double to) { video->showUntil(to, run.display); });
    progress.emplace(progressTotal(options.frameLimit,
                                   options.replay ? options.replay->endFrame : std::nullopt));
    videoOutput.emplace(*video, options, onSignal, reporter);
    videoOutput->follow(clock, run, *progress);
    run.addOutput(*videoOutput);
  }
  const double frameSeconds = options.fps > 0 ? 1.0 / options.fps : 0.0;
  run.host.setBetweenFrames([&] {
    run.host.frameShown();  // nothing shows headless: the picture is done
    clock.advance(frameSeconds);
    sound->catchUp();
    feed();
    if (progress) progress->update(run.host.framesRun());
  });
  const RunEnd end = run.play(*sound);
  sound->catchUp();
  sound->stopAll();
  feed();
  if (progress) progress->clear();  // the other outputs may have lines to write first
  return run.finish(end);
}

}  // namespace

std::unique_ptr<VideoRecording> openVideo(const Options& options) {
  if (!options.videoOutPath) return nullptr;
  const VideoFormat format{options.videoWidth, options.videoHeight, 60,
                           static_cast<int>(speakerSampleRateHz), options.videoPlan.reorder};
  return std::make_unique<VideoRecording>(*options.videoOutPath, format,
                                          options.videoPlan.workers);
}

void reportDroppedVideo(const Options& options, Reporter& reporter) {
  reporter.say(printableText(*options.videoOutPath) + " not written: interrupted");
}

int runHeadless(const Options& options, std::unique_ptr<VideoRecording> video,
                Reporter& reporter) {
  return runVirtual(options, std::move(video), VideoOnSignal::keep, reporter);
}

int renderWindowRunVideo(const Options& options, const Demo& demo, int framesRun,
                         std::unique_ptr<VideoRecording> video, Reporter& reporter) {
  Options render;
  render.replay = demo;
  render.frameLimit = framesRun;
  render.fps = options.fps;
  render.mute = options.mute;
  render.videoOutPath = options.videoOutPath;
  return runVirtual(render, std::move(video), VideoOnSignal::drop, reporter);
}

}  // namespace vex
