// The per-frame trace: one JSON object per line with the frame's clock, scan code, state and
// cues, singles written as the shortest decimal that reads back to the same single.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver/state/game_state.h"

namespace vex {

// The shortest decimal text that reads back (as a single) to exactly this value.
std::string shortestSingleText(float value);

// A JSON value standing for a single; traceLine() writes it as shortestSingleText(value).
nlohmann::ordered_json jsonSingle(float value);

struct TraceFrame {
  int frame = 0;
  float clock = 0;
  std::optional<std::uint8_t> scanCode;  // none in frame 0
  const GameState* state = nullptr;
  std::optional<RecordTable<RockRecord>> placed;
  std::vector<std::string> cues;
};

nlohmann::ordered_json traceRecord(const TraceFrame& frame);

// A record as one line of JSON (without the newline), singles in their shortest form.
std::string traceLine(const nlohmann::ordered_json& record);

// Writes records to a file, one line each, as they come.
class TraceWriter {
 public:
  // Throws std::runtime_error naming the path when it cannot be written.
  explicit TraceWriter(const std::string& path);
  void write(const TraceFrame& frame);

 private:
  std::string path_;
  std::ofstream out_;
};

}  // namespace vex
