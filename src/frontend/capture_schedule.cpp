/*
 * Writes the screenshots and text dumps due at a given moment, and later words a line for those
 * whose moment never came. capture() takes one moment, finds the requests that match it, marks
 * them taken and writes them from the visible page. missed() belongs after play: it holds frame
 * requests against the number of frames run, and title or farewell requests against the marks
 * capture() left.
 */
#include "frontend/capture_schedule.h"

#include <algorithm>

#include "frontend/screenshots.h"
#include "output/page_files.h"
#include "platform/printable_text.h"

namespace vex {
namespace {

bool isDue(const CaptureRequest& request, CaptureRequest::When when, int frame) {
  return request.when == when && (when != CaptureRequest::When::frame ||
                                  (request.frame <= frame && frame <= request.last()));
}

std::string missedLine(const CaptureRequest& request, int framesRun) {
  const std::string ended = " not written: play ended after frame " + std::to_string(framesRun);
  if (!request.isRange())
    return printableText(request.path) + ended + ", before frame " + std::to_string(request.frame);
  // Names just the part of the range left unwritten: frames 10 to 20 with play ended after 14 give
  // the paths of 15 to 20; ended after 5, those of 10 to 20.
  const int first = std::max(request.frame, framesRun + 1);
  return printableText(request.pathFor(first)) + " to " +
         printableText(request.pathFor(request.lastFrame)) + ended;
}

// A title or farewell capture the program ended before.
std::string missedReason(const CaptureRequest& request) {
  return request.when == CaptureRequest::When::title
             ? "the program ended before the title's pause did"
             : "the program ended before the farewell";
}

}  // namespace

// The flags match the request lists by index and the settings are held by reference, so the
// settings must outlive the schedule and their lists must keep their length.
CaptureSchedule::CaptureSchedule(const CaptureSettings& settings, const Display& display,
                                 Reporter& reporter)
    : settings_(settings),
      display_(display),
      reporter_(reporter),
      screenshotsTaken_(settings.screenshots.size()),
      textDumpsTaken_(settings.textDumps.size()) {}

void CaptureSchedule::capture(CaptureRequest::When when, int frame) {
  const int page = display_.visiblePage();
  for (std::size_t i = 0; i < settings_.screenshots.size(); ++i) {
    const CaptureRequest& request = settings_.screenshots[i];
    if (!isDue(request, when, frame)) continue;
    // Marked before the write, so a failed write is not listed by missed() as a moment that never
    // came.
    screenshotsTaken_[i] = true;
    // &= runs the write even when written_ is already false; a short-circuiting && would skip the
    // captures after a failure.
    written_ &= writeOrSay(reporter_, [&] {
      writeScreenshot(request.pathFor(frame), display_, page, settings_.screenshotScale);
    });
  }
  for (std::size_t i = 0; i < settings_.textDumps.size(); ++i) {
    const CaptureRequest& request = settings_.textDumps[i];
    if (!isDue(request, when, frame)) continue;
    textDumpsTaken_[i] = true;
    written_ &=
        writeOrSay(reporter_, [&] { writeTextDump(request.pathFor(frame), display_, page); });
  }
}

std::vector<std::string> CaptureSchedule::missed(int framesRun) const {
  std::vector<std::string> missed;
  const auto check = [&](const std::vector<CaptureRequest>& requests,
                         const std::vector<bool>& taken) {
    for (std::size_t i = 0; i < requests.size(); ++i) {
      const CaptureRequest& request = requests[i];
      if (request.when == CaptureRequest::When::frame) {
        // A range can be taken in part, which a single flag cannot show, so the last frame
        // decides.
        if (request.last() > framesRun) missed.push_back(missedLine(request, framesRun));
      } else if (!taken[i]) {
        missed.push_back(printableText(request.path) + " not written: " + missedReason(request));
      }
    }
  };
  check(settings_.screenshots, screenshotsTaken_);
  check(settings_.textDumps, textDumpsTaken_);
  return missed;
}

}  // namespace vex
