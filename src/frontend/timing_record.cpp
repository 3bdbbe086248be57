/*
 * Carries one frame at a time from its key read to the sink: frameReads takes the time, frameDone
 * holds the frame in unshown_, and frameShown or pass hands it on.
 */
#include "frontend/timing_record.h"

namespace vex {

TimingRecord::TimingRecord(const std::optional<std::string>& path) {
  if (!path) return;
  file_ = std::make_unique<OutputFile>(*path);
  sink_ = [this](const FrameTiming& timing) { writeTimingLine(*file_, timing); };
}

void TimingRecord::keep(std::function<std::int64_t()> clock,
                        std::function<void(const FrameTiming&)> sink) {
  clock_ = std::move(clock);
  sink_ = std::move(sink);
}

void TimingRecord::frameReads() {
  if (sink_) readMicros_ = clock_();
}

void TimingRecord::frameDone(int frame, std::uint8_t scanCode) {
  if (sink_) unshown_ = FrameTiming{frame, scanCode, readMicros_, {}};
}

void TimingRecord::frameShown() {
  if (!unshown_) return;
  unshown_->shownMicros = clock_();
  pass();
}

void TimingRecord::pass() {
  if (unshown_) sink_(*unshown_);
  // Emptied once handed on, so a pass() after frameShown() does not send the frame twice.
  unshown_.reset();
}

void TimingRecord::finish() {
  pass();  // a frame whose wait the end cut short
  if (file_) file_->commit();
}

}  // namespace vex
