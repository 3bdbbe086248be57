/*
 * Turns a TOML settings file into checked values, lays them under the command line's flags, and
 * writes a file of defaults. applySettings picks the path and readSettingsFile loads the text.
 * parseSettings then tests its size and nesting, parses it, and hands each table's entries to the
 * reader that valueKeys lists for that table and key. A bad value ends the read with a
 * SettingsError that names the file and line, while an unknown key only adds a warning. The action
 * table supplies both the binding keys that are read and the binding lines that are written, so
 * the two stay in step.
 */
#include "frontend/program/settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>

#include <toml++/toml.h>

#include "frontend/whole_file.h"
#include "output/output_file.h"
#include "platform/quoted_text.h"

namespace vex {
namespace {

// A message quotes what the file holds as it is, printable, so it stays one line that cannot
// drive the terminal; the parser quotes a line end or a tab it saw raw, and those read best as
// the file would write them.
std::string oneLine(std::string_view text) {
  std::string out;
  for (std::size_t start = 0;;) {
    // With no line end or tab left, stop is npos, and substr cuts the oversized length down to the
    // rest of the text. A tab between a and b comes out as a\tb, in four visible characters.
    const std::size_t stop = text.find_first_of("\n\t", start);
    out += printableText(text.substr(start, stop - start));
    if (stop == std::string_view::npos) return out;
    out += text[stop] == '\n' ? "\\n" : "\\t";
    start = stop + 1;
  }
}

// Where a value stands, for messages. The file name is held by reference, so a Place must not
// outlive the string it was made from; readTable builds one for a single reader call.
struct Place {
  const std::string& file;
  std::string key;  // "window.scale"
};

// The line is that of the node passed in, so a bad item in a list spread over several lines is
// reported at its own line. Since this never returns, readers can use a value straight after their
// check.
[[noreturn]] void fail(const Place& place, const toml::node& node, const std::string& problem) {
  throw SettingsError(oneLine(place.file + ":" + std::to_string(node.source().begin.line) + ": " +
                              place.key + ": " + problem));
}

bool readBool(const Place& place, const toml::node& node) {
  if (!node.is_boolean()) fail(place, node, "expected true or false");
  return node.as_boolean()->get();
}

int readWhole(const Place& place, const toml::node& node, int low, int high) {
  const std::string allowed =
      "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  if (!node.is_integer()) fail(place, node, allowed);
  // The range is tested on the 64-bit value, before the cast: 4294967297 is refused here, where
  // narrowing it first could have made it 1.
  const std::int64_t value = node.as_integer()->get();
  if (value < low || value > high) fail(place, node, allowed);
  return static_cast<int>(value);
}

ScaleFilter readFilter(const Place& place, const toml::node& node) {
  // A value that is not a string gives nullopt, which equals neither name and so ends in the same
  // message as a wrong name.
  const std::optional<std::string> text = node.value_exact<std::string>();
  if (text == "sharp") return ScaleFilter::sharp;
  if (text == "nearest") return ScaleFilter::nearest;
  fail(place, node, "expected \"sharp\" or \"nearest\"");
}

double readDeadZone(const Place& place, const toml::node& node) {
  // Unlike value_exact, value converts a whole number, so dead-zone = 0 is accepted.
  const std::optional<double> value = node.value<double>();
  // Written as a negated range so that TOML's nan, for which both comparisons are false, is
  // refused too.
  if (!value || !(*value >= 0.0 && *value < 1.0)) {
    fail(place, node, "expected a number from 0 to below 1");
  }
  return *value;
}

// Reads a list of binding names with the given parser, stopping at the first bad one. An empty
// list is valid and gives an empty vector, which leaves the action with no input in that table.
template <typename Input>
std::vector<Input> readInputs(const Place& place, const toml::node& node,
                              Parsed<Input> (*parse)(std::string_view)) {
  const toml::array* list = node.as_array();
  if (list == nullptr) fail(place, node, "expected a list of names, such as [\"Left\"]");
  std::vector<Input> inputs;
  for (const toml::node& item : *list) {
    const std::optional<std::string> name = item.value_exact<std::string>();
    if (!name) fail(place, item, "expected a name in quotes");
    const Parsed<Input> input = parse(*name);
    if (!input) fail(place, item, input.problem());
    inputs.push_back(*input);
  }
  return inputs;
}

using Reader = std::function<void(const Place&, const toml::node&, FileSettings&)>;

// One setting the file may hold and how to store it. The names are views, so what they point at
// must outlive the entry; the string literals and the action table's names are used for them.
struct SettingKey {
  std::string_view table;
  std::string_view key;
  Reader read;
};

// Builds the list of known settings. A new setting needs its row here to be read at all, since
// readTable warns about whatever this list lacks.
std::vector<SettingKey> valueKeys() {
  // clang-format off
  std::vector<SettingKey> keys{
      {"window", "scale",      [](auto& p, auto& n, auto& s) { s.scale = readWhole(p, n, 0, maxScale); }},
      {"window", "fullscreen", [](auto& p, auto& n, auto& s) { s.fullscreen = readBool(p, n); }},
      {"window", "filter",     [](auto& p, auto& n, auto& s) { s.filter = readFilter(p, n); }},
      {"window", "fps",        [](auto& p, auto& n, auto& s) { s.fps = readWhole(p, n, 0, maxFps); }},
      {"window", "pause-on-focus-loss",
                               [](auto& p, auto& n, auto& s) { s.pauseOnFocusLoss = readBool(p, n); }},
      {"sound",  "mute",       [](auto& p, auto& n, auto& s) { s.mute = readBool(p, n); }},
      {"sound",  "volume",     [](auto& p, auto& n, auto& s) { s.volume = readWhole(p, n, 0, maxVolume); }},
      {"best-runs", "keep",    [](auto& p, auto& n, auto& s) { s.keepBestRuns = readBool(p, n); }},
      {"gamepad", "dead-zone", [](auto& p, auto& n, auto& s) { s.bindings.deadZone = readDeadZone(p, n); }},
  };
  // clang-format on
  for (const ActionInfo& info : actionTable()) {
    // The action's enum value is its index in both binding arrays. The readers run after this loop
    // has ended, so they capture the index by value.
    const auto slot = static_cast<std::size_t>(info.action);
    // The assignment replaces the whole slot: a list in the file stands instead of the action's
    // defaults, not beside them.
    keys.push_back({"keys", info.name, [slot](auto& p, auto& n, auto& s) {
                      s.bindings.keys[slot] = readInputs<KeyInput>(p, n, parseKeyInput);
                    }});
    keys.push_back({"gamepad", info.name, [slot](auto& p, auto& n, auto& s) {
                      s.bindings.pad[slot] = readInputs<PadInput>(p, n, parsePadInput);
                    }});
  }
  return keys;
}

// Both names must match, since an action has the same key name under keys and gamepad. The result
// points into the vector, so it is good only while that vector is alive and unchanged.
const SettingKey* findKey(const std::vector<SettingKey>& keys, std::string_view table,
                          std::string_view key) {
  for (const SettingKey& entry : keys) {
    if (entry.table == table && entry.key == key) return &entry;
  }
  return nullptr;
}

// Unknown keys by line, so the warnings come in the file's order.
using Unknown = std::vector<std::pair<std::uint32_t, std::string>>;

// An unknown key is only a warning, so an older program still reads a newer file.
void warnUnknown(const std::string& file, const toml::node& node, const std::string& key,
                 Unknown& unknown) {
  const std::uint32_t line = node.source().begin.line;
  unknown.emplace_back(line, oneLine(file + ":" + std::to_string(line) + ": unknown setting " +
                                     shortenedText(key) + " ignored"));
}

void readTable(const std::string& file, std::string_view name, const toml::node& node,
               const std::vector<SettingKey>& keys, FileSettings& settings, Unknown& unknown) {
  const toml::table* table = node.as_table();
  // A top-level name that is no table, such as scale = 2 written above the first header, is warned
  // about like any unknown key and does not stop the read.
  if (table == nullptr) {
    warnUnknown(file, node, std::string(name), unknown);
    return;
  }
  for (const auto& [key, value] : *table) {
    const std::string fullName = std::string(name) + "." + std::string(key.str());
    if (const SettingKey* entry = findKey(keys, name, key.str())) {
      entry->read(Place{file, fullName}, value, settings);
    } else {
      warnUnknown(file, value, fullName, unknown);
    }
  }
}

std::string quotedList(std::string_view names) {
  std::string out = "[";
  for (const std::string& name : splitDefaultNames(names)) {
    // A size of 1 means only the opening bracket is there, so the first name gets no comma; with
    // no names the result is [].
    if (out.size() > 1) out += ", ";
    out += quotedText(name);
  }
  return out + "]";
}

// A broken line's key as it is written ("scale: "), for a syntax error; empty when it has none.
std::string keyOnLine(std::string_view text, std::uint32_t line) {
  for (std::uint32_t n = 1; n < line && !text.empty(); ++n) {
    const std::size_t end = text.find('\n');
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  const std::string_view row = text.substr(0, text.find('\n'));
  const std::size_t equals = row.find('=');
  if (equals == std::string_view::npos) return {};
  std::string_view key = row.substr(0, equals);
  while (!key.empty() && (key.front() == ' ' || key.front() == '\t')) key.remove_prefix(1);
  while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
  // A very long key is left out of the message altogether, not shortened.
  if (key.empty() || key.size() > 60) return {};
  return std::string(key) + ": ";
}

// The line of the list the file gives an action in a table; 0 when the action keeps its default.
std::uint32_t listLine(const toml::table& document, std::string_view table, Action action) {
  // Looking up a missing table or key in toml++ gives an empty view, not an error, so an absent
  // list ends as a null node. Real lines start at 1, which leaves 0 free to mean absent.
  const toml::node* list = document[table][actionInfo(action).name].node();
  return list != nullptr ? list->source().begin.line : 0;
}

// An input that would do two things at once is refused, at the file's line that bound it last.
void refuseClashes(const toml::table& document, const std::string& file,
                   const InputBindings& bindings) {
  const std::optional<BindingClash> clash = findBindingClash(bindings);
  if (!clash) return;
  const std::string_view table = clash->pad ? "gamepad" : "keys";
  const std::uint32_t firstLine = listLine(document, table, clash->first);
  const std::uint32_t secondLine = listLine(document, table, clash->second);
  const bool secondLast = secondLine >= firstLine;
  const Action blamed = secondLast ? clash->second : clash->first;
  const std::string problem = clashProblem(*clash, blamed, std::min(firstLine, secondLine) == 0);
  throw SettingsError(oneLine(file + ":" + std::to_string(std::max(firstLine, secondLine)) + ": " +
                              std::string(table) + "." + std::string(actionInfo(blamed).name) +
                              ": " + problem));
}

// Where the text nests deeper than maxSettingsNesting (lists, tables and dotted keys together),
// read before parsing: the parser recurses once a level, and a deep enough file would overflow
// the stack. Quoted text and comments do not count.
class NestingScan {
 public:
  explicit NestingScan(std::string_view text) : text_(text) {}

  // One pass over the raw text, giving the line where the limit is first passed. The scan keeps
  // its position between calls, so a scan object serves for one call.
  std::optional<std::uint32_t> tooDeepLine() {
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '#') {
        // The skip consumes the line end without counting it, so newLine has to follow here.
        skipPast("\n", false);
        newLine();
      } else if (c == '"' || c == '\'') {
        skipString(c);
      } else if (c == '\n') {
        newLine();
      } else if (c == '[' || c == '{' || c == '.') {
        // Brackets stay open across lines, but dots count only within their line. A decimal point
        // counts as a dot too: [0.1, 0.2] peaks at 1 + 2 = 3.
        ++(c == '.' ? dots_ : depth_);
        // Tested after the increment, so exactly maxSettingsNesting levels still pass.
        if (depth_ + dots_ > maxSettingsNesting) return line_;
      } else if ((c == ']' || c == '}') && depth_ > 0) {
        --depth_;
      }
    }
    return std::nullopt;
  }

