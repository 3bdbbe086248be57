// Where a macro string's reading stopped, for tables of bad strings.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>

#include "platform/error.h"

namespace vex {

// A row of such a table: the string and the position its reading stops at, from 0.
struct StopCase {
  const char* macro;
  std::size_t position;
};

// The position the call's IllegalFunctionCall names; a test failure when the call succeeds.
inline std::optional<std::size_t> stoppedAt(const std::function<void()>& call) {
  try {
    call();
  } catch (const IllegalFunctionCall& error) {
    return error.position();
  }
  ADD_FAILURE() << "no Illegal function call";
  return std::nullopt;
}

}  // namespace vex
