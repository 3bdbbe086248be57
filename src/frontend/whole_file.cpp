#include "frontend/whole_file.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace vex {
namespace {

std::optional<std::string> refused(WholeFileProblem reason, WholeFileProblem* problem) {
  if (problem != nullptr) *problem = reason;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes,
                                         WholeFileProblem* problem) {
  // A folder opens for reading on some systems and then reads as empty.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return refused(WholeFileProblem::folder, problem);
  std::ifstream in(path, std::ios::binary);
  if (!in) return refused(WholeFileProblem::unreadable, problem);
  std::string text;
  if (const auto size = std::filesystem::file_size(path, error); !error && size <= maxBytes) {
    text.reserve(static_cast<std::size_t>(size));
  }
  // Read in pieces, so a file that never ends is refused as soon as it passes the bound.
  std::array<char, 65536> piece{};
  while (in.read(piece.data(), piece.size()) || in.gcount() > 0) {
    text.append(piece.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes) return refused(WholeFileProblem::tooLarge, problem);
  }
  if (in.bad()) return refused(WholeFileProblem::unreadable, problem);
  return text;
}

}  // namespace vex
