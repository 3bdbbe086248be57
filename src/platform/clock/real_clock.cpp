/*
 * Takes the time of day from the system clock and elapsed time from the steady clock, so setting
 * the system time moves the first but not the second.
 */
#include "platform/clock/real_clock.h"

#include <ctime>
#include <thread>
#include <utility>

#include "platform/clock/clock_reading.h"

namespace vex {

namespace {

double localTimeOfDaySeconds() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t whole = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  // time_t holds whole seconds here, so the part it lost is measured against the same instant and
  // added back.
  const auto sinceWhole = now - std::chrono::system_clock::from_time_t(whole);
  const double fraction = std::chrono::duration<double>(sinceWhole).count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

float RealClock::clockSeconds() { return clockReadingFromTimeOfDay(localTimeOfDaySeconds()); }

double RealClock::monotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RealClock::idle() {
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Calling an empty std::function would throw, so a hook is optional.
  if (idleHook_) idleHook_();
}

void RealClock::setIdleHook(std::function<void()> hook) { idleHook_ = std::move(hook); }

}  // namespace vex
