// The per-frame trace: one JSON object per line with the frame's clock, scan code, state and
// cues, singles written as the shortest decimal that reads back to the same single.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "driver/state/game_state.h"
#include "output/output_file.h"

namespace vex {

struct TraceFrame {
  int frame = 0;
  float clock = 0;
  std::optional<std::uint8_t> scanCode;  // none in frame 0
  const GameState* state = nullptr;
  const RecordTable<RockRecord>* placed = nullptr;  // only in a frame where a level started
  std::span<const std::string> cues;
};

// Formats records into one buffer it keeps, so a record costs no heap allocation once the
// buffer has grown to a record's size.
class TraceFormatter {
 public:
  TraceFormatter();
  ~TraceFormatter();
  TraceFormatter(const TraceFormatter&) = delete;
  TraceFormatter& operator=(const TraceFormatter&) = delete;

  // The record as one line of JSON with its newline; valid until the next call.
  std::string_view line(const TraceFrame& frame);

 private:
  struct Json;
  std::unique_ptr<Json> json_;
};

// A record as one line of JSON (without the newline), singles in their shortest form.
std::string traceLine(const TraceFrame& frame);

// Writes records to a file ("-": standard output), one line each, as they come.
class TraceWriter {
 public:
  // Throws OutputError naming the path when it cannot be created.
  explicit TraceWriter(const std::string& path) : out_(path) {}
  void write(const TraceFrame& frame);
  // Puts the finished file in place; throws OutputError when any of it could not be written.
  void finish() { out_.commit(); }

 private:
  OutputFile out_;
  TraceFormatter formatter_;
};

}  // namespace vex
