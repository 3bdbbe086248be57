/*
 * Turns the list of best runs into TOML text and back; kept_runs.cpp does the reading and writing
 * of the file itself. parseIndex gives each [[run]] table to readRun with the rank its position
 * calls for, and the first thing that does not fit refuses the whole index, which kept_runs.cpp
 * then rebuilds from the demos. formatIndex neither checks nor escapes what it writes, so dates
 * and demo names must already have the form readRun accepts.
 */
#include "best/store/best_index.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include <toml++/toml.h>

#include "platform/characters.h"

namespace vex {
namespace {

std::string dateText(const toml::date_time& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", unsigned{date.date.year},
                unsigned{date.date.month}, unsigned{date.date.day}, unsigned{date.time.hour},
                unsigned{date.time.minute}, unsigned{date.time.second});
  return text;
}

struct Field {
  const toml::table& run;
  std::string_view key;
};

Parsed<std::int64_t> wholeField(const Field& field) {
  const std::optional<std::int64_t> value = field.run[field.key].value_exact<std::int64_t>();
  // value_exact converts nothing, so 3.0 or "3" is refused like a missing key. The upper bound
  // keeps readRun's cast to int from changing the value: 2147483647 passes, 2147483648 does not.
  if (!value || *value < 0 || *value > std::numeric_limits<int>::max()) {
    return refused(std::string(field.key) + ": expected a whole number from 0");
  }
  return *value;
}

std::string runPlace(const toml::table& run) {
  return "line " + std::to_string(run.source().begin.line) + ": ";
}

Parsed<BestRun> readRun(const toml::table& run, int rank) {
  BestRun read;
  for (auto [key, slot] : {std::pair{"score", &read.score}, std::pair{"level", &read.level},
                           std::pair{"frames", &read.frames}}) {
    const Parsed<std::int64_t> value = wholeField({run, key});
    if (!value) return refused(runPlace(run) + value.problem());
    *slot = static_cast<int>(*value);
  }
  const Parsed<std::int64_t> rankRead = wholeField({run, "rank"});
  if (!rankRead || *rankRead != rank) {
    return refused(runPlace(run) + "rank: expected " + std::to_string(rank));
  }
  const std::optional<toml::date_time> date = run["date"].value_exact<toml::date_time>();
  // An offset is refused because dateText would drop it and pass another zone's time off as local.
  if (!date || date->offset) {
    return refused(runPlace(run) + "date: expected a local date and time");
  }
  read.date = dateText(*date);
  const std::optional<std::string> demo = run["demo"].value_exact<std::string>();
  // The name is later joined to the folder to open, and even remove, the demo, so one with a slash
  // must not get through.
  if (!demo || !isDemoFileName(*demo)) {
    return refused(runPlace(run) + "demo: expected the name of a .demo file beside the index");
  }
  read.demoFile = *demo;
  return read;
}

}  // namespace

bool isDemoFileName(std::string_view name) {
  const auto plain = [](char c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letter || isDigit(c) || c == '-' || c == '_' || c == '.';
  };
  return name.size() > 5 && name.ends_with(".demo") && name.front() != '.' &&
         std::ranges::all_of(name, plain);
}

std::string formatIndex(const std::vector<BestRun>& runs) {
  std::string text =
      "# VEXSHARD's best runs, best first. Each demo beside this file replays to its score;\n"
      "# the program writes this file, and rebuilds it from the demos when it is lost.\n";
  int rank = 0;
  for (const BestRun& run : runs) {
    // The date goes unquoted to be a TOML date-time; in quotes it would be a string, which readRun
    // refuses.
    text += "\n[[run]]\nrank = " + std::to_string(++rank) +
            "\nscore = " + std::to_string(run.score) + "\nlevel = " + std::to_string(run.level) +
            "\nframes = " + std::to_string(run.frames) +
            "\ndate = " + run.date + "\ndemo = \"" + run.demoFile + "\"\n";
  }
  return text;
}

Parsed<std::vector<BestRun>> parseIndex(std::string_view text) {
  toml::table document;
  try {
    document = toml::parse(text);
  } catch (const toml::parse_error& error) {
    return refused("line " + std::to_string(error.source().begin.line) + ": " +
                   std::string(error.description()));
  }
  const toml::node* list = document.get("run");
  // An index of no runs is just formatIndex's two comment lines, with no run key, and reads back
  // as an empty list.
  if (list == nullptr) return std::vector<BestRun>{};
  const toml::array* runs = list->as_array();
  if (runs == nullptr || !runs->is_array_of_tables()) return refused("run: expected [[run]] tables");
  if (runs->size() > keptRunCount) {
    return refused("more than " + std::to_string(keptRunCount) + " runs");
  }
  std::vector<BestRun> read;
  for (const toml::node& node : *runs) {
    // After two runs the next table must say rank 3, so a gap, a repeat or a swap is refused.
    Parsed<BestRun> run = readRun(*node.as_table(), static_cast<int>(read.size()) + 1);
    if (!run) return run.refusal();
    read.push_back(std::move(*run));
  }
  return read;
}

}  // namespace vex
