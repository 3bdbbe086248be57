// Reading a whole input file (a demo, the settings) as text.
#pragma once

#include <optional>
#include <string>

namespace vex {

// The file's bytes; nullopt when it cannot be read, a folder included.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace vex
