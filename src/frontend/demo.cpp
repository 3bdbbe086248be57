/*
 * Turns demo text into a Demo and back, and builds a Demo from live key bytes. The parser takes
 * the text line by line in a fixed order: the header, the clock line, frame lines in ascending
 * order, then at most one end line, with blank lines and # lines skipped. Whatever breaks that
 * order or a value's range is thrown as a DemoError naming the file and, where one is to blame,
 * the line. Reading a file or raw bytes adds a size cap and a message for lack of memory around
 * the same parser. formatDemo writes the form the parser reads.
 */
#include "frontend/demo.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <new>
#include <optional>

#include "frontend/decimal_text.h"
#include "frontend/whole_file.h"
#include "platform/characters.h"
#include "platform/decimal_number.h"
#include "platform/printable_text.h"
#include "platform/quoted_text.h"
#include "platform/services.h"

namespace vex {
namespace {

// Hands out views into the text, which must outlive them. number is the line last returned,
// counted from 1 with ignored lines included, so error messages match an editor's numbering.
struct LineReader {
  std::string_view text;
  std::size_t position = 0;
  int number = 0;

  bool next(std::string_view& line) {
    if (position >= text.size()) return false;
    std::size_t end = text.find('\n', position);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(position, end - position);
    // May step one past the end of the text, which the >= test above allows for; a final newline
    // therefore yields no extra empty line.
    position = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isBlank(s[i])) ++i;
    std::size_t start = i;
    while (i < s.size() && !isBlank(s[i])) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// An editor may start a saved file with a byte-order mark, which hides the header from a reader.
std::string_view byteOrderMarkOf(std::string_view text) {
  constexpr std::pair<std::string_view, std::string_view> marks[] = {
      {"\xEF\xBB\xBF", "UTF-8"}, {"\xFF\xFE", "UTF-16"}, {"\xFE\xFF", "UTF-16"}};
  for (const auto& [mark, encoding] : marks) {
    if (text.starts_with(mark)) return encoding;
  }
  return {};
}

// A # counts as a comment only at the start of a line; after scan codes it is taken as a word and
// refused as a hex byte.
bool ignored(std::string_view line) {
  std::string_view t = trim(line);
  return t.empty() || t.front() == '#';
}

// Good for one run(), which moves the finished demo out.
class Parser {
 public:
  Parser(std::string_view text, const std::string& fileName) : reader_{text}, file_(fileName) {}

  Demo run() {
    std::string_view line;
    if (const std::string_view encoding = byteOrderMarkOf(reader_.text); !encoding.empty()) {
      fail(1, "starts with a " + std::string(encoding) +
                  " byte-order mark; a demo is plain text that starts " + quotedText(demoHeader));
    }
    if (!nextLine(line)) fail(0, "empty demo, expected " + quotedText(demoHeader));
    if (trim(line) != demoHeader) fail("expected " + quotedText(demoHeader));
    if (!nextLine(line)) fail(0, "missing \"clock SECONDS\" line");
    demo_.clock = parseClock(line);
    // Reserved at once, so a long demo is never held twice in growing; by the lines that can
    // be frames, so blank lines and comments reserve nothing.
    demo_.frames.reserve(frameLinesLeft());
    while (nextLine(line)) {
      // Tested before the line is looked at, so a second end line is refused as well.
      if (demo_.endFrame) fail("nothing may follow the \"end FRAME\" line");
      // front() has a word to return because nextLine passes over blank lines.
      if (words(line).front() == "end") {
        demo_.endFrame = parseEnd(line);
      } else {
        demo_.frames.push_back(parseFrame(line));
      }
    }
    return std::move(demo_);
  }

 private:
  bool nextLine(std::string_view& line) {
    while (reader_.next(line)) {
      if (!ignored(line)) return true;
    }
    return false;
  }

  std::size_t frameLinesLeft() const {
    // Counts on a copy, leaving the real reader's position and line number alone. An end line is
    // counted too, so the result is an upper bound.
    LineReader rest = reader_;
    std::size_t count = 0;
    for (std::string_view line; rest.next(line);) count += ignored(line) ? 0u : 1u;
    return count;
  }

  [[noreturn]] void fail(const std::string& problem) const { fail(reader_.number, problem); }

  [[noreturn]] void fail(int lineNumber, const std::string& problem) const {
    std::string where = lineNumber > 0 ? file_ + ":" + std::to_string(lineNumber) : file_;
    throw DemoError(where + ": " + problem);
  }

  double parseClock(std::string_view line) const {
    std::vector<std::string_view> w = words(line);
    if (w.size() != 2 || w[0] != "clock") fail("expected \"clock SECONDS\"");
    double value = 0;
    if (!readDecimal(w[1], value) || !std::isfinite(value)) {
      fail("clock " + quotedText(w[1]) + " is not a number");
    }
    if (!isTimeOfDay(value)) fail("clock must be from 0 to below 86400");
    return value;
  }

