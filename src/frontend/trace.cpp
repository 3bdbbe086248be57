#include "frontend/trace.h"

#include <charconv>
#include <stdexcept>

namespace vex {

using Json = nlohmann::ordered_json;

std::string shortestSingleText(float value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

namespace {
// The JSON writer prints doubles in a form that is not always the shortest for a single, so a
// single travels as a string behind this mark, and traceLine() takes off the quotes. The mark
// is a control character, which no other string of a record holds.
constexpr char singleMark = '\x01';
constexpr std::string_view escapedMark = "\"\\u0001";
}  // namespace

Json jsonSingle(float value) { return Json(singleMark + shortestSingleText(value)); }

std::string traceLine(const Json& record) {
  const std::string dumped = record.dump();
  std::string out;
  out.reserve(dumped.size());
  std::size_t from = 0;
  for (std::size_t at; (at = dumped.find(escapedMark, from)) != std::string::npos;) {
    const std::size_t start = at + escapedMark.size();
    const std::size_t end = dumped.find('"', start);
    out.append(dumped, from, at - from);
    out.append(dumped, start, end - start);
    from = end + 1;
  }
  out.append(dumped, from);
  return out;
}

namespace {

Json rockJson(const RockRecord& rock) {
  return Json{{"x", jsonSingle(rock.x)},
              {"y", jsonSingle(rock.y)},
              {"dx", jsonSingle(rock.dx)},
              {"dy", jsonSingle(rock.dy)},
              {"angle", jsonSingle(rock.angle)},
              {"spin", rock.spin},
              {"size", rock.size},
              {"active", rock.active}};
}

Json shotJson(const ShotRecord& shot) {
  return Json{{"x", jsonSingle(shot.x)},   {"y", jsonSingle(shot.y)},   {"radius", shot.radius},
              {"dx", jsonSingle(shot.dx)}, {"dy", jsonSingle(shot.dy)}, {"active", shot.active}};
}

template <class Record, class ToJson>
Json tableJson(const RecordTable<Record>& table, ToJson toJson) {
  Json out = Json::array();
  for (int i = 1; i <= table.upper(); ++i) out.push_back(toJson(table[i]));
  return out;
}

void addState(Json& out, const GameState& s) {
  out["shipX"] = jsonSingle(s.shipX);
  out["shipY"] = jsonSingle(s.shipY);
  out["shipRadius"] = s.shipRadius;
  out["shipVX"] = jsonSingle(s.shipVX);
  out["shipVY"] = jsonSingle(s.shipVY);
  out["shipHeading"] = jsonSingle(s.shipHeading);
  out["shipPresent"] = s.shipPresent;
  out["lives"] = s.lives;
  out["keyLeft"] = s.keyLeft;
  out["keyRight"] = s.keyRight;
  out["keyThrust"] = s.keyThrust;
  out["keyFire"] = s.keyFire;
  out["runState"] = s.runState;
  out["score"] = s.score;
  out["level"] = s.level;
  out["bonusPoints"] = s.bonusPoints;
  out["rocks"] = tableJson(s.rockTable, rockJson);
  out["shots"] = tableJson(s.shotTable, shotJson);
}

}  // namespace

Json traceRecord(const TraceFrame& frame) {
  Json out = Json::object();
  out["frame"] = frame.frame;
  out["clock"] = jsonSingle(frame.clock);
  if (frame.scanCode) out["scanCode"] = *frame.scanCode;
  if (frame.state != nullptr) addState(out, *frame.state);
  if (frame.placed) out["placed"] = tableJson(*frame.placed, rockJson);
  Json cues = Json::array();
  for (const std::string& cue : frame.cues) cues.push_back(cue);
  out["cues"] = std::move(cues);
  return out;
}

TraceWriter::TraceWriter(const std::string& path) : path_(path), out_(path, std::ios::binary) {
  if (!out_) throw std::runtime_error(path + ": cannot be written");
}

void TraceWriter::write(const TraceFrame& frame) {
  out_ << traceLine(traceRecord(frame)) << '\n';
  if (!out_) throw std::runtime_error(path_ + ": cannot be written");
}

}  // namespace vex
