#include "output/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "platform/printable_text.h"

namespace vex {
namespace {

constexpr std::size_t bufferBytes = std::size_t{1} << 16;

std::string reason(int error) { return std::strerror(error); }

std::string folderOf(const std::string& path) {
  const std::string parent = std::filesystem::path(path).parent_path().string();
  return parent.empty() ? "." : parent;
}

std::string fileNameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// The file a regular target's path stands for, so a symbolic link is kept and its file
// replaced.
std::string resolvedPath(const std::string& path) {
  // Given a null buffer, realpath() allocates its result, which has to be released with free().
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                             &std::free);
  return resolved != nullptr ? std::string(resolved.get()) : path;
}

// A temporary file's name: ".NAME.PID-N.tmp" for the target NAME.
struct TemporaryName {
  std::string target;
  pid_t owner = 0;
};

bool readWhole(std::string_view text, auto& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::optional<TemporaryName> parseTemporaryName(std::string_view name) {
  if (!name.starts_with('.') || !name.ends_with(".tmp")) return std::nullopt;
  name = name.substr(1, name.size() - 5);
  const std::size_t dot = name.rfind('.');
  const std::size_t dash = name.rfind('-');
  TemporaryName parsed;
  unsigned long count = 0;
  if (dot == std::string_view::npos || dot == 0 || dash == std::string_view::npos || dash < dot ||
      !readWhole(name.substr(dot + 1, dash - dot - 1), parsed.owner) ||
      !readWhole(name.substr(dash + 1), count) || parsed.owner <= 0) {
    return std::nullopt;
  }
  parsed.target = name.substr(0, dot);
  return parsed;
}

bool processGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// The temporary files killed runs left, found once a folder: a run writing many files into one
// folder (a range of screenshots) reads it only once.
class LeftTemporaries {
 public:
  // Removes those left for target.
  void removeFor(const std::string& target) {
    const std::lock_guard lock(mutex_);
    const std::string folder = folderOf(target);
    if (read_.insert(folder).second) readFolder(folder);
    const std::string name = fileNameOf(target);
    std::erase_if(left_, [&](const Left& left) {
      if (left.folder != folder || left.target != name) return false;
      (void)unlink(left.path.c_str());  // another run may have removed it first
      return true;
    });
  }

 private:
  struct Left {
    std::string folder;
    std::string target;
    std::string path;
  };

  void readFolder(const std::string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::optional<TemporaryName> name =
          parseTemporaryName(entry.path().filename().string());
      if (name && name->owner != getpid() && processGone(name->owner)) {
        left_.push_back({folder, name->target, entry.path().string()});
      }
    }
  }

  std::mutex mutex_;
  std::set<std::string> read_;
  std::vector<Left> left_;
};

// A new, empty temporary file beside target, made with the default permissions (umask
// applied, as a directly created file would be); readable too, for a writer that reads back.
int createTemporary(const std::string& target, std::string& name) {
  static std::atomic<unsigned> counter{0};
  static LeftTemporaries left;
  left.removeFor(target);
  const std::string stem = folderOf(target) + "/." + fileNameOf(target) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = stem + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// fsync on a device or a pipe may say it cannot; only a real failure counts.
bool syncFailed(int fd) {
  return fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP;
}

// Syncing the folder makes the rename itself last through a crash, as syncing the file covers only
// its contents.
void syncFolder(const std::string& path) {
  const int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);  // the rename is done; a folder that cannot sync still holds it
  close(fd);
}

std::string writablePlaceProblem(const std::string& path) {
  struct stat info {};
  const bool exists = stat(path.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return "is a folder";
  // A write-protected file is refused, as a shell's redirect would refuse it, though the folder
  // would let it be replaced.
  if (exists && access(path.c_str(), W_OK) != 0) return "cannot be written (" + reason(errno) + ")";
  if (exists && !S_ISREG(info.st_mode)) return {};
  const std::string folder = folderOf(exists ? resolvedPath(path) : path);
  const std::string shown = printableText(folder);
  if (stat(folder.c_str(), &info) != 0) return "folder " + shown + " does not exist";
  if (!S_ISDIR(info.st_mode)) return shown + " is not a folder";
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return "cannot write in folder " + shown + " (" + reason(errno) + ")";
  }
  return {};
}

}  // namespace

