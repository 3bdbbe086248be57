/*
 * Loads a regular file into a string under a size limit, and words the reason when that fails.
 * readWholeFile opens the path, checks through the open descriptor what kind of file it is, and
 * hands the descriptor to readAll. Refusals go through one helper that pairs the empty result with
 * a reason, which wholeFileProblemText can turn into a message.
 */
#include "frontend/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <new>

namespace vex {
namespace {

std::optional<std::string> refused(WholeFileProblem reason, WholeFileProblem* problem) {
  if (problem != nullptr) *problem = reason;
  return std::nullopt;
}

// Closes the descriptor on every way out of the reader, exceptions included. Copying is deleted
// because two owners would close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Read in pieces, so a file that grows while it is read is refused once it passes the bound.
std::optional<std::string> readAll(int fd, std::size_t expected, std::size_t maxBytes,
                                   WholeFileProblem* problem) {
  std::string text;
  // The reported size is a hint for the first allocation, capped so that a huge file reserves no
  // more than the limit.
  text.reserve(std::min(expected, maxBytes));
  std::array<char, 65536> piece{};
  for (;;) {
    const ssize_t count = read(fd, piece.data(), piece.size());
    // A signal interrupted the read before any data came, so it is tried again.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return refused(WholeFileProblem::unreadable, problem);
    if (count == 0) return text;
    text.append(piece.data(), static_cast<std::size_t>(count));
    // A file of exactly maxBytes passes; the text runs over the limit by at most one piece before
    // it is refused.
    if (text.size() > maxBytes) return refused(WholeFileProblem::tooLarge, problem);
  }
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes,
                                         WholeFileProblem* problem) {
  // Opened without waiting, so a FIFO with no writer is refused at once rather than blocking.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    return refused(errno == EISDIR ? WholeFileProblem::folder : WholeFileProblem::unreadable,
                   problem);
  }
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return refused(WholeFileProblem::unreadable, problem);
  // Opening a folder for reading can succeed, so folders are looked for here as well as after a
  // failed open.
  if (S_ISDIR(info.st_mode)) return refused(WholeFileProblem::folder, problem);
  if (!S_ISREG(info.st_mode)) return refused(WholeFileProblem::notRegular, problem);
  try {
    return readAll(file.get(), static_cast<std::size_t>(info.st_size), maxBytes, problem);
  } catch (const std::bad_alloc&) {
    return refused(WholeFileProblem::noMemory, problem);
  }
}

std::string wholeFileProblemText(WholeFileProblem problem, std::string_view kind,
                                 std::size_t maxBytes) {
  switch (problem) {
    case WholeFileProblem::folder:
      return "is a folder, not a " + std::string(kind);
    case WholeFileProblem::notRegular:
      return "is not a regular file; a " + std::string(kind) + " is read only from one";
    case WholeFileProblem::tooLarge:
      // Whole mebibytes, rounded down: 67108864 >> 20 is 64.
      return "larger than " + std::to_string(maxBytes >> 20) + " MiB, too large for a " +
             std::string(kind);
    case WholeFileProblem::noMemory:
      return "too large to read into memory";
    case WholeFileProblem::unreadable:
      break;
  }
  return "cannot be read";
}

}  // namespace vex
