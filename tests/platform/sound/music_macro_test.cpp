/*
 * Checks how a macro string becomes timed tones and what it leaves behind. parseMusicMacro reads a
 * string against a MusicState that the caller keeps, gives entries of frequency and seconds, with
 * frequency 0 for silence, and updates the state for the next string. A string with an error
 * throws IllegalFunctionCall and leaves the state as it was. A note lasts 240 / (tempo * length)
 * seconds, which the articulation splits into sound and rest.
 */
#include "platform/sound/music_macro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/error.h"
#include "support/stopped_at.h"

namespace vex {
namespace {

// At the default tempo of 120 an eighth lasts 240 / (120 * 8) = 0.25 seconds. Normal articulation
// sounds 7/8 of it, 0.21875, and rests 1/8, 0.03125. These are exact binary fractions, which is
// why plain equality works.
TEST(MusicMacro, TitleCueIsEightEighthsOfSixteenEntries) {
  MusicState state;
  const std::vector<SoundEntry> entries = parseMusicMacro("MB L8 O2 CC EE GG CC", state);
  ASSERT_EQ(entries.size(), 16u);
  const std::vector<int> pitches{262, 262, 330, 330, 392, 392, 262, 262};
  for (std::size_t note = 0; note < 8; ++note) {
    SCOPED_TRACE(note);
    EXPECT_EQ(entries[2 * note], (SoundEntry{pitches[note], 0.21875}));
    EXPECT_EQ(entries[2 * note + 1], (SoundEntry{0, 0.03125}));
  }
  EXPECT_EQ(state.mode, MusicMode::background);
  EXPECT_EQ(state.octave, 2);
  EXPECT_EQ(state.noteLength, 8);
}

TEST(MusicMacro, ArticulationCarriesOverToAStringWithoutOne) {
  MusicState state;
  // Run only for the state it leaves: legato carries over, so the next string gives one entry per
  // note with no rest. At L64 that is 240 / (120 * 64) = 0.03125 seconds.
  parseMusicMacro("MB ML L32 O1 C O0 A B", state);
  const std::vector<SoundEntry> fire = parseMusicMacro("MB L64 O2 C O1 F", state);
  ASSERT_EQ(fire.size(), 2u);
  EXPECT_EQ(fire[0], (SoundEntry{262, 0.03125}));
  EXPECT_EQ(fire[1], (SoundEntry{175, 0.03125}));
  EXPECT_EQ(state.articulation, Articulation::legato);
}

TEST(MusicMacro, StaccatoSoundsThreeQuartersAndRestsOneQuarter) {
  MusicState state;
  const std::vector<SoundEntry> entries = parseMusicMacro("MB MS L6 O2 D L2 O1 A", state);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].frequencyHz, 294);
  // L6 gives a third of a second, which has no exact binary form, so this note is compared within
  // rounding. The L2 note lasts exactly 1 second and can be compared whole.
  EXPECT_DOUBLE_EQ(entries[0].durationSeconds, 240.0 / (120 * 6) * 0.75);
  EXPECT_DOUBLE_EQ(entries[1].durationSeconds, 240.0 / (120 * 6) * 0.25);
  EXPECT_EQ(entries[2], (SoundEntry{220, 0.75}));
  EXPECT_EQ(entries[3], (SoundEntry{0, 0.25}));
}

// Semitones run from 0 at C to 11 at B, and an octave up doubles the pitch: A is 110 at octave 0,
// 440 at 2 and 3520 at 5. Not every value is the nearest whole number to the tempered pitch: D in
// octave 5 is 2350, where that pitch is about 2349.3.
TEST(MusicMacro, FrequencyTableAtOctavesZeroTwoAndFive) {
  // clang-format off
  //                             C    C#   D    D#   E    F    F#   G    G#   A    A#   B
  const std::vector<int> octave0{65,  69,  73,  78,  82,  87,  93,  98,  104, 110, 117, 123};
  const std::vector<int> octave2{262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494};
  const std::vector<int> octave5{2093, 2218, 2350, 2489, 2637, 2794,
                                 2960, 3136, 3323, 3520, 3730, 3951};
  // clang-format on
  for (int semitone = 0; semitone < 12; ++semitone) {
    SCOPED_TRACE(semitone);
    const auto at = static_cast<std::size_t>(semitone);
    EXPECT_EQ(noteFrequencyHz(0, semitone), octave0[at]);
    EXPECT_EQ(noteFrequencyHz(2, semitone), octave2[at]);
    EXPECT_EQ(noteFrequencyHz(5, semitone), octave5[at]);
  }
  EXPECT_EQ(noteFrequencyHz(6, 0), 4186);
  EXPECT_EQ(noteFrequencyHz(6, 11), 7902);
}

