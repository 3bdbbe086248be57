// Command lines, one argument per line: each is a run's options, an answer to print (--help,
// --version) or one line of error with status 2. A demo named by --replay is always the seed
// corpus's own, so no input makes the target read a file of its choosing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/options.h"
#include "fuzz_input.h"

namespace {

void pointReplayAtTheSeedDemo(std::vector<std::string>& arguments) {
  const std::string demo = VEX_FUZZ_DEMO;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i].starts_with("--replay=")) arguments[i] = "--replay=" + demo;
    if (arguments[i] == "--replay" && i + 1 < arguments.size()) arguments[i + 1] = demo;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments = vex::fuzz::pieces(vex::fuzz::asText(data, size), '\n', 24);
  arguments.insert(arguments.begin(), "vexshard");
  pointReplayAtTheSeedDemo(arguments);
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  const vex::ParsedCommandLine parsed =
      vex::parseCommandLine(static_cast<int>(argv.size()), argv.data());
  const bool ok = parsed.options         ? parsed.exitCode == 0 && parsed.error.empty()
                  : parsed.exitCode == 0 ? !parsed.output.empty() && parsed.error.empty()
                                         : parsed.exitCode == 2 && !parsed.error.empty() &&
                                               parsed.error.find('\n') == std::string::npos;
  if (!ok) std::abort();
  return 0;
}
