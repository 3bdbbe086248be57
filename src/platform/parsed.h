// What a parser or a check of a user's value gives back: the value, or one line saying why the
// text was refused.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace vex {

// Why a value was refused, on its way into a Parsed of any type: return refused("...").
struct Refusal {
  std::string problem;
};

inline Refusal refused(std::string problem) { return Refusal{std::move(problem)}; }

template <typename T>
class Parsed {
 public:
  // Implicit both ways, so a parser returns either its value or refused(...).
  Parsed(T value) : value_(std::move(value)) {}
  Parsed(Refusal refusal) : problem_(std::move(refusal.problem)) {}

  bool has_value() const noexcept { return value_.has_value(); }
  explicit operator bool() const noexcept { return has_value(); }

  const T& operator*() const& { return *value_; }
  T& operator*() & { return *value_; }
  T&& operator*() && { return *std::move(value_); }
  const T* operator->() const { return &*value_; }
  T* operator->() { return &*value_; }
  template <typename U>
  T value_or(U&& other) const& {
    return value_.value_or(std::forward<U>(other));
  }

  // The value or nothing, for comparing with an expected one.
  const std::optional<T>& asOptional() const noexcept { return value_; }

  // Empty when a value was read.
  const std::string& problem() const noexcept { return problem_; }
  // The same refusal, for a parser that gives back another type.
  Refusal refusal() const { return Refusal{problem_}; }

 private:
  std::optional<T> value_;
  std::string problem_;
};

}  // namespace vex
