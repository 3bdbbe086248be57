#include "frontend/trace.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>

#include "frontend/decimal_text.h"

namespace vex {
namespace {

// Long enough for any single's shortest form ("-1.1754944e-38" is 14 characters).
constexpr std::size_t singleTextCapacity = 24;

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// RapidJSON would widen a single to double and print that; the trace writes the single's own
// shortest form, as a raw number.
// The single's shortest round-trip text in out; its length.
std::size_t writeShortestSingle(float value, char (&out)[singleTextCapacity]) {
#if defined(__cpp_lib_to_chars)
  return static_cast<std::size_t>(std::to_chars(out, out + singleTextCapacity, value).ptr - out);
#else
  // The browser build's C++ library has no floating-point to_chars.
  const std::string text = shortestDecimalByPrintf(value);
  return text.copy(out, singleTextCapacity);
#endif
}

void single(Writer& out, const char* key, float value) {
  char text[singleTextCapacity];
  const std::size_t length = writeShortestSingle(value, text);
  out.Key(key);
  out.RawValue(text, length, rapidjson::kNumberType);
}

void integer(Writer& out, const char* key, int value) {
  out.Key(key);
  out.Int(value);
}

void rock(Writer& out, const RockRecord& r) {
  out.StartObject();
  single(out, "x", r.x);
  single(out, "y", r.y);
  single(out, "dx", r.dx);
  single(out, "dy", r.dy);
  single(out, "angle", r.angle);
  integer(out, "spin", r.spin);
  integer(out, "size", r.size);
  integer(out, "active", r.active);
  out.EndObject();
}

void shot(Writer& out, const ShotRecord& s) {
  out.StartObject();
  single(out, "x", s.x);
  single(out, "y", s.y);
  integer(out, "radius", s.radius);
  single(out, "dx", s.dx);
  single(out, "dy", s.dy);
  integer(out, "active", s.active);
  out.EndObject();
}

template <class Record, class Write>
void table(Writer& out, const char* key, const RecordTable<Record>& records, Write write) {
  out.Key(key);
  out.StartArray();
  for (const Record& record : records.entries()) write(out, record);
  out.EndArray();
}

void state(Writer& out, const GameState& s) {
  single(out, "shipX", s.shipX);
  single(out, "shipY", s.shipY);
  integer(out, "shipRadius", s.shipRadius);
  single(out, "shipVX", s.shipVX);
  single(out, "shipVY", s.shipVY);
  single(out, "shipHeading", s.shipHeading);
  integer(out, "shipPresent", s.shipPresent);
  integer(out, "lives", s.lives);
  integer(out, "keyLeft", s.keyLeft);
  integer(out, "keyRight", s.keyRight);
  integer(out, "keyThrust", s.keyThrust);
  integer(out, "keyFire", s.keyFire);
  integer(out, "runState", s.runState);
  integer(out, "score", s.score);
  integer(out, "level", s.level);
  integer(out, "bonusPoints", s.bonusPoints);
  table(out, "rocks", s.rockTable, rock);
  table(out, "shots", s.shotTable, shot);
}

void record(Writer& out, const TraceFrame& frame) {
  out.StartObject();
  integer(out, "frame", frame.frame);
  single(out, "clock", frame.clock);
  if (frame.scanCode) integer(out, "scanCode", *frame.scanCode);
  if (frame.state != nullptr) state(out, *frame.state);
  if (frame.placed != nullptr) table(out, "placed", *frame.placed, rock);
  out.Key("cues");
  out.StartArray();
  for (const std::string& cue : frame.cues) {
    out.String(cue.data(), static_cast<rapidjson::SizeType>(cue.size()));
  }
  out.EndArray();
  out.EndObject();
}

}  // namespace

std::string shortestSingleText(float value) {
  char text[singleTextCapacity];
  return std::string(text, writeShortestSingle(value, text));
}

struct TraceFormatter::Json {
  rapidjson::StringBuffer buffer;
  Writer writer{buffer};
};

TraceFormatter::TraceFormatter() : json_(std::make_unique<Json>()) {}
TraceFormatter::~TraceFormatter() = default;

std::string_view TraceFormatter::line(const TraceFrame& frame) {
  json_->buffer.Clear();  // keeps its memory for the next record
  json_->writer.Reset(json_->buffer);
  record(json_->writer, frame);
  json_->buffer.Put('\n');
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
