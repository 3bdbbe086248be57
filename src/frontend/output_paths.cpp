#include "frontend/output_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <system_error>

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

  bool sameAs(const FileIdentity& other) const {
    if (exists != other.exists) return false;
    if (exists) return deviceId == other.deviceId && inode == other.inode;
    return path == other.path;
  }
};

FileIdentity identityOf(const std::string& path) {
  FileIdentity identity;
  struct stat info {};
  const bool found =
      path == "-" ? fstat(STDOUT_FILENO, &info) == 0 : stat(path.c_str(), &info) == 0;
  if (found) {
    identity.exists = true;
    identity.device = S_ISCHR(info.st_mode);
    identity.deviceId = info.st_dev;
    identity.inode = info.st_ino;
    return identity;
  }
  std::error_code error;
  const std::filesystem::path full =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  identity.path = error ? path : full.lexically_normal().string();
  return identity;
}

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

}  // namespace

std::vector<NamedOutput> outputPaths(const Options& options) {
  std::vector<NamedOutput> outputs;
  if (options.recordPath) outputs.push_back({"--record", *options.recordPath});
  if (options.tracePath) outputs.push_back({"--trace", *options.tracePath});
  if (options.timingPath) outputs.push_back({"--timing", *options.timingPath});
  for (const CaptureRequest& request : options.screenshots) {
    outputs.push_back({"--screenshot", request.path});
  }
  for (const CaptureRequest& request : options.textDumps) {
    outputs.push_back({"--text-dump", request.path});
  }
  if (options.audioOutPath) outputs.push_back({"--audio-out", *options.audioOutPath});
  if (options.videoOutPath) outputs.push_back({"--video-out", *options.videoOutPath});
  return outputs;
}

std::string outputPathsConflict(const Options& options) {
  const std::vector<NamedOutput> outputs = outputPaths(options);
  for (const NamedOutput& output : outputs) {
    if (std::string problem = strayValueProblem(output); !problem.empty()) return problem;
  }
  std::vector<FileIdentity> identities;
  for (const NamedOutput& output : outputs) identities.push_back(identityOf(output.path));
  if (options.replayPath) {
    const FileIdentity replay = identityOf(*options.replayPath);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      if (identities[i].sameAs(replay)) {
        return outputs[i].option + " " + quotedText(outputs[i].path) +
               " would overwrite the demo being replayed";
      }
    }
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (identities[i].device || !identities[i].sameAs(identities[j])) continue;
      return outputs[i].option + " and " + outputs[j].option + " both write " +
             quotedText(outputs[j].path);
    }
  }
  return {};
}

std::string outputsProblem(const Options& options) {
  for (const NamedOutput& output : outputPaths(options)) {
    if (std::string problem = outputPathProblem(output.path); !problem.empty()) return problem;
  }
  return {};
}

}  // namespace vex
