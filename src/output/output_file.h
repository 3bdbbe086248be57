// Every file the program writes goes through here, so none is ever left half-written: the
// bytes go to a temporary file beside the target, which replaces the target only when complete
// and flushed to disk.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vex {

// what() is one line naming the file and the reason.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One output file. A target that exists but is no regular file (a device such as /dev/null or
// /dev/full, a pipe) cannot be replaced by renaming: it is written in place. "-" is standard
// output, also written in place.
class OutputFile {
 public:
  // keep: commit() never replaces a file, not even one made while this was written; of several
  // writers of one new file exactly one succeeds.
  enum class Existing { replace, keep };

  // Creates the temporary file at once (first removing those beside the target that a killed
  // run left); throws OutputError when it cannot, or when the target is a file this user may
  // not write, as a shell's redirect would.
  explicit OutputFile(std::string path, Existing existing = Existing::replace);
  // Without commit() the temporary file goes and the target stays as it was.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends; a failure is kept and reported by commit(), and later writes are dropped.
  void write(std::string_view bytes);
  void write(std::span<const std::uint8_t> bytes);
  // Overwrites bytes already written at offset (a header whose sizes are known only at the
  // end); false when the target cannot seek (a pipe), which leaves the bytes as they were.
  bool rewrite(std::uint64_t offset, std::string_view bytes);
  // Moves the bytes from offset on by count towards the end, to make room for count more there
  // (a header that grows); false when the target cannot seek, which leaves the bytes as they
  // were, or on a failure, kept for commit().
  bool makeRoom(std::uint64_t offset, std::uint64_t count);
  // A whole record is written: a target written in place (standard output, a pipe) gets it at
  // once, so a reader can follow the run as it goes.
  void endRecord();
  // Flushes to disk and puts the file in place; throws OutputError naming the first failure.
  void commit();

  // The open file, for a library that writes it with its own calls (a video's container seeks
  // back, and reads its own bytes: a temporary file is open for reading too); what is
  // buffered here goes first. A failure it meets is given to writeFailed, to be reported by
  // commit() like one of write()'s.
  int descriptor();
  void writeFailed(int error) { fail("cannot be written", error); }

  // Written into the target itself (standard output, a pipe, a device), not a temporary file.
  bool writtenInPlace() const { return temporary_.empty(); }
  const std::string& path() const { return path_; }
  std::uint64_t size() const { return written_ + buffer_.size(); }

 private:
  void flushBuffer();
  void putInPlace();
  void fail(const char* what, int error);
  void discard();

  std::string path_;       // as the user named it, for messages
  std::string target_;     // where the finished file goes (symbolic links followed)
  std::string temporary_;  // empty when written in place
  Existing existing_;
  int fd_ = -1;
  bool ownsFd_ = true;  // false for standard output
  std::vector<char> buffer_;
  std::uint64_t written_ = 0;
  std::string problem_;  // the first failure, for commit()
};

// Writes a whole file at once through an OutputFile.
void writeOutputFile(const std::string& path, std::string_view bytes,
                     OutputFile::Existing existing = OutputFile::Existing::replace);

// Why an output could not be written at path, checked before a run starts: its folder is
// missing or not writable, it names a folder, or a file this user may not write. Empty when it
// looks writable.
std::string outputPathProblem(const std::string& path);

// A write to a closed pipe or past the file-size limit (ulimit -f) fails like any other, with
// EPIPE or EFBIG, rather than ending the program by a signal: the other outputs are still
// written.
void reportWriteSignalsAsErrors();

}  // namespace vex
