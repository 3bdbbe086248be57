// The sound file as a run's output: opened before play, put in place at the end.
#pragma once

#include <string>

#include "frontend/game_run.h"
#include "output/wav_writer.h"
#include "platform/sound/sound_system.h"

namespace vex {

class WavOutput : public RunOutput {
 public:
  WavOutput(const std::string& path, Reporter& reporter)
      : wav(path, speakerSampleRateHz), reporter_(reporter) {}
  bool finish() override { return writeOrSay(reporter_, [&] { wav.finish(); }); }

  WavFile wav;

 private:
  Reporter& reporter_;
};

}  // namespace vex
