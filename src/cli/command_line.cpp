/*
 * Bends CLI11 to the program's own wording in its checks, its help and its errors. Each validator
 * returns an empty string to accept a value, or else the message, which CLI11 throws as a parse
 * error with the option's name in front; parseErrorLine then makes one line of it. PlainHelp
 * replaces pieces of the help that CLI11's formatter puts together, once usePlainHelp has set it
 * on the app.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/decimal_number.h"
#include "platform/quoted_text.h"

namespace vex::cli {
namespace {

constexpr std::size_t helpIndent = 2;
constexpr std::size_t helpGap = 3;
constexpr std::size_t optionColumn = 26;

std::string joinedNames(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The last name is joined by " or ", the others by commas: a, b and c give "a, b or c".
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

// CLI11 starts its messages about an option with the option's name and a colon.
std::string optionNameOf(const std::string& message) {
  const std::size_t colon = message.find(':');
  return colon == std::string::npos ? std::string() : message.substr(0, colon);
}

std::string unexpectedArguments(const CLI::App& app) {
  const std::vector<std::string> extras = app.remaining(true);
  if (extras.empty()) return "unexpected argument";
  const std::string& first = extras.front();
  const bool option = first.size() > 1 && first[0] == '-';
  return (option ? "unknown option " : "unexpected argument ") + shownValue(first);
}

std::string oneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

std::string shownValue(std::string_view text) { return shortQuotedText(text); }

std::string wholeNumberRule(long low, long high) {
  return "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

std::optional<long> readWholeNumber(std::string_view text, long low, long high) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, problem] = std::from_chars(text.data(), end, value);
  // from_chars reports an empty text or an overflow in problem, but stops without complaint at the
  // x of "12x", which is why stop must also be the end.
  if (problem != std::errc() || stop != end || value < low || value > high) return std::nullopt;
  return value;
}

CLI::Validator wholeNumber(long low, long high) {
  return CLI::Validator(
      [low, high](std::string& text) -> std::string {
        if (readWholeNumber(text, low, high)) return {};
        return wholeNumberRule(low, high) + ", not " + shownValue(text);
      },
      "");
}

CLI::Validator oneOf(std::vector<std::string> names) {
  // names is captured by copy because the validator is used after this call has returned.
  return CLI::Validator(
      [names](std::string& text) -> std::string {
        if (std::find(names.begin(), names.end(), text) != names.end()) return {};
        return "expected " + joinedNames(names) + ", not " + shownValue(text);
      },
      "");
}

CLI::Validator realNumber(bool (*allowed)(double), std::string rule) {
  return CLI::Validator(
      [allowed, rule](std::string& text) -> std::string {
        double value = 0;
        const bool number = readDecimal(text, value) && std::isfinite(value);
        // allowed is asked last, so it never sees infinity, NaN or the 0 left by text that is no
        // number.
        if (number && allowed(value)) return {};
        return "expected " + rule + ", not " + shownValue(text);
      },
      "");
}

std::string PlainHelp::make_option_opts(const CLI::Option* option) const {
  // A flag takes no value and has type size 0. For other options get_type_name would add a
  // validator's description after a colon, which is why the validators above leave theirs empty.
  if (option->get_type_size() == 0 || option->get_positional()) return {};
  return " " + option->get_type_name();
}

std::string PlainHelp::make_group(std::string group, bool isPositional,
                                  std::vector<const CLI::Option*> options) const {
  std::string text = group + ":\n";
  for (const CLI::Option* option : options) text += make_option(option, isPositional);
  return text;
}

std::string PlainHelp::make_positionals(const CLI::App* app) const {
  const std::string text = Formatter::make_positionals(app);
  return text.empty() ? text : text + "\n";
}

std::string PlainHelp::make_usage(const CLI::App* app, std::string name) const {
  return Formatter::make_usage(app, std::move(name)) + "\n";
}

void usePlainHelp(CLI::App& app) {
  auto formatter = std::make_shared<PlainHelp>();
  formatter->column_width(optionColumn);
  app.formatter(formatter);
}

std::string helpSection(std::string_view title, const std::vector<HelpRow>& rows) {
  std::size_t width = 0;
  for (const HelpRow& row : rows) width = std::max(width, row.left.size());
  std::string text(title);
  text += ":\n";
  for (const HelpRow& row : rows) {
    text.append(helpIndent, ' ');
    text += row.left;
    if (!row.right.empty()) {
      // Lefts of 1 and 4 characters make width 4, so the short one gets 3 + 3 spaces and both
      // right texts start 9 characters in. width is the longest left, so the subtraction cannot
      // wrap below zero.
      text.append(width - row.left.size() + helpGap, ' ');
      text += row.right;
    }
    text += '\n';
  }
  return text;
}

std::string parseErrorLine(const CLI::App& app, const CLI::ParseError& error) {
  const std::string message = oneLine(error.what());
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) return unexpectedArguments(app);
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    // Of CLI11's message just the option's name is kept. Without a colon there is no name, and the
    // message goes out as oneLine left it.
    const std::string name = optionNameOf(message);
    if (!name.empty()) return name + " needs a value";
  }
  return message;
}

}  // namespace vex::cli
