// Reading a whole input file (a demo, the settings) as text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vex {

// Far above any demo or settings file.
inline constexpr std::size_t maxInputFileBytes = std::size_t{64} << 20;

enum class WholeFileProblem { unreadable, folder, notRegular, tooLarge, noMemory };

// The file's bytes; nullopt when it cannot be read, is no regular file (a folder, a FIFO, a
// device: one would block or never end), holds more than maxBytes or does not fit in memory,
// with the reason in *problem when one is given.
std::optional<std::string> readWholeFile(const std::string& path,
                                         std::size_t maxBytes = maxInputFileBytes,
                                         WholeFileProblem* problem = nullptr);

// Why such a file was refused, for a message "FILE: why": kind names what it was to be ("demo").
std::string wholeFileProblemText(WholeFileProblem problem, std::string_view kind,
                                 std::size_t maxBytes = maxInputFileBytes);

}  // namespace vex
