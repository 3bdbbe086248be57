#include "best/store/kept_runs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "best/run_proof.h"
#include "best/store/best_index.h"
#include "frontend/whole_file.h"
#include "output/output_file.h"
#include "platform/printable_text.h"

namespace vex {
namespace {

namespace fs = std::filesystem;

constexpr const char* lockName = "best-runs.lock";
constexpr std::size_t maxIndexBytes = std::size_t{1} << 20;  // ten runs take a kilobyte
constexpr int framesPerSecond = 60;

std::string shown(const fs::path& path) { return printableText(path.string()); }

// The folder held for one update at a time, by every process: flock on a file of its own,
// released when the process ends however it ends.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder) {
    const fs::path path = folder / lockName;
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), shown(path));
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        const int error = errno;
        close(fd_);
        throw std::system_error(error, std::generic_category(), shown(path));
      }
    }
  }
  ~FolderLock() { close(fd_); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

std::string localDate(std::time_t when, const char* format) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[40];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

Parsed<ProvenRun> proveFile(const fs::path& file) {
  WholeFileProblem problem{};
  const std::optional<std::string> text = readWholeFile(file.string(), maxInputFileBytes, &problem);
  if (!text) return refused(wholeFileProblemText(problem, "demo"));
  return checkRun(*text);
}

// What the kept run's demo proves, as a warning's end; empty when it proves the run.
std::string proofProblem(const fs::path& folder, const BestRun& run) {
  const Parsed<ProvenRun> proven = proveFile(folder / run.demoFile);
  if (!proven) return proven.problem();
  if (proven->score == run.score && proven->level == run.level && proven->frames == run.frames) {
    return {};
  }
  return "its demo replays to a score of " + std::to_string(proven->score) + " at level " +
         std::to_string(proven->level) + " in " + std::to_string(proven->frames) +
         " frames, not " + std::to_string(run.score) + " at level " + std::to_string(run.level) +
         " in " + std::to_string(run.frames);
}

std::vector<std::string> demoFiles(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (isDemoFileName(name) && entry.is_regular_file(error)) names.push_back(name);
  }
  std::ranges::sort(names);
  return names;
}

void removeDemos(const fs::path& folder, const std::vector<BestRun>& runs, Reporter& reporter) {
  for (const BestRun& run : runs) {
    std::error_code error;
    fs::remove(folder / run.demoFile, error);
    if (error) reporter.say(shown(folder / run.demoFile) + ": not removed: " + error.message());
  }
}

// Only ever a regular file: one written in place (a FIFO would wait for a reader) is refused.
void writeIndex(const fs::path& folder, const std::vector<BestRun>& runs) {
  const fs::path index = folder / bestIndexName;
  std::error_code error;
  if (fs::exists(index, error) && !fs::is_regular_file(index, error)) {
    throw std::runtime_error(shown(index) + ": is no regular file");
  }
  writeOutputFile(index.string(), formatIndex(runs));
}

// The runs the folder's demos prove, each replayed; their dates are their files' (a demo is
// written once, as its run is kept). What falls outside the best goes.
std::vector<BestRun> rebuild(const fs::path& folder, Reporter& reporter) {
  std::vector<BestRun> runs;
  for (const std::string& name : demoFiles(folder)) {
    const Parsed<ProvenRun> proven = proveFile(folder / name);
    struct stat status {};
    if (!proven || stat((folder / name).c_str(), &status) != 0) {
      reporter.say(shown(folder / name) + ": not a best run: " +
                   (proven ? std::string(std::strerror(errno)) : proven.problem()));
      continue;
    }
    runs.push_back({proven->score, proven->level, proven->frames,
                    localDate(status.st_mtime, "%Y-%m-%dT%H:%M:%S"), name});
  }
  removeDemos(folder, rankRuns(runs), reporter);
  writeIndex(folder, runs);
  return runs;
}

// Why the index cannot be used; empty when it can, with its runs in *runs.
std::string indexProblem(const fs::path& folder, std::vector<BestRun>* runs) {
  WholeFileProblem problem{};
  const std::optional<std::string> text =
      readWholeFile((folder / bestIndexName).string(), maxIndexBytes, &problem);
  if (!text) return wholeFileProblemText(problem, "best runs' index", maxIndexBytes);
  Parsed<std::vector<BestRun>> parsed = parseIndex(*text);
  if (!parsed) return parsed.problem();
  for (const BestRun& run : *parsed) {
    std::error_code error;
    if (!fs::is_regular_file(folder / run.demoFile, error)) {
      return "its run #" + std::to_string(&run - parsed->data() + 1) + " has no demo " +
             run.demoFile;
    }
  }
  *runs = std::move(*parsed);
  return {};
}

// The kept runs, in rank order, from the index or, when it is missing or unreadable, rebuilt
// from the demos. Under the folder's lock.
std::vector<BestRun> loadRuns(const fs::path& folder, Reporter& reporter) {
  const fs::path index = folder / bestIndexName;
  std::error_code error;
  if (!fs::exists(index, error)) {
    if (demoFiles(folder).empty()) return {};
    reporter.say(shown(index) + ": missing; rebuilt from the demos beside it");
    return rebuild(folder, reporter);
  }
  std::vector<BestRun> runs;
  const std::string problem = indexProblem(folder, &runs);
  if (problem.empty()) return runs;
  reporter.say(shown(index) + ": " + problem + "; rebuilt from the demos beside it");
  return rebuild(folder, reporter);
}

