// When each frame read its key and was shown: written to a file, or kept by the frontend itself
// on its own clock (a page's).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontend/frame_timing.h"
#include "output/output_file.h"

namespace vex {

class TimingRecord {
 public:
  explicit TimingRecord(const std::optional<std::string>& path);

  void keep(std::function<std::int64_t()> clock, std::function<void(const FrameTiming&)> sink);
  bool kept() const { return static_cast<bool>(sink_); }
  // The frame's poll comes next.
  void frameReads();
  // The frame is done, not shown yet.
  void frameDone(int frame, std::uint8_t scanCode);
  // The frame just done is on the screen; at any other moment nothing happens.
  void frameShown();
  // The frame just done goes to the record, shown or not.
  void pass();
  // The file put in place (when there is one); throws OutputError when it cannot be.
  void finish();
  bool hasFile() const { return static_cast<bool>(file_); }

 private:
  std::unique_ptr<OutputFile> file_;
  std::function<std::int64_t()> clock_ = epochMicroseconds;
  std::function<void(const FrameTiming&)> sink_;  // empty: no timing record
  std::int64_t readMicros_ = 0;
  std::optional<FrameTiming> unshown_;  // the frame just done, until shown or passed by
};

}  // namespace vex
