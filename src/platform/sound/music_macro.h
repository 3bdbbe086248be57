// Music macro strings and tones turned into sound-queue entries, under the music state that
// lasts from one string to the next.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace vex {

enum class MusicMode { foreground, background };
enum class Articulation { normal, legato, staccato };

struct MusicState {
  MusicMode mode = MusicMode::foreground;
  int tempo = 120;     // quarter notes per minute, 32..255
  int noteLength = 4;  // default note value 1/n, 1..64
  int octave = 4;      // 0..6
  Articulation articulation = Articulation::normal;
  bool operator==(const MusicState&) const = default;
};

// One entry of the sound queue: a tone, or a silence when frequencyHz is 0.
struct SoundEntry {
  int frequencyHz = 0;
  double durationSeconds = 0.0;
  bool operator==(const SoundEntry&) const = default;
};

inline constexpr double toneTicksPerSecond = 18.2;
inline constexpr double longestToneTicks = 65535.0;
// No note or pause may last longer than the longest tone: the player times nothing longer.
inline constexpr double longestNoteSeconds = longestToneTicks / toneTicksPerSecond;
inline constexpr int lowestOctave = 0;
inline constexpr int highestOctave = 6;

// Frequency of semitone 0 (C) to 11 (B) of an octave: the whole-hertz octave-6 pitch divided by
// 2^(6 - octave), halves rounded up.
int noteFrequencyHz(int octave, int semitone);

// 240 / (tempo x n) seconds, each dot making it half as long again; none when that is longer
// than longestNoteSeconds.
std::optional<double> noteSeconds(int tempo, int lengthDenominator, int dots);

// The entries a string queues, in order. The state changes only when the whole string is valid;
// otherwise IllegalFunctionCall("playMacro", the string) is thrown.
std::vector<SoundEntry> parseMusicMacro(std::string_view macro, MusicState& state);
// The same into entries (cleared first), whose memory is kept from one string to the next.
void parseMusicMacro(std::string_view macro, MusicState& state, std::vector<SoundEntry>& entries);

// Checks a tone call: IllegalFunctionCall("tone", ...) for a frequency outside 37..32767 or a
// duration negative, above 65535 ticks or not a number.
void checkToneArguments(int frequencyHz, float durationTicks);

}  // namespace vex
