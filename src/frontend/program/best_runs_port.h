// The best runs as the program reaches them. They are kept by a room above the program's (their
// proof replays the game, from a room of its own), so the program's main hands them in.
#pragma once

#include <ostream>
#include <string>

#include "frontend/demo.h"
#include "frontend/reporter.h"
#include "platform/parsed.h"

namespace vex {

class BestRunsPort {
 public:
  virtual ~BestRunsPort() = default;
  // A game played in the window has shown its farewell with this score and level: its demo is
  // proved and, when it ranks, kept. The notice to show, "A best run: #2 of 10", or empty; any
  // problem is a warning.
  virtual std::string keep(const Demo& demo, int score, int level, Reporter& reporter) = 0;
  // --best: the kept runs, one line each to out, each proved again as it is listed; a run its
  // demo no longer proves is left out with a warning.
  virtual void list(std::ostream& out, Reporter& reporter) = 0;
  // --replay best:N: the Nth kept run's demo file, or why there is none.
  virtual Parsed<std::string> demoPath(int rank, Reporter& reporter) = 0;
};

}  // namespace vex
