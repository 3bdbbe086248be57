// A stand-in for the window run that a play control drives: it logs what it is asked, and
// runs a script of its own at given event pumps.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frontend/play/play_control.h"

namespace vex::testing {

// Pumps are counted from 1; a control that never lets go fails the test instead of hanging.
class ScriptedHost : public PlayHost {
 public:
  void present(const std::string& notice) override {
    log.push_back("present" + (notice.empty() ? "" : ":" + notice));
  }
  void pumpEvents() override {
    ++pumps;
    if (pumps > 10000) throw std::runtime_error("the control never lets go");
    if (auto found = script.find(pumps); found != script.end()) found->second();
  }
  void pace() override { log.push_back("pace"); }
  void waitAMoment() override {}
  void setSoundMuted(bool muted) override { log.push_back(muted ? "muted" : "audible"); }
  void setSoundHeld(bool held) override { log.push_back(held ? "held" : "playing"); }
  void setVolume(int percent) override { log.push_back("volume " + std::to_string(percent)); }
  void setRushed(bool on) override { rushed = on; }
  double nowSeconds() override { return now; }
  void report(const std::string& line) override { reports.push_back(line); }

  std::vector<std::string> take() { return std::exchange(log, {}); }

  std::map<int, std::function<void()>> script;
  std::vector<std::string> log;
  std::vector<std::string> reports;
  int pumps = 0;
  bool rushed = false;
  double now = 0.0;
};

// A replay's setup: the viewer's keys work.
inline PlayControl::Setup replaySetup() {
  PlayControl::Setup setup;
  setup.replay = true;
  return setup;
}

}  // namespace vex::testing
