// The best runs' index: a TOML file beside their demos, one [[run]] table a run in rank order,
// each with its rank, score, level, frames, local date and time and demo file's name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "best/ranking.h"
#include "platform/parsed.h"

namespace vex {

inline constexpr std::string_view bestIndexName = "best-runs.toml";

std::string formatIndex(const std::vector<BestRun>& runs);

// The runs, in rank order; refused (with the line and what is wrong) when the text is no such
// index: TOML that does not parse, a field missing or of the wrong kind, ranks out of order,
// more than keptRunCount runs, or a demo named outside the folder.
Parsed<std::vector<BestRun>> parseIndex(std::string_view text);

// A name the folder's demos may have: letters, digits, "-", "_" and ".", not hidden, ending in
// ".demo" (so it needs no quoting anywhere).
bool isDemoFileName(std::string_view name);

}  // namespace vex
