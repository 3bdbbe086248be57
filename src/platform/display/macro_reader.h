// Reading a macro string into commands, carried out as they are read. For the display's own
// files.
#pragma once

#include <string_view>
#include <vector>

#include "platform/display/macro_interpreter.h"

namespace vex {

// Numbers as a string gives them are 16-bit.
inline constexpr int macroNumberMax = 32767;

// Reads a string into commands, handing each to the interpreter as soon as it is read, so a
// bad letter stops the string where it stands, after what came before it was drawn. Throws
// IllegalFunctionCall there.
void readMacro(std::string_view macro, int maxColour, MacroInterpreter& interpreter,
               std::vector<MacroCommand>& commands);

}  // namespace vex