  // "end F": the run's last frame, 0 when it ended during the title; no key line after it.
  int parseEnd(std::string_view line) const {
    std::vector<std::string_view> w = words(line);
    int frame = -1;
    if (w.size() == 2) {
      auto [end, error] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), frame);
      // "12x" has already stored 12 by the time the leftover x is noticed, so the value is reset
      // for the check below to refuse it.
      if (error != std::errc() || end != w[1].data() + w[1].size()) frame = -1;
    }
    if (frame < 0) fail("expected \"end FRAME\" with a frame number from 0");
    // The end may equal the last key frame but not precede it: after a line for frame 40, "end 40"
    // passes and "end 39" fails.
    if (!demo_.frames.empty() && demo_.frames.back().frame > frame) {
      fail("end " + std::to_string(frame) + " comes before frame " +
           std::to_string(demo_.frames.back().frame));
    }
    return frame;
  }

  DemoFrame parseFrame(std::string_view line) const {
    std::vector<std::string_view> w = words(line);
    DemoFrame frame;
    auto [end, error] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), frame.frame);
    if (error != std::errc() || end != w[0].data() + w[0].size() || frame.frame < 1) {
      fail("frame " + quotedText(w[0]) + " is not a frame number from 1");
    }
    // Keeps the frames strictly ascending, so a repeated frame number is refused rather than
    // merged.
    if (!demo_.frames.empty() && frame.frame <= demo_.frames.back().frame) {
      fail("frame " + std::to_string(frame.frame) + " does not follow frame " +
           std::to_string(demo_.frames.back().frame));
    }
    if (w.size() < 2) fail("frame " + std::to_string(frame.frame) + " has no scan codes");
    for (std::size_t i = 1; i < w.size(); ++i) frame.bytes.push_back(parseByte(w[i]));
    return frame;
  }

  std::uint8_t parseByte(std::string_view word) const {
    unsigned value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
    // Two hex digits reach 0xFF at most, so the cast below loses nothing. A 0x prefix fails, since
    // reading stops at the x.
    if (word.size() > 2 || error != std::errc() || end != word.data() + word.size()) {
      fail(quotedText(word) + " is not a hex byte");
    }
    return static_cast<std::uint8_t>(value);
  }

  LineReader reader_;
  std::string file_;
  Demo demo_;
};


std::string hexByte(std::uint8_t byte) {
  constexpr char digits[] = "0123456789abcdef";
  return {digits[byte >> 4], digits[byte & 0x0F]};
}

}  // namespace

// A clock of 0.1 stored as a single, about 0.100000001, gives back 0.1, while 12.344 stays as it
// is because 12.34 is a different single. The day's bound matters at the top: 86399.999 rounds to
// 86400, which is the same single but no longer a time of day, so the value itself is returned.
double demoStartClock(const Demo& demo) {
  const double hundredth = std::round(demo.clock * 100.0) / 100.0;
  const bool singleOfIt = static_cast<float>(hundredth) == static_cast<float>(demo.clock);
  return singleOfIt && hundredth < secondsPerDay ? hundredth : demo.clock;
}

Demo parseDemo(std::string_view text, const std::string& fileName) {
  return Parser(text, fileName).run();
}

Demo readDemoFile(const std::string& path) {
  const std::string name = printableText(path);
  WholeFileProblem problem{};
  const std::optional<std::string> text = readWholeFile(path, maxInputFileBytes, &problem);
  if (!text) throw DemoError(name + ": " + wholeFileProblemText(problem, "demo"));
  return parseDemoBytes(*text, name);
}

// Only running out of memory is translated here; the parser's own DemoError passes through
// unchanged.
Demo parseDemoBytes(std::string_view bytes, const std::string& fileName) {
  if (bytes.size() > maxInputFileBytes) {
    throw DemoError(fileName + ": " + wholeFileProblemText(WholeFileProblem::tooLarge, "demo"));
  }
  try {
    return parseDemo(bytes, fileName);
  } catch (const std::bad_alloc&) {
    throw DemoError(fileName + ": " + wholeFileProblemText(WholeFileProblem::noMemory, "demo"));
  }
}

// The clock is written in its shortest exact form, so it reads back to the same double. Frame 12
// with bytes 0x4B and 0xCB becomes "12 4b cb". A frame needs at least one byte, as parseFrame
// refuses a line without codes.
std::string formatDemo(const Demo& demo) {
  std::string out = std::string(demoHeader) + "\nclock " + shortestDecimal(demo.clock) + "\n";
  for (const DemoFrame& frame : demo.frames) {
    out += std::to_string(frame.frame);
    for (std::uint8_t byte : frame.bytes) {
      out += ' ';
      out += hexByte(byte);
    }
    out += "\n";
  }
  if (demo.endFrame) out += "end " + std::to_string(*demo.endFrame) + "\n";
  return out;
}

// Compares with the last frame alone, so calls must come in ascending frame order; two bytes for
// frame 3 and one for frame 7 make two entries. The clock and end frame are not touched and keep
// their defaults in demo().
void DemoRecorder::add(int frame, std::uint8_t byte) {
  if (demo_.frames.empty() || demo_.frames.back().frame != frame) {
    demo_.frames.push_back(DemoFrame{frame, {}});
  }
  demo_.frames.back().bytes.push_back(byte);
}

}  // namespace vex
