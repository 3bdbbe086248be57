// Text from outside (file names, a demo's lines) made safe to print in a one-line message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vex {

// Valid UTF-8 and tabs as they are; other control bytes, DEL and bytes of no valid UTF-8
// sequence as \xNN, so the text stays on one line and cannot drive a terminal.
std::string printableText(std::string_view text);

// At most shownLength characters of the text, printable: a longer one is cut (never inside a
// UTF-8 sequence) and ends in "...", so a huge value does not fill the line.
inline constexpr std::size_t shownLength = 24;
std::string shortenedText(std::string_view text);

}  // namespace vex
