// What vexshard --help says after the options: the keys, where the settings live and the exit
// statuses.
#pragma once

#include <string>

namespace vex {

std::string helpFooter();

}  // namespace vex
