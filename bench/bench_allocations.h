// Heap allocations counted across the benchmark program, so a benchmark can report how many
// its measured loop made.
#pragma once

#include <cstdint>

namespace vex::bench {

std::int64_t allocationCount();

}  // namespace vex::bench
