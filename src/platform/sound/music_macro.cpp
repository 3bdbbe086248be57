/*
 * Turns a music string into a list of frequency and duration entries, where frequency 0 is
 * silence. One reader walks the string, and each command either changes the working settings or
 * appends entries computed from them, so a setting affects only what follows it. The caller's
 * settings are replaced once the whole string has been read; anything refused on the way throws
 * with its position instead. The note arithmetic and the check of a tone's arguments stand apart
 * from the reader.
 */
#include "platform/sound/music_macro.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/characters.h"
#include "platform/error.h"

namespace vex {

namespace {

// Octave 6 in whole hertz, equal tempered with its A at 7040 Hz.
//                                                  C     C#    D     D#    E     F
constexpr std::array<int, 12> octaveSixHz{4186, 4435, 4699, 4978, 5274, 5588,
                                          //        F#    G     G#    A     A#    B
                                          5920, 6272, 6645, 7040, 7459, 7902};

// Semitone of each note letter A..G within its octave.
//                                        A  B   C  D  E  F  G
constexpr std::array<int, 7> letterSemitone{9, 11, 0, 2, 4, 5, 7};

// The M commands: the letter after M, and the mode or the articulation it sets.
struct ModeCommand {
  char letter;
  // Each row sets one of these two, and readModeCommand leaves the setting without a value as it
  // was.
  std::optional<MusicMode> mode;
  std::optional<Articulation> articulation;
};
// clang-format off
constexpr std::array<ModeCommand, 5> modeCommands{{
    {'B', MusicMode::background, std::nullopt},
    {'F', MusicMode::foreground, std::nullopt},
    {'L', std::nullopt,          Articulation::legato},
    {'N', std::nullopt,          Articulation::normal},
    {'S', std::nullopt,          Articulation::staccato},
}};
// clang-format on

constexpr int semitonesPerOctave = 12;
// Lengths are denominators, so the longest note has the smallest number: 1 is a whole note, 64 a
// sixty-fourth.
constexpr int longestLength = 1;
constexpr int shortestLength = 64;
constexpr int slowestTempo = 32;
constexpr int fastestTempo = 255;
constexpr long numberCeiling = 1000000;  // beyond any valid value; keeps parsing from overflow

// Reads a string left to right, skipping blanks and tabs everywhere, digits included.
class MacroReader {
 public:
  explicit MacroReader(std::string_view text) : text_(text) {}

  // Consumes the blanks but not the character, so after a peek position() is at the next character
  // to be read, or at the end of the text.
  std::optional<char> peek() {
    skipBlanks();
    if (at_ >= text_.size()) return std::nullopt;
    return upperCase(text_[at_]);
  }
  // Needs a character ahead, as an empty peek would be dereferenced; callers peek or test
  // digitAhead first.
  char next() {
    const char c = *peek();
    ++at_;
    return c;
  }
  // At the end of the text peek is empty, which equals no character, so nothing is taken.
  bool take(char wanted) {
    if (peek() != wanted) return false;
    ++at_;
    return true;
  }
  std::optional<long> number() {
    if (!digitAhead()) return std::nullopt;
    long value = 0;
    while (digitAhead()) {
      // Capping at every digit keeps the product at 10,000,009 or less, which fits a 32-bit long,
      // and an endless run of digits stays out of range instead of wrapping back into it.
      value = std::min(numberCeiling, value * 10 + (next() - '0'));
    }
    return value;
  }
  bool digitAhead() {
    const std::optional<char> c = peek();
    return c && isDigit(*c);
  }
  std::size_t position() const { return at_; }
  int dots() {
    int count = 0;
    while (take('.')) ++count;
    return count;
  }