OutputFile::OutputFile(std::string path, Existing existing)
    : path_(std::move(path)), existing_(existing) {
  buffer_.reserve(bufferBytes);
  if (path_ == "-") {
    fd_ = STDOUT_FILENO;
    ownsFd_ = false;
    return;
  }
  struct stat info {};
  const bool exists = stat(path_.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) throw OutputError(printableText(path_) + ": is a folder");
  if (exists && access(path_.c_str(), W_OK) != 0) {
    throw OutputError(printableText(path_) + ": cannot be written (" + reason(errno) + ")");
  }
  if (exists && !S_ISREG(info.st_mode)) {
    fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    target_ = exists ? resolvedPath(path_) : path_;
    fd_ = createTemporary(target_, temporary_);
    if (fd_ < 0) temporary_.clear();
    // A replaced file keeps its permissions.
    if (fd_ >= 0 && exists) (void)fchmod(fd_, info.st_mode & 07777);
  }
  if (fd_ < 0) {
    const std::string problem = writablePlaceProblem(path_);
    throw OutputError(printableText(path_) + ": " +
                      (problem.empty() ? "cannot be written (" + reason(errno) + ")" : problem));
  }
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::write(std::string_view bytes) {
  if (!problem_.empty()) return;
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  if (buffer_.size() >= bufferBytes) flushBuffer();
}

void OutputFile::write(std::span<const std::uint8_t> bytes) {
  write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool OutputFile::rewrite(std::uint64_t offset, std::string_view bytes) {
  // Buffered bytes go out first, since the range to be replaced may still be among them.
  flushBuffer();
  if (!problem_.empty()) return false;
  const ssize_t done = pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
  if (done == static_cast<ssize_t>(bytes.size())) return true;
  // A pipe cannot seek. That returns false without recording a problem, so later writes still go
  // on.
  if (done < 0 && errno == ESPIPE) return false;
  // A short write sets no errno, so it is reported as a full disk.
  fail("cannot be written", done < 0 ? errno : ENOSPC);
  return false;
}

bool OutputFile::makeRoom(std::uint64_t offset, std::uint64_t count) {
  flushBuffer();
  if (!problem_.empty() || writtenInPlace()) return false;
  std::vector<char> piece(bufferBytes);
  // From the end back, so no byte is overwritten before it has moved.
  for (std::uint64_t end = written_; end > offset;) {
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), end - offset));
    end -= size;
    errno = EIO;  // for a short read or write, which sets none
    if (pread(fd_, piece.data(), size, static_cast<off_t>(end)) != static_cast<ssize_t>(size) ||
        pwrite(fd_, piece.data(), size, static_cast<off_t>(end + count)) !=
            static_cast<ssize_t>(size)) {
      fail("cannot be written", errno);
      return false;
    }
  }
  written_ += count;
  return true;
}

void OutputFile::endRecord() {
  // Direct targets get each record at once. A temporary is not seen under its final name before
  // commit(), so its records can wait for a full buffer.
  if (temporary_.empty()) flushBuffer();
}

void OutputFile::commit() {
  flushBuffer();
  if (fd_ >= 0 && ownsFd_) {
    if (problem_.empty() && syncFailed(fd_)) fail("cannot be written", errno);
    if (close(fd_) != 0 && problem_.empty()) fail("cannot be written", errno);
    fd_ = -1;
  }
  if (problem_.empty() && !temporary_.empty()) putInPlace();
  if (!problem_.empty()) {
    discard();
    throw OutputError(printableText(path_) + ": " + problem_);
  }
}

// A file that must not be replaced is linked into place, which fails when the target exists
// however late it came; the temporary name then goes.
void OutputFile::putInPlace() {
  const bool keep = existing_ == Existing::keep;
  if (keep ? link(temporary_.c_str(), target_.c_str()) != 0
           : rename(temporary_.c_str(), target_.c_str()) != 0) {
    if (keep && errno == EEXIST) {
      problem_ = "already exists; move it away or name another file";
    } else {
      fail("cannot be put in place", errno);
    }
    return;
  }
  if (keep) (void)unlink(temporary_.c_str());
  temporary_.clear();
  syncFolder(target_);
}

int OutputFile::descriptor() {
  // The caller may write through the descriptor, so whatever was buffered earlier has to come
  // before it.
  flushBuffer();
  return fd_;
}

void OutputFile::flushBuffer() {
  std::size_t done = 0;
  while (problem_.empty() && done < buffer_.size()) {
    // One call may take only part: if 40000 of 65536 bytes go out, the next starts at offset
    // 40000. An interrupted call is repeated.
    const ssize_t count = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      fail("cannot be written", count < 0 ? errno : ENOSPC);
      break;
    }
    done += static_cast<std::size_t>(count);
  }
  // Counts only the bytes accepted; after a failure the rest of the buffer is thrown away.
  written_ += done;
  buffer_.clear();
}

void OutputFile::fail(const char* what, int error) {
  // Later errors do not replace the first, which is the one commit() reports.
  if (problem_.empty()) problem_ = std::string(what) + " (" + reason(error) + ")";
}

// Can run again without effect, because both the descriptor and the temporary's name are reset.
// After a successful commit() it finds nothing to do.
void OutputFile::discard() {
  if (fd_ >= 0 && ownsFd_) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

void writeOutputFile(const std::string& path, std::string_view bytes,
                     OutputFile::Existing existing) {
  OutputFile file(path, existing);
  file.write(bytes);
  file.commit();
}

void reportWriteSignalsAsErrors() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

// Lets a caller test a path early. The answer holds only for that moment, so creating the
// OutputFile can still throw.
std::string outputPathProblem(const std::string& path) {
  if (path == "-") return {};
  const std::string problem = writablePlaceProblem(path);
  return problem.empty() ? problem : printableText(path) + ": " + problem;
}

}  // namespace vex
