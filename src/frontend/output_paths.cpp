/*
 * Lists the outputs a run is asked for as option and path pairs, then tests that list in two ways.
 * The conflict check first looks at the spelling of each path, then gives each file an identity
 * and compares it with the replayed demo and with the outputs listed before it. The other check
 * hands each path to outputPathProblem. Both stop at the first problem and return its text, so an
 * empty string means there is none.
 */
#include "frontend/output_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "output/output_file.h"
#include "platform/quoted_text.h"

namespace vex {
namespace {

// What a path stands for: an existing file by its device and inode, a new one by its full path.
struct FileIdentity {
  bool exists = false;
  bool device = false;  // a character device (/dev/null, a terminal) may take several outputs
  dev_t deviceId = 0;
  ino_t inode = 0;
  std::string path;

  bool sameAs(const FileIdentity& other) const { return key() == other.key(); }
  // The prefixes keep the two kinds apart: a new file's path can never equal an existing file's
  // numbers. Device 8 with inode 42 gives "file 8:42" by whichever name or link the file was
  // reached.
  std::string key() const {
    if (!exists) return "path " + path;
    return "file " + std::to_string(deviceId) + ":" + std::to_string(inode);
  }
};

// weakly_canonical also takes a path whose last parts don't exist yet, resolving links in the part
// that does. If it fails, the path stands as it was given.
std::string fullPath(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path full =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return error ? path.string() : full.lexically_normal().string();
}

// Identities of paths, each folder's full path worked out once: a range's many names share a
// folder or a few.
class Identities {
 public:
  FileIdentity of(const std::string& path) {
    FileIdentity identity;
    struct stat info {};
    const bool found =
        path == "-" ? fstat(STDOUT_FILENO, &info) == 0 : stat(path.c_str(), &info) == 0;
    // "-" is whatever standard output is now. With it redirected to out.txt, --trace - and
    // --record out.txt are found to be one file.
    if (found) {
      identity.exists = true;
      identity.device = S_ISCHR(info.st_mode);
      identity.deviceId = info.st_dev;
      identity.inode = info.st_ino;
      return identity;
    }
    const std::filesystem::path given(path);
    const std::filesystem::path name = given.filename();
    // These have no plain last name to join to a folder: "shots/" ends in an empty one, and ".."
    // would stay unresolved in the result. The whole path is resolved instead.
    if (name.empty() || name == "." || name == "..") {
      identity.path = fullPath(given);
      return identity;
    }
    const std::string folder = given.parent_path().string();
    auto known = folders_.find(folder);
    if (known == folders_.end()) {
      known = folders_.emplace(folder, fullPath(folder.empty() ? "." : folder)).first;
    }
    identity.path = (std::filesystem::path(known->second) / name).string();
    return identity;
  }

 private:
  std::unordered_map<std::string, std::string> folders_;
};

// "-" is judged first because it would also match the leading dash test below, and the empty test
// must come before front(), which needs a character.
std::string strayValueProblem(const NamedOutput& output) {
  const bool streams = output.option == "--trace" || output.option == "--timing";
  if (output.path == "-" && streams) return {};
  if (output.path == "-") {
    return output.option +
           ": \"-\" is no file name here (only --trace and --timing can write to standard "
           "output)";
  }
  if (output.path.empty()) return output.option + ": the file name is empty";
  if (output.path.front() != '-') return {};
  return output.option + ": " + quotedText(output.path) +
         " looks like an option, not a file name; is the file name missing?";
}

void addCaptures(std::vector<NamedOutput>& outputs, const std::string& option,
                 const std::vector<CaptureRequest>& requests, Ranges ranges,
                 std::optional<int> frameLimit) {
  for (const CaptureRequest& request : requests) {
    if (!request.isRange() || ranges == Ranges::asPatterns) {
      outputs.push_back({option, request.path});
      continue;
    }
    // The range ends at the earliest of three frames. From 100 to 200000 with no frame limit, that
    // is 100 + 65535 = 65635, so 65536 names; with a limit of 500 it is 500. A limit below the
    // first frame lists nothing.
    const auto last =
        std::min<long long>({request.lastFrame, frameLimit.value_or(request.lastFrame),
                             request.frame + (maxListedRangeFrames - 1LL)});
    for (int frame = request.frame; frame <= last; ++frame) {
      outputs.push_back({option, request.pathFor(frame)});
    }
  }
}

}  // namespace

std::vector<NamedOutput> outputPaths(const Options& options, Ranges ranges) {
  std::vector<NamedOutput> outputs;
  if (options.recordPath) outputs.push_back({"--record", *options.recordPath});
  if (options.tracePath) outputs.push_back({"--trace", *options.tracePath});
  if (options.timingPath) outputs.push_back({"--timing", *options.timingPath});
  addCaptures(outputs, "--screenshot", options.screenshots, ranges, options.frameLimit);
  addCaptures(outputs, "--text-dump", options.textDumps, ranges, options.frameLimit);
  if (options.audioOutPath) outputs.push_back({"--audio-out", *options.audioOutPath});
  if (options.videoOutPath) outputs.push_back({"--video-out", *options.videoOutPath});
  return outputs;
}

std::string outputPathsConflict(const Options& options) {
  // Runs before any identity is taken, since there "-" would pass for standard output. Patterns
  // are enough here and give one entry for a whole range.
  for (const NamedOutput& output : outputPaths(options)) {
    if (std::string problem = strayValueProblem(output); !problem.empty()) return problem;
  }
  Identities identities;
  std::optional<FileIdentity> replay;
  if (options.replayPath) replay = identities.of(*options.replayPath);
  const std::vector<NamedOutput> outputs = outputPaths(options, Ranges::asFiles);
  std::unordered_map<std::string, std::size_t> writers;  // by the file's identity
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const FileIdentity identity = identities.of(outputs[i].path);
    if (replay && identity.sameAs(*replay)) {
      return outputs[i].option + " " + quotedText(outputs[i].path) +
             " would overwrite the demo being replayed";
    }
    // Comes after the replay test, so a device being replayed is still refused, while --record and
    // --trace may both name /dev/null.
    if (identity.device) continue;
    // emplace keeps the entry already there, so first points to the earlier output and the message
    // names the two in list order.
    const auto [first, added] = writers.emplace(identity.key(), i);
    if (!added) {
      return outputs[first->second].option + " and " + outputs[i].option + " both write " +
             quotedText(outputs[i].path);
    }
  }
  return {};
}

std::string outputsProblem(const Options& options) {
  for (const NamedOutput& output : outputPaths(options, Ranges::asFiles)) {
    if (std::string problem = outputPathProblem(output.path); !problem.empty()) return problem;
  }
  return {};
}

}  // namespace vex