// The kept runs for reading: none while the folder is not there.
Parsed<std::vector<BestRun>> keptRuns(const fs::path& folder, Reporter& reporter) {
  try {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return std::vector<BestRun>{};
    const FolderLock lock(folder);
    return loadRuns(folder, reporter);
  } catch (const std::exception& error) {
    return refused(std::string("the best runs cannot be read: ") + error.what());
  }
}

// A demo's file dated as its run was kept, which a rebuild of the index takes back.
void dateFile(const fs::path& file, std::time_t when) {
  const timespec times[2] = {{when, 0}, {when, 0}};
  utimensat(AT_FDCWD, file.c_str(), times, 0);  // a rebuild would date the run a little later
}

// A name no kept demo has: the local time the run was kept, and a count for runs kept within
// one second, so the names sort as the runs were kept.
std::string newDemoName(const fs::path& folder, std::time_t now) {
  const std::string stamp = localDate(now, "%Y%m%d-%H%M%S");
  for (int count = 1;; ++count) {
    char name[64];
    std::snprintf(name, sizeof name, "%s-%02d.demo", stamp.c_str(), count);
    std::error_code error;
    if (!fs::exists(folder / name, error)) return name;
  }
}

std::string playingTime(int frames) {
  const int seconds = frames / framesPerSecond;
  char text[32];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  }
  return text;
}

const char* const noFolder = "neither XDG_DATA_HOME nor HOME is set";

}  // namespace

fs::path bestRunsFolder(const Environment& environment) {
  const char* data = environment("XDG_DATA_HOME");
  // XDG ignores a relative XDG_DATA_HOME.
  if (data != nullptr && data[0] == '/') return fs::path(data) / "vexshard" / "best";
  const char* home = environment("HOME");
  if (home == nullptr || home[0] == '\0') return {};
  return fs::path(home) / ".local" / "share" / "vexshard" / "best";
}

std::string listingLine(int rank, const BestRun& run) {
  std::string date = run.date;
  std::replace(date.begin(), date.end(), 'T', ' ');
  char line[160];
  std::snprintf(line, sizeof line, "%2d. score %7d  level %3d  %7d frames (%s)  %s", rank,
                run.score, run.level, run.frames, playingTime(run.frames).c_str(), date.c_str());
  return line;
}

FolderBestRuns::FolderBestRuns(fs::path folder, std::function<std::time_t()> now)
    : folder_(std::move(folder)), now_(std::move(now)) {}

std::string FolderBestRuns::keep(const Demo& demo, int score, int level, Reporter& reporter) {
  const std::string notKept = "this game is not kept among the best runs: ";
  if (folder_.empty()) {
    reporter.say(notKept + noFolder);
    return {};
  }
  const std::string text = formatDemo(demo);
  const Parsed<ProvenRun> proven = checkRun(text);
  if (!proven || proven->score != score || proven->level != level) {
    reporter.say(notKept + "its demo does not replay to its score (" +
                 (proven ? "it reaches " + std::to_string(proven->score) : proven.problem()) +
                 ")");
    return {};
  }
  try {
    fs::create_directories(folder_);
    const FolderLock lock(folder_);
    std::vector<BestRun> runs = loadRuns(folder_, reporter);
    const std::time_t now = now_();
    BestRun run{score, level, proven->frames, localDate(now, "%Y-%m-%dT%H:%M:%S"),
                newDemoName(folder_, now)};
    const fs::path demoFile = folder_ / run.demoFile;
    const Entry entry = enterRun(runs, std::move(run));
    if (!entry.rank) return {};
    writeOutputFile(demoFile.string(), text, OutputFile::Existing::keep);
    dateFile(demoFile, now);
    writeIndex(folder_, runs);
    removeDemos(folder_, entry.dropped, reporter);
    return "A best run: #" + std::to_string(*entry.rank) + " of " + std::to_string(runs.size());
  } catch (const std::exception& error) {
    reporter.say(notKept + error.what());
    return {};
  }
}

void FolderBestRuns::list(std::ostream& out, Reporter& reporter) {
  if (folder_.empty()) {
    reporter.say(std::string("no best runs: ") + noFolder);
    return;
  }
  const Parsed<std::vector<BestRun>> runs = keptRuns(folder_, reporter);
  if (!runs) {
    reporter.say(runs.problem());
    return;
  }
  if (runs->empty()) reporter.say("no best runs kept yet in " + shown(folder_));
  int rank = 0;
  for (const BestRun& run : *runs) {
    ++rank;
    if (const std::string problem = proofProblem(folder_, run); !problem.empty()) {
      reporter.say("best run #" + std::to_string(rank) + " (" + shown(folder_ / run.demoFile) +
                   ") left out: " + problem);
      continue;
    }
    out << listingLine(rank, run) << '\n';
  }
  out.flush();
}

Parsed<std::string> FolderBestRuns::demoPath(int rank, Reporter& reporter) {
  if (folder_.empty()) return refused(std::string("no best runs: ") + noFolder);
  const Parsed<std::vector<BestRun>> runs = keptRuns(folder_, reporter);
  if (!runs) return runs.refusal();
  if (rank < 1 || static_cast<std::size_t>(rank) > runs->size()) {
    return refused("no best run #" + std::to_string(rank) + ": " + std::to_string(runs->size()) +
                   " kept in " + shown(folder_));
  }
  return (folder_ / (*runs)[static_cast<std::size_t>(rank) - 1].demoFile).string();
}

}  // namespace vex
