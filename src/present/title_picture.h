// The block-letter picture of the title screen.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace vex {

inline constexpr std::size_t titlePictureWidth = 23;

// Stored rows shown top to bottom: the first row closes the picture again at the bottom.
inline constexpr std::array<std::size_t, 6> titlePictureShownOrder{0, 1, 2, 3, 4, 0};

// The five stored rows, each 23 characters of full blocks (219) and blanks.
std::array<std::string, 5> titlePictureRows();

}  // namespace vex
