// Demo files: a run's clock value and the scan code bytes the keyboard sent, by frame.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vex {

struct DemoFrame {
  int frame = 0;  // 1 is the first frame of play
  std::vector<std::uint8_t> bytes;
  bool operator==(const DemoFrame&) const = default;
};

struct Demo {
  double clock = 0;               // the value the random generator was seeded with
  std::vector<DemoFrame> frames;  // ascending, no frame twice
  std::optional<int> endFrame;    // the run's last frame: a replay's play ends after it
  bool operator==(const Demo&) const = default;
};

// what() is one line: "FILE:LINE: problem" (or "FILE: problem" when no line is to blame).
class DemoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view demoHeader = "vexshard-demo 1";

// The clock reading the recorded run started from, so a replay reads the same clock: a
// recorded seed is the single of a whole hundredth (singles lie closer together than a
// hundredth all day long), which is taken back; any other value is taken as it is.
double demoStartClock(const Demo& demo);

Demo parseDemo(std::string_view text, const std::string& fileName);
Demo readDemoFile(const std::string& path);
// A demo's bytes read by other means (the browser's files and links), with readDemoFile's
// verdicts: the same size cap and message, then parseDemo's.
Demo parseDemoBytes(std::string_view bytes, const std::string& fileName);
std::string formatDemo(const Demo& demo);

// Collects a run's bytes by frame while it is played.
class DemoRecorder {
 public:
  void add(int frame, std::uint8_t byte);
  const Demo& demo() const { return demo_; }

 private:
  Demo demo_;
};

}  // namespace vex
