// The input room spells the bindings' names without SDL; SDL's settings names are those names.
#include "input/input_names.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace vex {
namespace {

// Works on its own copy of the text, so the caller's name keeps its spelling for later
// comparisons.
std::string inCase(std::string text, int (*change)(int)) {
  std::ranges::transform(text, text.begin(), [&](char c) {
    // The cast to unsigned char comes first because std::tolower and std::toupper are undefined
    // for a negative char, which a non-ASCII byte can be.
    return static_cast<char>(change(static_cast<unsigned char>(c)));
  });
  return text;
}

TEST(InputNames, EveryKeyReadsAsSdlReadsItsName) {
  int named = 0;
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    const std::string name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    if (name.empty()) continue;
    ++named;
    // Should two codes share a name, SDL's lookup can return only one of them, so its answer is
    // the expected one, not the loop's code.
    const int sdlReads = SDL_GetScancodeFromName(name.c_str());
    EXPECT_EQ(keyInputName(KeyInput{sdlReads}), name) << code;
    for (const std::string& text : {name, inCase(name, std::tolower), inCase(name, std::toupper)}) {
      const Parsed<KeyInput> input = parseKeyInput(text);
      ASSERT_TRUE(input) << text;
      EXPECT_EQ(input->scancode, sdlReads) << text;
    }
  }
  // Keeps the test from passing on a loop that skipped nearly every code for want of a name.
  EXPECT_GT(named, 200);
}

TEST(InputNames, EveryPadButtonAndAxisIsSdlsByNumberAndName) {
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    const std::string name =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    EXPECT_EQ(padInputName({PadInput::Kind::button, button, 1}), name);
    EXPECT_EQ(parsePadInput(inCase(name, std::toupper)).asOptional(),
              (PadInput{PadInput::Kind::button, button, 1}));
  }
  for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
    const std::string name =
        SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis));
    // The direction becomes a suffix: -1 is written as "-", and the "+" below reads back as 1.
    EXPECT_EQ(padInputName({PadInput::Kind::axis, axis, -1}), name + "-");
    EXPECT_EQ(parsePadInput(inCase(name, std::toupper) + "+").asOptional(),
              (PadInput{PadInput::Kind::axis, axis, 1}));
  }
}

}  // namespace
}  // namespace vex
