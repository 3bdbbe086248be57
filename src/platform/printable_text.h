// Text from outside (file names, a demo's lines) made safe to print in a one-line message.
#pragma once

#include <string>
#include <string_view>

namespace vex {

// Valid UTF-8 and tabs as they are; other control bytes, DEL and bytes of no valid UTF-8
// sequence as \xNN, so the text stays on one line and cannot drive a terminal.
std::string printableText(std::string_view text);

}  // namespace vex
