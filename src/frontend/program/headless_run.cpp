#include "frontend/program/headless_run.h"

#include <iostream>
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

// A run on virtual time, as the command line or the window's video asks for it.
struct VirtualRun {
  RunSettings run;
  double startClock = 0;
  int fps = 60;  // 0: unpaced
  bool mute = false;
  std::optional<std::string> audioOutPath;
  std::string videoPath;  // for the video's messages
  bool printsResult = false;  // the farewell's result line to standard output, at the end
};

// What an end-of-run signal does to the video: a headless run's shows the run so far, as its
// other outputs do; the window run's, rendered again after play, is not worth the wait.
enum class VideoOnSignal { keep, drop };

// The video's last pictures and its file put in place, with the progress line kept while the
// last ranges are encoded; a failure is one line, and false.
class VideoOutput : public RunOutput {
 public:
  VideoOutput(VideoRecording& video, const std::string& path, VideoOnSignal onSignal,
              Reporter& reporter)
      : video_(video), path_(path), onSignal_(onSignal), reporter_(reporter) {}
  void follow(VirtualClock& clock, GameRun& run, ProgressLine& progress) {
    clock_ = &clock;
    run_ = &run;
    progress_ = &progress;
  }
  bool finish() override;

 private:
  VideoRecording& video_;
  const std::string& path_;
  VideoOnSignal onSignal_;
  Reporter& reporter_;
  VirtualClock* clock_ = nullptr;
  GameRun* run_ = nullptr;
  ProgressLine* progress_ = nullptr;
};

bool VideoOutput::finish() {
  if (onSignal_ == VideoOnSignal::drop && interruptRequested()) {
    reportDroppedVideo(path_, reporter_);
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

int runVirtual(VirtualRun asked, std::unique_ptr<VideoRecording> video, VideoOnSignal onSignal,
               Reporter& reporter) {
  VirtualClock clock(asked.startClock);
  std::optional<WavOutput> wav;
  if (asked.audioOutPath) wav.emplace(*asked.audioOutPath, reporter);
  SampleFeed feed(wav ? &wav->wav : nullptr, video.get());
  std::unique_ptr<SoundSystem> sound = makeVirtualSound(clock, feed.used() ? &feed : nullptr);
  sound->setMuted(asked.mute);
  const std::optional<int> endFrame = asked.run.replay ? asked.run.replay->endFrame : std::nullopt;
  const std::optional<long> total = progressTotal(asked.run.frameLimit, endFrame);
  GameRun run(std::move(asked.run), clock, sound->speaker(), reporter);
  if (wav) run.addOutput(*wav);
  std::optional<ProgressLine> progress;
  std::optional<VideoOutput> videoOutput;
  if (video) {
    clock.setMoveObserver([&](double to) { video->showUntil(to, run.display); });
    progress.emplace(total);
    videoOutput.emplace(*video, asked.videoPath, onSignal, reporter);
    videoOutput->follow(clock, run, *progress);
    run.addOutput(*videoOutput);
  }
  const double frameSeconds = asked.fps > 0 ? 1.0 / asked.fps : 0.0;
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
  const int status = run.finish(end);
  // After the outputs, as the window prints it: a reader that has gone loses nothing else.
  if (asked.printsResult && end.farewellShown) std::cout << run.host.farewellResult() << std::endl;
  return status;
}

}  // namespace

std::unique_ptr<VideoRecording> openVideo(const Options& options) {
  if (!options.videoOutPath) return nullptr;
  const VideoFormat format{options.videoWidth, options.videoHeight, 60,
                           static_cast<int>(speakerSampleRateHz), options.videoPlan.reorder};
  return std::make_unique<VideoRecording>(*options.videoOutPath, format,
                                          options.videoPlan.workers);
}

void reportDroppedVideo(const std::string& videoPath, Reporter& reporter) {
  reporter.say(printableText(videoPath) + " not written: interrupted");
}

int runHeadless(const Options& options, std::unique_ptr<VideoRecording> video,
                Reporter& reporter) {
  VirtualRun asked{runSettings(options),
                   options.replay ? demoStartClock(*options.replay) : options.clock,
                   options.fps,
                   options.mute,
                   options.audioOutPath,
                   options.videoOutPath.value_or("")};
  // A replay checks a demo's claim: its result is printed, unless a record has the stream.
  asked.printsResult = options.replay && !recordHasStandardOutput(options);
  return runVirtual(std::move(asked), std::move(video), VideoOnSignal::keep, reporter);
}

int renderWindowRunVideo(const Options& options, const Demo& demo, int framesRun,
                         std::unique_ptr<VideoRecording> video, Reporter& reporter) {
  VirtualRun asked{{}, demoStartClock(demo), options.fps, options.mute, {},
                   options.videoOutPath.value_or("")};
  asked.run.replay = demo;
  asked.run.frameLimit = framesRun;
  return runVirtual(std::move(asked), std::move(video), VideoOnSignal::drop, reporter);
}

}  // namespace vex
