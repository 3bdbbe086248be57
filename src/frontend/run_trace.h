// The trace of a run: a record a frame (frame 0 as play begins), with the cues started and the
// rocks placed since the record before.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "driver/state/game.h"
#include "frontend/recording_services.h"
#include "frontend/trace.h"

namespace vex {

class RunTrace {
 public:
  RunTrace(const std::optional<std::string>& path, ClockService& clock, CueRecordingSound& sound);

  void levelPlaced(const GameState& state) { placed_ = state.rockTable; }
  // The frame's record (when there is a trace); the cues and placed rocks start afresh.
  void write(int frame, std::optional<std::uint8_t> scanCode, const GameState* state);
  // The file put in place (when there is one); throws OutputError when it cannot be.
  void finish();

 private:
  std::unique_ptr<TraceWriter> writer_;
  ClockService& clock_;
  CueRecordingSound& sound_;
  std::optional<RecordTable<RockRecord>> placed_;
};

}  // namespace vex
