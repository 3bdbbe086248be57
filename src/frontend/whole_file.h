// Reading a whole input file (a demo, the settings) as text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vex {

// Far above any demo or settings file; a device such as /dev/zero never ends.
inline constexpr std::size_t maxInputFileBytes = std::size_t{64} << 20;

enum class WholeFileProblem { unreadable, folder, tooLarge };

// The file's bytes; nullopt when it cannot be read, is a folder or holds more than maxBytes,
// with the reason in *problem when one is given.
std::optional<std::string> readWholeFile(const std::string& path,
                                         std::size_t maxBytes = maxInputFileBytes,
                                         WholeFileProblem* problem = nullptr);

}  // namespace vex