struct MacroCase {
  const char* macro;
  std::vector<SoundEntry> expected;
};

// Each dot multiplies the length by 1.5, so C. lasts 0.5 * 1.5 = 0.75 seconds. A rest is one entry
// whatever the articulation: MS P8. gives 0.25 * 1.5 = 0.375. B# passes into the octave above, 523
// Hz from O2.
TEST(MusicMacro, CommandsAndNoteForms) {
  // Each string starts from the default state (foreground, T120, L4, O4, normal).
  const std::vector<MacroCase> cases{
      {"ML C", {{1047, 0.5}}},
      {"ML C8", {{1047, 0.25}}},
      {"ML C 8", {{1047, 0.25}}},  // blanks are skipped between a note and its length too
      {"ML C.", {{1047, 0.75}}},
      {"ML C#", {{1109, 0.5}}},
      {"ML C+", {{1109, 0.5}}},
      {"ML D-", {{1109, 0.5}}},
      {"ML O2 B#", {{523, 0.5}}},
      {"ML T240 C", {{1047, 0.25}}},
      {"ML T32 L1 C", {{1047, 7.5}}},
      {"ML T32 L1 C...............", {{1047, 7.5 * std::pow(1.5, 15)}}},  // the longest note
      {"P4", {{0, 0.5}}},
      {"MS P8.", {{0, 0.375}}},
      {"MN C", {{1047, 0.4375}, {0, 0.0625}}},
      {"ml o0 a", {{110, 0.5}}},
      {"\tML\tO1 L64 G", {{196, 0.03125}}},
      {"MF MB", {}},
      {"", {}},
  };
  for (const MacroCase& c : cases) {
    SCOPED_TRACE(c.macro);
    MusicState state;
    EXPECT_EQ(parseMusicMacro(c.macro, state), c.expected);
  }
}

TEST(MusicMacro, SettingsLastAcrossStrings) {
  MusicState state;
  parseMusicMacro("MB MS T200 L16 O5", state);
  const MusicState expected{MusicMode::background, 200, 16, 5, Articulation::staccato};
  EXPECT_EQ(state, expected);
  parseMusicMacro("MN", state);
  EXPECT_EQ(state.articulation, Articulation::normal);
  EXPECT_EQ(state.tempo, 200);
}

// The speaker parses every string into the same vector: each string's entries start afresh, a
// failed string's partial entries included, and settings carry over as they do by value.
TEST(MusicMacro, IntoKeptEntriesEachStringGivesWhatTheReturnedEntriesHold) {
  // C D E Z fails after three good notes, and ML O3 B must then give its own single entry.
  const std::vector<std::string> strings{
      "MB L8 O2 CC EE GG CC", "MS T200 C", "", "P4 P4", "C D E Z", "ML O3 B", "MF C8."};
  MusicState byValue;
  MusicState kept;
  std::vector<SoundEntry> entries{{440, 1.0}};
  for (const std::string& macro : strings) {
    SCOPED_TRACE(macro);
    std::vector<SoundEntry> expected;
    bool failed = false;
    try {
      expected = parseMusicMacro(macro, byValue);
    } catch (const IllegalFunctionCall&) {
      failed = true;
    }
    try {
      parseMusicMacro(macro, kept, entries);
      EXPECT_FALSE(failed);
      EXPECT_EQ(entries, expected);
    } catch (const IllegalFunctionCall&) {
      EXPECT_TRUE(failed);
    }
    EXPECT_EQ(kept, byValue);
  }
  parseMusicMacro("", kept, entries);
  EXPECT_TRUE(entries.empty());
}