 private:
  void newLine() {
    ++line_;
    dots_ = 0;
  }
  void skipString(char quote) {
    const std::string triple(3, quote);
    // The position is already one past the opening quote, hence the look back by one and the step
    // of only two to clear all three quotes.
    if (text_.substr(at_ - 1, 3) == triple) {
      at_ += 2;
      skipPast(triple, quote == '"');
    } else {
      skipPast(std::string(1, quote), quote == '"');
    }
  }
  // Past the next end, or to the line's end for a one-line string left open; a backslash
  // escapes the next character in basic strings.
  void skipPast(const std::string& end, bool escapes) {
    while (at_ < text_.size()) {
      if (escapes && text_[at_] == '\\') {
        // This can step beyond the end when the backslash is the last character; the loop
        // conditions compare with less-than, so the scan then simply stops.
        at_ += 2;
      } else if (text_.substr(at_, end.size()) == end) {
        at_ += end.size();
        return;
      } else if (text_[at_] == '\n' && end.size() == 1) {
        return;
      } else {
        if (text_[at_] == '\n') ++line_;
        ++at_;
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::uint32_t line_ = 1;
  std::size_t depth_ = 0;
  std::size_t dots_ = 0;
};

// An unset variable and an empty one look the same to callers.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

// Gives a whole FileSettings or throws SettingsError for the faults it finds, so a bad file never
// leaves a half-read result. The nesting scan must stay ahead of toml::parse, which it protects
// from deep recursion.
FileSettings parseSettings(std::string_view text, const std::string& fileName) {
  if (text.size() > maxSettingsBytes) {
    throw SettingsError(oneLine(
        fileName + ": " +
        wholeFileProblemText(WholeFileProblem::tooLarge, "settings file", maxSettingsBytes)));
  }
  if (const std::optional<std::uint32_t> line = NestingScan(text).tooDeepLine()) {
    throw SettingsError(oneLine(fileName + ":" + std::to_string(*line) + ": nested more than " +
                                std::to_string(maxSettingsNesting) + " levels deep"));
  }
  toml::table document;
  try {
    document = toml::parse(text, fileName);
  } catch (const toml::parse_error& error) {
    const std::uint32_t line = error.source().begin.line;
    throw SettingsError(oneLine(fileName + ":" + std::to_string(line) + ": " +
                                keyOnLine(text, line) + std::string(error.description())));
  }
  FileSettings settings;
  const std::vector<SettingKey> keys = valueKeys();
  Unknown unknown;
  for (const auto& [name, node] : document) {
    readTable(fileName, name.str(), node, keys, settings, unknown);
  }
  // Runs once all tables are read, because an input given in the file can clash with another
  // action's default.
  refuseClashes(document, fileName, settings.bindings);
  // toml++ walks a table in key order, not file order, hence the sort by line; being stable, it
  // leaves warnings for one line in the order they were found.
  std::ranges::stable_sort(unknown, {}, &Unknown::value_type::first);
  for (auto& [line, warning] : unknown) settings.warnings.push_back(std::move(warning));
  return settings;
}

FileSettings readSettingsFile(const std::string& path) {
  WholeFileProblem problem{};
  const std::optional<std::string> text = readWholeFile(path, maxSettingsBytes, &problem);
  if (!text) {
    throw SettingsError(printableText(path) + ": " +
                        wholeFileProblemText(problem, "settings file", maxSettingsBytes));
  }
  try {
    return parseSettings(*text, path);
  } catch (const std::bad_alloc&) {
    throw SettingsError(printableText(path) + ": " +
                        wholeFileProblemText(WholeFileProblem::noMemory, ""));
  }
}

// Empty when there is no usable variable: applySettings then goes on without a file, and
// writeSettingsFile reports a usage error.
std::string defaultSettingsPath() {
  const std::string config = environment("XDG_CONFIG_HOME");
  // XDG ignores a relative XDG_CONFIG_HOME.
  if (!config.empty() && config.front() == '/') return config + "/vexshard/vexshard.toml";
  const std::string home = environment("HOME");
  if (home.empty()) return {};
  return home + "/.config/vexshard/vexshard.toml";
}

// The fixed values are literals, so a default changed elsewhere must be changed here by hand,
// while the binding lines follow the action table.
std::string defaultSettingsText() {
  std::string text =
      "# VEXSHARD settings. Every line below is the default; a flag on the command line wins\n"
      "# over this file, and keys this program does not know are ignored with a warning.\n"
      "\n"
      "[window]\n"
      "# Window size as N times 320x240, 1 to 16; 0: the largest that fits comfortably.\n"
      "scale = 0\n"
      "fullscreen = false\n"
      "# \"sharp\": whole-factor enlargement, then a smooth final scale; \"nearest\": plain.\n"
      "filter = \"sharp\"\n"
      "# Frames per second, 0 to 1000; 0 runs unpaced, as the original did.\n"
      "fps = 60\n"
      "# Pause when the window loses the focus.\n"
      "pause-on-focus-loss = false\n"
      "\n"
      "[sound]\n"
      "mute = false\n"
      "# 0 to 100.\n"
      "volume = 100\n"
      "\n"
      "[best-runs]\n"
      "# Keep a game played in the window among the best ten, as the demo that proves its score.\n"
      "keep = true\n"
      "\n"
      "[keys]\n"
      "# Each action takes a list of keys by their SDL scancode names (positions on the\n"
      "# keyboard, whatever its layout), each optionally after Ctrl+, Alt+ or Shift+. A key bound\n"
      "# to one of the game's actions sends the original key's codes. step and fast-forward\n"
      "# work in a replay.\n";
  // These lines belong to whichever header came last, so they must directly follow the keys
  // section's text, as the later loop must follow the gamepad's.
  for (const ActionInfo& info : actionTable()) {
    text += std::string(info.name) + " = " + quotedList(info.defaultKeys) + "\n";
  }
  text +=
      "\n"
      "[gamepad]\n"
      "# Buttons (a, b, x, y, back, start, dpup, dpdown, dpleft, dpright, leftshoulder, ...)\n"
      "# and axis directions (leftx-, leftx+, lefty-, lefty+, rightx..., and the triggers\n"
      "# lefttrigger and righttrigger), as SDL's game controller names them. A key and a button\n"
      "# held for one action act as one held key.\n"
      "# How far a stick or trigger must move before it counts, as a share of its travel.\n"
      "dead-zone = 0.25\n";
  for (const ActionInfo& info : actionTable()) {
    text += std::string(info.name) + " = " + quotedList(info.defaultPad) + "\n";
  }
  return text;
}

void writeDefaultSettings(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  std::error_code error;
  // This check gives the clear message early; what actually protects an existing file is the keep
  // mode of the write below. A failed query counts as no file and goes on to that write.
  if (fs::exists(target, error)) {
    throw std::runtime_error(printableText(path) +
                             ": already exists; move it away or name another file");
  }
  // A bare file name has no parent to create. A failure here is not reported at this point; the
  // write goes ahead regardless.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
  // Written beside the target and linked into place, so no half-written file is ever seen and
  // a file made meanwhile, by another writer too, is never replaced.
  writeOutputFile(path, defaultSettingsText(), OutputFile::Existing::keep);
}

// Options change only after the file has been read in full, so a SettingsError leaves them as the
// command line set them. Bindings, pause-on-focus-loss and the best-runs choice are not copied
// into the options and reach the caller only in the returned value.
FileSettings applySettings(Options& options) {
  // A player's settings never change what a headless run writes, unless named for it.
  if (options.headless && !options.configPath) return {};
  const std::string path = options.configPath.value_or(defaultSettingsPath());
  std::error_code error;
  // A missing file is fine only at the default path; one named on the command line goes on to
  // readSettingsFile, to be reported there.
  if (!options.configPath && (path.empty() || !std::filesystem::exists(path, error))) return {};
  FileSettings file = readSettingsFile(path);
  const auto open = [&](std::string_view flag) { return !options.givenFlags.contains(flag); };
  if (file.scale && open("--scale")) {
    // A scale of 0 becomes no scale at all, which also clears a value already in the options; an
    // fps of 0 is copied as it is and means unpaced.
    options.scale = *file.scale > 0 ? std::optional(*file.scale) : std::nullopt;
  }
  if (file.fullscreen && open("--fullscreen")) options.fullscreen = *file.fullscreen;
  if (file.filter && open("--filter")) options.filter = *file.filter;
  if (file.fps && open("--fps")) options.fps = *file.fps;
  if (file.mute && open("--mute")) options.mute = *file.mute;
  if (file.volume && open("--volume")) options.volume = *file.volume;
  return file;
}

// The file named with the write request comes first, then the configured path, then the default.
// The result can be empty, which the caller must check.
std::string writeConfigTarget(const Options& options) {
  if (options.writeConfig && !options.writeConfig->empty()) return *options.writeConfig;
  return options.configPath.value_or(defaultSettingsPath());
}

}  // namespace vex
