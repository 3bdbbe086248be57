#include "output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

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
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                             &std::free);
  return resolved != nullptr ? std::string(resolved.get()) : path;
}

// A new, empty temporary file beside target, made with the default permissions (umask
// applied, as a directly created file would be); readable too, for a writer that reads back.
int createTemporary(const std::string& target, std::string& name) {
  static std::atomic<unsigned> counter{0};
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
  if (exists && !S_ISREG(info.st_mode)) {
    return access(path.c_str(), W_OK) == 0 ? "" : "cannot be written (" + reason(errno) + ")";
  }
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

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  buffer_.reserve(bufferBytes);
  if (path_ == "-") {
    fd_ = STDOUT_FILENO;
    ownsFd_ = false;
    return;
  }
  struct stat info {};
  const bool exists = stat(path_.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) throw OutputError(printableText(path_) + ": is a folder");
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
  flushBuffer();
  if (!problem_.empty()) return false;
  const ssize_t done = pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
  if (done == static_cast<ssize_t>(bytes.size())) return true;
  if (done < 0 && errno == ESPIPE) return false;
  fail("cannot be written", done < 0 ? errno : ENOSPC);
  return false;
}

void OutputFile::endRecord() {
  if (temporary_.empty()) flushBuffer();
}

void OutputFile::commit() {
  flushBuffer();
  if (fd_ >= 0 && ownsFd_) {
    if (problem_.empty() && syncFailed(fd_)) fail("cannot be written", errno);
    if (close(fd_) != 0 && problem_.empty()) fail("cannot be written", errno);
    fd_ = -1;
  }
  if (problem_.empty() && !temporary_.empty()) {
    if (rename(temporary_.c_str(), target_.c_str()) != 0) {
      fail("cannot be put in place", errno);
    } else {
      temporary_.clear();
      syncFolder(target_);
    }
  }
  if (!problem_.empty()) {
    discard();
    throw OutputError(printableText(path_) + ": " + problem_);
  }
}

int OutputFile::descriptor() {
  flushBuffer();
  return fd_;
}

void OutputFile::flushBuffer() {
  std::size_t done = 0;
  while (problem_.empty() && done < buffer_.size()) {
    const ssize_t count = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      fail("cannot be written", count < 0 ? errno : ENOSPC);
      break;
    }
    done += static_cast<std::size_t>(count);
  }
  written_ += done;
  buffer_.clear();
}

void OutputFile::fail(const char* what, int error) {
  if (problem_.empty()) problem_ = std::string(what) + " (" + reason(error) + ")";
}

void OutputFile::discard() {
  if (fd_ >= 0 && ownsFd_) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

void writeOutputFile(const std::string& path, std::string_view bytes) {
  OutputFile file(path);
  file.write(bytes);
  file.commit();
}

std::string outputPathProblem(const std::string& path) {
  if (path == "-") return {};
  const std::string problem = writablePlaceProblem(path);
  return problem.empty() ? problem : printableText(path) + ": " + problem;
}

}  // namespace vex
