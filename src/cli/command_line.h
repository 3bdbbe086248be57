// What the command lines of vexshard and vexshard-macro share: help that shows each option's own
// placeholder and nothing the parser adds, checks whose messages say what is allowed, and parse
// errors as one line in our own words.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vex::cli {

// A value as a message shows it: quoted, printable, and cut short when long, so a huge number or
// path does not fill the line.
std::string shownValue(std::string_view text);

// "expected a whole number from LOW to HIGH".
std::string wholeNumberRule(long low, long high);
// Digits only (a minus sign first allowed), within [low, high]; nullopt otherwise.
std::optional<long> readWholeNumber(std::string_view text, long low, long high);

// Checks for CLI11 options. Their messages read "--fps: expected a whole number from 0 to 1000,
// not "abc"", and they add nothing to the help text.
CLI::Validator wholeNumber(long low, long high);
CLI::Validator oneOf(std::vector<std::string> names);
// A finite real number that `allowed` takes; the rule names them ("seconds from 0 to below 1").
CLI::Validator realNumber(bool (*allowed)(double), std::string rule);

// Shows placeholders (FILE, N) as given, without types, defaults, ranges or "REQUIRED"; one
// blank line between the headings.
class PlainHelp : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override;
  std::string make_group(std::string group, bool isPositional,
                         std::vector<const CLI::Option*> options) const override;
  std::string make_positionals(const CLI::App* app) const override;
  std::string make_usage(const CLI::App* app, std::string name) const override;
};
void usePlainHelp(CLI::App& app);

// Rows of a two-column list in a help footer: "  LEFT   RIGHT", the left column padded.
struct HelpRow {
  std::string_view left;
  std::string_view right;
};
std::string helpSection(std::string_view title, const std::vector<HelpRow>& rows);

// The one line for a parse error of app (not help or version), without the program's name.
std::string parseErrorLine(const CLI::App& app, const CLI::ParseError& error);

}  // namespace vex::cli
