/*
 * Gathers the placed rocks and cues between two records and hands them to the writer with the
 * clock's reading.
 */
#include "frontend/run_trace.h"

namespace vex {

RunTrace::RunTrace(const std::optional<std::string>& path, ClockService& clock,
                   CueRecordingSound& sound)
    : clock_(clock), sound_(sound) {
  if (path) writer_ = std::make_unique<TraceWriter>(*path);
}

void RunTrace::write(int frame, std::optional<std::uint8_t> scanCode, const GameState* state) {
  if (writer_) {
    const RecordTable<RockRecord>* placed = placed_ ? &*placed_ : nullptr;
    writer_->write({frame, clock_.clockSeconds(), scanCode, state, placed, sound_.cues()});
  }
  // Emptied even with no writer, or the cues would pile up for the whole run.
  sound_.clearCues();
  placed_.reset();
}

void RunTrace::finish() {
  if (writer_) writer_->finish();
}

}  // namespace vex
