#include "frontend/trace.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace vex {

using Json = nlohmann::ordered_json;

std::string shortestSingleText(float value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

Json jsonSingle(float value) {
  // At most nine significant digits: the double nearest to them prints them back unchanged.
  return Json(std::strtod(shortestSingleText(value).c_str(), nullptr));
}

namespace {

Json rockJson(const RockRecord& rock) {
  return Json{{"x", jsonSingle(rock.x)},         {"y", jsonSingle(rock.y)},
              {"dx", jsonSingle(rock.dx)},       {"dy", jsonSingle(rock.dy)},
              {"angle", jsonSingle(rock.angle)}, {"spin", rock.spin},
              {"size", rock.size},               {"active", rock.active}};
}

Json shotJson(const ShotRecord& shot) {
  return Json{{"x", jsonSingle(shot.x)},   {"y", jsonSingle(shot.y)},
              {"radius", shot.radius},     {"dx", jsonSingle(shot.dx)},
              {"dy", jsonSingle(shot.dy)}, {"active", shot.active}};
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
  out_ << traceRecord(frame).dump() << '\n';
  if (!out_) throw std::runtime_error(path_ + ": cannot be written");
}

}  // namespace vex
