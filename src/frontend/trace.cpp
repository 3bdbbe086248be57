#include "frontend/trace.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cstring>

#include "frontend/decimal_text.h"

namespace vex {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// A record's text. Its keys, brackets and commas never change, so each key is copied as one
// constant piece with the punctuation before it (",\"x\":") and its number written after it in
// place; RapidJSON writes the one kind of value that needs escaping, the cues' names.
class RecordText {
 public:
  RecordText(rapidjson::StringBuffer& buffer, Writer& writer) : buffer_(buffer), writer_(writer) {}

  template <std::size_t N>
  void raw(const char (&text)[N]) {
    std::memcpy(buffer_.Push(N - 1), text, N - 1);
  }
  // A single in its own shortest round-trip form (RapidJSON would widen it to double first).
  template <std::size_t N>
  void single(const char (&key)[N], float value) {
    char* const start = keyed(key, shortestSingleCapacity);
    giveBack(start, writeShortestDecimal(value, start), shortestSingleCapacity);
  }
  template <std::size_t N>
  void integer(const char (&key)[N], int value) {
    constexpr std::size_t room = 11;  // "-2147483648"
    char* const start = keyed(key, room);
    giveBack(start, std::to_chars(start, start + room, value).ptr, room);
  }
  void strings(std::span<const std::string> texts) {
    writer_.Reset(buffer_);
    writer_.StartArray();
    for (const std::string& text : texts) {
      writer_.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    }
    writer_.EndArray();
  }

 private:
  // The key and room for a value after it; where the value starts.
  template <std::size_t N>
  char* keyed(const char (&key)[N], std::size_t room) {
    char* const start = buffer_.Push(N - 1 + room);
    std::memcpy(start, key, N - 1);
    return start + N - 1;
  }
  void giveBack(const char* start, const char* end, std::size_t room) {
    buffer_.Pop(room - static_cast<std::size_t>(end - start));
  }

  rapidjson::StringBuffer& buffer_;
  Writer& writer_;
};

void rock(RecordText& out, const RockRecord& r) {
  out.single(R"({"x":)", r.x);
  out.single(R"(,"y":)", r.y);
  out.single(R"(,"dx":)", r.dx);
  out.single(R"(,"dy":)", r.dy);
  out.single(R"(,"angle":)", r.angle);
  out.integer(R"(,"spin":)", r.spin);
  out.integer(R"(,"size":)", r.size);
  out.integer(R"(,"active":)", r.active);
  out.raw("}");
}

void shot(RecordText& out, const ShotRecord& s) {
  out.single(R"({"x":)", s.x);
  out.single(R"(,"y":)", s.y);
  out.integer(R"(,"radius":)", s.radius);
  out.single(R"(,"dx":)", s.dx);
  out.single(R"(,"dy":)", s.dy);
  out.integer(R"(,"active":)", s.active);
  out.raw("}");
}

// key is the array's key with its opening bracket.
template <std::size_t N, class Record, class Write>
void table(RecordText& out, const char (&key)[N], const RecordTable<Record>& records, Write write) {
  out.raw(key);
  bool first = true;
  for (const Record& record : records.entries()) {
    if (!first) out.raw(",");
    first = false;
    write(out, record);
  }
  out.raw("]");
}

void state(RecordText& out, const GameState& s) {
  out.single(R"(,"shipX":)", s.shipX);
  out.single(R"(,"shipY":)", s.shipY);
  out.integer(R"(,"shipRadius":)", s.shipRadius);
  out.single(R"(,"shipVX":)", s.shipVX);
  out.single(R"(,"shipVY":)", s.shipVY);
  out.single(R"(,"shipHeading":)", s.shipHeading);
  out.integer(R"(,"shipPresent":)", s.shipPresent);
  out.integer(R"(,"lives":)", s.lives);
  out.integer(R"(,"keyLeft":)", s.keyLeft);
  out.integer(R"(,"keyRight":)", s.keyRight);
  out.integer(R"(,"keyThrust":)", s.keyThrust);
  out.integer(R"(,"keyFire":)", s.keyFire);
  out.integer(R"(,"runState":)", s.runState);
  out.integer(R"(,"score":)", s.score);
  out.integer(R"(,"level":)", s.level);
  out.integer(R"(,"bonusPoints":)", s.bonusPoints);
  table(out, R"(,"rocks":[)", s.rockTable, rock);
  table(out, R"(,"shots":[)", s.shotTable, shot);
}

void record(RecordText& out, const TraceFrame& frame) {
  out.integer(R"({"frame":)", frame.frame);
  out.single(R"(,"clock":)", frame.clock);
  if (frame.scanCode) out.integer(R"(,"scanCode":)", *frame.scanCode);
  if (frame.state != nullptr) state(out, *frame.state);
  if (frame.placed != nullptr) table(out, R"(,"placed":[)", *frame.placed, rock);
  out.raw(R"(,"cues":)");
  out.strings(frame.cues);
  out.raw("}\n");
}

}  // namespace

struct TraceFormatter::Json {
  rapidjson::StringBuffer buffer;
  Writer writer{buffer};
};

TraceFormatter::TraceFormatter() : json_(std::make_unique<Json>()) {}
TraceFormatter::~TraceFormatter() = default;

std::string_view TraceFormatter::line(const TraceFrame& frame) {
  json_->buffer.Clear();  // keeps its memory for the next record
  RecordText text(json_->buffer, json_->writer);
  record(text, frame);
  return {json_->buffer.GetString(), json_->buffer.GetSize()};
}

std::string traceLine(const TraceFrame& frame) {
  TraceFormatter formatter;
  const std::string_view line = formatter.line(frame);
  return std::string(line.substr(0, line.size() - 1));
}

void TraceWriter::write(const TraceFrame& frame) {
  out_.write(formatter_.line(frame));
  out_.endRecord();
}

}  // namespace vex
