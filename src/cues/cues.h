// The eight sound cues: every sound of the game but the three title tones.
#pragma once

#include <array>
#include <string_view>

namespace vex {

// No cue sets the articulation back: after cueRockHit's ML or cueShipLost's MS the cues that
// follow sound legato or staccato until another changes it, since the speaker keeps one music
// state. Intended: the original's cues carry it over alike.
// clang-format off
//                                   music macro string
inline constexpr std::string_view cueTitle     = "MB L8 O2 CC EE GG CC";
inline constexpr std::string_view cueNewLevel  = "MB L8 O2G O3C";
inline constexpr std::string_view cueFire      = "MB L64 O2 C O1 F";
inline constexpr std::string_view cueRockHit   = "MB ML L32 O1 C O0 A B";
inline constexpr std::string_view cueShipLost  = "MB MS L6 O2 D L2 O1 A";
inline constexpr std::string_view cueExtraLife = "MB L16 O4 C G O5 C";
inline constexpr std::string_view cueQuit      = "MB L20 O2 C O1 G C";
inline constexpr std::string_view cueGameOver  = "MB MS L6 O2 DDD L1 O1 B";
// clang-format on

struct NamedCue {
  std::string_view name;
  std::string_view macro;
};

inline constexpr std::array<NamedCue, 8> namedCues{{
    {"cueTitle", cueTitle},
    {"cueNewLevel", cueNewLevel},
    {"cueFire", cueFire},
    {"cueRockHit", cueRockHit},
    {"cueShipLost", cueShipLost},
    {"cueExtraLife", cueExtraLife},
    {"cueQuit", cueQuit},
    {"cueGameOver", cueGameOver},
}};

}  // namespace vex