// The string ending in Z has set the length and the octave before it fails, so settings may reach
// the caller's state only when the whole string is good. With 5000 dots the length would overflow
// a double, and that too must end in the error.
TEST(MusicMacro, BadStringsRaiseIllegalFunctionCallAndChangeNothing) {
  // clang-format off
  const std::vector<std::string> bad{
      "X", "MB H", "MQ", "M", "MB ,", ".", "MB L8 1", "L8 O2 CC EE GG CC Z",  // no such command
      "O7", "O",                                                            // octave
      "L0", "L65", "L", "P0", "P65", "C0", "C65",                           // length
      "T31", "T256", "T",                                                   // tempo
      "O0 C-", "O6 B#",                                                     // off the scale
      "C" + std::string(90, '.'), "T32 L1 C" + std::string(16, '.'),        // longer than the
      "T32 P1" + std::string(16, '.'), "MB C" + std::string(5000, '.'),     // longest tone
  };
  // clang-format on
  for (const std::string& macro : bad) {
    SCOPED_TRACE(macro);
    MusicState state;
    // A mode other than the default tells an untouched state from one reset to its defaults.
    state.mode = MusicMode::background;
    const MusicState before = state;
    try {
      parseMusicMacro(macro, state);
      ADD_FAILURE() << "no error";
    } catch (const IllegalFunctionCall& error) {
      EXPECT_STREQ(error.what(), "Illegal function call");
      EXPECT_EQ(error.operation(), "playMacro");
      EXPECT_EQ(error.argument(), macro);
    }
    EXPECT_EQ(state, before);
  }
}

// Positions count from 0 and include blanks: in L8 O2 T 300 the blank after T is skipped and the
// reading stops at the 3, position 8. A missing number stops at the end of the string.
TEST(MusicMacro, AnErrorNamesWhereTheReadingStopped) {
  const StopCase cases[] = {
      {"MB X", 3},         // an unknown letter: at the letter
      {"MQ", 1},           // an unknown mode
      {"M", 1},            // the mode letter is missing at the end
      {"MB O7 C", 4},      // a value out of range: at the value
      {"L8 O2 T 300", 8},  //
      {"T", 1},            // a number is missing at the end
      {"L 65", 2},         //
      {"O6 C B#", 7},      // off the scale: after the sharp
      {"T32 L1 C ................", 9},  // longer than the longest tone: at its first dot
  };
  for (const StopCase& c : cases) {
    MusicState state;
    EXPECT_EQ(stoppedAt([&] { parseMusicMacro(c.macro, state); }), c.position) << c.macro;
  }
}

struct ToneCase {
  int frequencyHz;
  float ticks;
  bool valid;
};

// Both ends of each range are valid: 37 to 32767 for the frequency, 0 to 65535 for the ticks. NaN
// fails every ordered comparison, so a check that only asks whether the ticks are too low or too
// high would let it through.
TEST(MusicMacro, ToneArgumentRanges) {
  // clang-format off
  //                                frequency  ticks      valid
  const std::vector<ToneCase> cases{{37,       1.0f,      true},
                                    {32767,    1.0f,      true},
                                    {36,       1.0f,      false},
                                    {32768,    1.0f,      false},
                                    {-200,     1.0f,      false},
                                    {200,      0.0f,      true},
                                    {200,      65535.0f,  true},
                                    {200,      65536.0f,  false},
                                    {200,      -0.5f,     false},
                                    {200,      std::numeric_limits<float>::quiet_NaN(), false},
                                    {200,      std::numeric_limits<float>::infinity(),  false}};
  // clang-format on
  for (const ToneCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frequencyHz << " Hz, " << c.ticks << " ticks");
    if (c.valid) {
      EXPECT_NO_THROW(checkToneArguments(c.frequencyHz, c.ticks));
    } else {
      try {
        checkToneArguments(c.frequencyHz, c.ticks);
        ADD_FAILURE() << "no error";
      } catch (const IllegalFunctionCall& error) {
        EXPECT_EQ(error.operation(), "tone");
      }
    }
  }
}

}  // namespace
}  // namespace vex