 private:
  void skipBlanks() {
    while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// At is where the reading stopped: a letter it could not take, or a value out of range.
[[noreturn]] void failMacro(std::string_view macro, std::size_t at) {
  throw IllegalFunctionCall("playMacro", std::string(macro), at);
}

// A missing number is refused like one out of range. The peek first steps over blanks so that the
// position names the number itself: for "L 99" it is 2, not 1.
int numberInRange(MacroReader& reader, long low, long high, std::string_view macro) {
  reader.peek();
  const std::size_t start = reader.position();
  const std::optional<long> value = reader.number();
  if (!value || *value < low || *value > high) failMacro(macro, start);
  return static_cast<int>(*value);
}

// The length of a note or pause with the dots that follow it; one too long for the player to
// time stops the reading at its first dot.
double timedLength(MacroReader& reader, int tempo, int length, std::string_view macro) {
  reader.peek();
  const std::size_t dotsStart = reader.position();
  const std::optional<double> seconds = noteSeconds(tempo, length, reader.dots());
  if (!seconds) failMacro(macro, dotsStart);
  return *seconds;
}

// The sounding and silent parts add up to the full length, so articulation never shifts the next
// note: half a second in normal gives 0.4375 s of tone and 0.0625 s of rest.
void appendNote(std::vector<SoundEntry>& entries, int frequencyHz, double seconds,
                Articulation articulation) {
  // Normal sounds 7/8 and rests 1/8; staccato 3/4 and 1/4; legato the whole length.
  switch (articulation) {
    case Articulation::legato:
      entries.push_back({frequencyHz, seconds});
      return;
    case Articulation::normal:
      entries.push_back({frequencyHz, seconds * 7.0 / 8.0});
      entries.push_back({0, seconds / 8.0});
      return;
    case Articulation::staccato:
      entries.push_back({frequencyHz, seconds * 3.0 / 4.0});
      entries.push_back({0, seconds / 4.0});
      return;
  }
}

void readModeCommand(MacroReader& reader, MusicState& state, std::string_view macro) {
  const std::optional<char> which = reader.peek();
  if (!which) failMacro(macro, reader.position());
  reader.next();
  const auto* row =
      std::find_if(modeCommands.begin(), modeCommands.end(),
                   [which](const ModeCommand& command) { return command.letter == *which; });
  // next() has already passed the letter, so one step back points at it.
  if (row == modeCommands.end()) failMacro(macro, reader.position() - 1);
  if (row->mode) state.mode = *row->mode;
  if (row->articulation) state.articulation = *row->articulation;
}

void readNote(char letter, MacroReader& reader, const MusicState& state,
              std::vector<SoundEntry>& entries, std::string_view macro) {
  // Semitones are counted from the C of octave 0, so a sharp or flat can cross into the
  // neighbouring octave: B# in octave 3 is 36 + 11 + 1 = 48, the C of octave 4.
  int semitone =
      state.octave * semitonesPerOctave + letterSemitone[static_cast<std::size_t>(letter - 'A')];
  if (reader.take('#') || reader.take('+')) {
    ++semitone;
  } else if (reader.take('-')) {
    --semitone;
  }
  // Must come before the division and remainder below: C- in octave 0 gives -1, whose remainder
  // would index outside the frequency table.
  if (semitone < 0 || semitone >= (highestOctave + 1) * semitonesPerOctave) {
    failMacro(macro, reader.position());
  }
  int length = state.noteLength;
  // The number is optional here, while numberInRange refuses a missing one, hence the test first.
  // It holds for this note only and leaves the L setting alone.
  if (reader.digitAhead()) {
    length = numberInRange(reader, longestLength, shortestLength, macro);
  }
  const double seconds = timedLength(reader, state.tempo, length, macro);
  const int frequency =
      noteFrequencyHz(semitone / semitonesPerOctave, semitone % semitonesPerOctave);
  appendNote(entries, frequency, seconds, state.articulation);
}

void readCommand(MacroReader& reader, MusicState& state, std::vector<SoundEntry>& entries,
                 std::string_view macro) {
  const char command = reader.next();
  switch (command) {
    case 'M':
      readModeCommand(reader, state, macro);
      return;
    case 'L':
      state.noteLength = numberInRange(reader, longestLength, shortestLength, macro);
      return;
    case 'O':
      state.octave = numberInRange(reader, lowestOctave, highestOctave, macro);
      return;
    case 'T':
      state.tempo = numberInRange(reader, slowestTempo, fastestTempo, macro);
      return;
    case 'P': {
      // A pause must give its own length, with no fallback to L, and makes one silent entry
      // whatever the articulation.
      const int length = numberInRange(reader, longestLength, shortestLength, macro);
      entries.push_back({0, timedLength(reader, state.tempo, length, macro)});
      return;
    }
    default:
      if (command >= 'A' && command <= 'G') {
        readNote(command, reader, state, entries, macro);
        return;
      }
      failMacro(macro, reader.position() - 1);
  }
}

}  // namespace

int noteFrequencyHz(int octave, int semitone) {
  // The table holds the highest octave and each octave below halves it. Three octaves down, A is
  // (7040 + 4) >> 3 = 880. A shift of 0 is handled apart, since the rounding term would shift by
  // -1.
  const int shift = highestOctave - octave;
  const int hz = octaveSixHz[static_cast<std::size_t>(semitone)];
  // Halves round up.
  return shift == 0 ? hz : (hz + (1 << (shift - 1))) >> shift;
}

std::optional<double> noteSeconds(int tempo, int lengthDenominator, int dots) {
  // A whole note is four beats of 60 / tempo seconds, hence 240: tempo 120 and length 4 give 240 /
  // 480 = 0.5 s.
  double seconds = 240.0 / (static_cast<double>(tempo) * lengthDenominator);
  for (int i = 0; i < dots; ++i) {
    // Every dot multiplies the length so far by 1.5, so two dots on 0.5 s give 0.75 and then 1.125
    // s. Testing inside the loop ends a long run of dots at the first one past the limit.
    seconds *= 1.5;
    if (seconds > longestNoteSeconds) return std::nullopt;
  }
  return seconds;
}

std::vector<SoundEntry> parseMusicMacro(std::string_view macro, MusicState& state) {
  std::vector<SoundEntry> entries;
  parseMusicMacro(macro, state, entries);
  return entries;
}

void parseMusicMacro(std::string_view macro, MusicState& state, std::vector<SoundEntry>& entries) {
  // Clearing keeps the vector's capacity for a caller that reuses it. If a later command throws,
  // the entries read before it remain here.
  entries.clear();
  MusicState working = state;
  MacroReader reader(macro);
  while (reader.peek()) readCommand(reader, working, entries, macro);
  state = working;
}

void checkToneArguments(int frequencyHz, float durationTicks) {
  if (frequencyHz < 37 || frequencyHz > 32767) {
    throw IllegalFunctionCall("tone", std::to_string(frequencyHz));
  }
  // Written as a negated range so that NaN, which fails both comparisons, is refused too. Zero
  // passes.
  if (!(durationTicks >= 0.0f && durationTicks <= 65535.0f)) {
    throw IllegalFunctionCall("tone", std::to_string(durationTicks));
  }
}

}  // namespace vex
