// The player's program: everything but the entry point lives in the program library, which
// keeps its best runs in the data folder.
#include <cstdlib>

#include "best/store/kept_runs.h"
#include "frontend/program/program.h"

int main(int argc, char** argv) {
  vex::FolderBestRuns best(vex::bestRunsFolder(std::getenv));
  return vex::runProgram(argc, argv, &best);
}
