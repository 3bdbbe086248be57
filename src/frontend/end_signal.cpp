#include "frontend/end_signal.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace vex {
namespace {

volatile std::sig_atomic_t signalled = 0;

extern "C" void noteEndSignal(int number) { signalled = number; }

}  // namespace

// A second signal of a kind ends the program at once, should the first not be heard. A signal
// ignored when the program starts (nohup, a shell's background job) stays ignored.
void installInterruptHandler() {
  struct sigaction action {};
  action.sa_handler = noteEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction inherited {};
    if (sigaction(number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}
bool interruptRequested() { return signalled != 0; }
int endSignal() { return signalled; }

}  // namespace vex
