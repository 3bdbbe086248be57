/*
 * Translates between the names of keys and gamepad inputs and the numbers that stand for them.
 * Parsing strips modifiers or a direction sign first and then looks the rest up in a table without
 * regard to case; a name that is not found becomes a refusal quoting the whole text. Naming goes
 * the other way through the same tables, so a parsed input is written back in one fixed spelling,
 * whatever case or order of modifiers it was typed in.
 */
#include "input/input_names.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/quoted_text.h"

namespace vex {
namespace {

// Pairs a key's number with its name. The numbers have gaps, so rows are searched for and not
// indexed by scancode.
struct KeyName {
  int scancode;
  std::string_view name;
};

// Every key SDL names, by USB HID usage, spelt as SDL spells it; where two keys share a name
// the first is the one a name reads as.
// clang-format off
constexpr KeyName keyNames[] = {
    {4, "A"}, {5, "B"}, {6, "C"}, {7, "D"}, {8, "E"}, {9, "F"}, {10, "G"}, {11, "H"}, {12, "I"},
    {13, "J"}, {14, "K"}, {15, "L"}, {16, "M"}, {17, "N"}, {18, "O"}, {19, "P"}, {20, "Q"},
    {21, "R"}, {22, "S"}, {23, "T"}, {24, "U"}, {25, "V"}, {26, "W"}, {27, "X"}, {28, "Y"},
    {29, "Z"}, {30, "1"}, {31, "2"}, {32, "3"}, {33, "4"}, {34, "5"}, {35, "6"}, {36, "7"},
    {37, "8"}, {38, "9"}, {39, "0"}, {40, "Return"}, {41, "Escape"}, {42, "Backspace"},
    {43, "Tab"}, {44, "Space"}, {45, "-"}, {46, "="}, {47, "["}, {48, "]"}, {49, "\\"}, {50, "#"},
    {51, ";"}, {52, "'"}, {53, "`"}, {54, ","}, {55, "."}, {56, "/"}, {57, "CapsLock"},
    {58, "F1"}, {59, "F2"}, {60, "F3"}, {61, "F4"}, {62, "F5"}, {63, "F6"}, {64, "F7"},
    {65, "F8"}, {66, "F9"}, {67, "F10"}, {68, "F11"}, {69, "F12"}, {70, "PrintScreen"},
    {71, "ScrollLock"}, {72, "Pause"}, {73, "Insert"}, {74, "Home"}, {75, "PageUp"},
    {76, "Delete"}, {77, "End"}, {78, "PageDown"}, {79, "Right"}, {80, "Left"}, {81, "Down"},
    {82, "Up"}, {83, "Numlock"}, {84, "Keypad /"}, {85, "Keypad *"}, {86, "Keypad -"},
    {87, "Keypad +"}, {88, "Keypad Enter"}, {89, "Keypad 1"}, {90, "Keypad 2"}, {91, "Keypad 3"},
    {92, "Keypad 4"}, {93, "Keypad 5"}, {94, "Keypad 6"}, {95, "Keypad 7"}, {96, "Keypad 8"},
    {97, "Keypad 9"}, {98, "Keypad 0"}, {99, "Keypad ."}, {101, "Application"}, {102, "Power"},
    {103, "Keypad ="}, {104, "F13"}, {105, "F14"}, {106, "F15"}, {107, "F16"}, {108, "F17"},
    {109, "F18"}, {110, "F19"}, {111, "F20"}, {112, "F21"}, {113, "F22"}, {114, "F23"},
    {115, "F24"}, {116, "Execute"}, {117, "Help"}, {118, "Menu"}, {119, "Select"}, {120, "Stop"},
    {121, "Again"}, {122, "Undo"}, {123, "Cut"}, {124, "Copy"}, {125, "Paste"}, {126, "Find"},
    {127, "Mute"}, {128, "VolumeUp"}, {129, "VolumeDown"}, {133, "Keypad ,"},
    {134, "Keypad = (AS400)"}, {153, "AltErase"}, {154, "SysReq"}, {155, "Cancel"},
    {156, "Clear"}, {157, "Prior"}, {158, "Return"}, {159, "Separator"}, {160, "Out"},
    {161, "Oper"}, {162, "Clear / Again"}, {163, "CrSel"}, {164, "ExSel"}, {176, "Keypad 00"},
    {177, "Keypad 000"}, {178, "ThousandsSeparator"}, {179, "DecimalSeparator"},
    {180, "CurrencyUnit"}, {181, "CurrencySubUnit"}, {182, "Keypad ("}, {183, "Keypad )"},
    {184, "Keypad {"}, {185, "Keypad }"}, {186, "Keypad Tab"}, {187, "Keypad Backspace"},
    {188, "Keypad A"}, {189, "Keypad B"}, {190, "Keypad C"}, {191, "Keypad D"}, {192, "Keypad E"},
    {193, "Keypad F"}, {194, "Keypad XOR"}, {195, "Keypad ^"}, {196, "Keypad %"},
    {197, "Keypad <"}, {198, "Keypad >"}, {199, "Keypad &"}, {200, "Keypad &&"},
    {201, "Keypad |"}, {202, "Keypad ||"}, {203, "Keypad :"}, {204, "Keypad #"},
    {205, "Keypad Space"}, {206, "Keypad @"}, {207, "Keypad !"}, {208, "Keypad MemStore"},
    {209, "Keypad MemRecall"}, {210, "Keypad MemClear"}, {211, "Keypad MemAdd"},
    {212, "Keypad MemSubtract"}, {213, "Keypad MemMultiply"}, {214, "Keypad MemDivide"},
    {215, "Keypad +/-"}, {216, "Keypad Clear"}, {217, "Keypad ClearEntry"},
    {218, "Keypad Binary"}, {219, "Keypad Octal"}, {220, "Keypad Decimal"},
    {221, "Keypad Hexadecimal"}, {224, "Left Ctrl"}, {225, "Left Shift"}, {226, "Left Alt"},
    {227, "Left GUI"}, {228, "Right Ctrl"}, {229, "Right Shift"}, {230, "Right Alt"},
    {231, "Right GUI"}, {257, "ModeSwitch"}, {258, "AudioNext"}, {259, "AudioPrev"},
    {260, "AudioStop"}, {261, "AudioPlay"}, {262, "AudioMute"}, {263, "MediaSelect"},
    {264, "WWW"}, {265, "Mail"}, {266, "Calculator"}, {267, "Computer"}, {268, "AC Search"},
    {269, "AC Home"}, {270, "AC Back"}, {271, "AC Forward"}, {272, "AC Stop"},
    {273, "AC Refresh"}, {274, "AC Bookmarks"}, {275, "BrightnessDown"}, {276, "BrightnessUp"},
    {277, "DisplaySwitch"}, {278, "KBDIllumToggle"}, {279, "KBDIllumDown"}, {280, "KBDIllumUp"},
    {281, "Eject"}, {282, "Sleep"}, {283, "App1"}, {284, "App2"}, {285, "AudioRewind"},
    {286, "AudioFastForward"}, {287, "SoftLeft"}, {288, "SoftRight"}, {289, "Call"},
    {290, "EndCall"},
};
// clang-format on

// SDL's game controller names, in its numbering.
// clang-format off
constexpr std::array<std::string_view, 21> buttonNames{
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
    "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2",
    "paddle3", "paddle4", "touchpad"};
// The position in this list is the index stored in an axis input, so the order must not change;
// leftx is 0 and righttrigger is 5.
constexpr std::array<std::string_view, 6> axisNames{
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
// clang-format on

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char can hold for bytes above 127.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The first row named so, in any case.
template <typename Rows, typename NameOf>
std::optional<std::size_t> rowNamed(const Rows& rows, std::string_view name, NameOf nameOf) {
  // Rows are tried from the top, so "Return" finds scancode 40 and not 158, which bears the same
  // name further down.
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    if (sameLetters(nameOf(rows[i]), name)) return i;
  }
  return std::nullopt;
}

// Lets the plain lists of names use the same search as the key table, whose rows need a name
// picked out of them.
std::string_view itself(std::string_view name) { return name; }

bool startsWithWord(std::string_view text, std::string_view word) {
  // The text must be longer than the word, so "ctrl+" alone is not taken as a modifier with
  // nothing after it; it stays whole and is refused as a key name.
  return text.size() > word.size() && sameLetters(text.substr(0, word.size()), word);
}

}  // namespace

Parsed<KeyInput> parseKeyInput(std::string_view text) {
  // The modifiers are gathered straight into the result, which is returned only once the key
  // itself is known.
  KeyInput input;
  std::string_view rest = text;
  // A lone "+" or "Keypad +" is a key name, not a modifier.
  for (bool more = true; more;) {
    // Another round follows only if this one removed a modifier, and since each removal shortens
    // the text the loop must end.
    more = false;
    // One round tries the words in this fixed order, so other orders need more rounds. For
    // "Shift+Ctrl+A" the first round takes Shift, the second takes Ctrl, and the third finds
    // nothing and leaves A. A modifier given twice just sets its flag again.
    for (auto [word, flag] : {std::pair{"ctrl+", &input.ctrl}, std::pair{"alt+", &input.alt},
                              std::pair{"shift+", &input.shift}}) {
      if (startsWithWord(rest, word)) {
        *flag = true;
        rest.remove_prefix(std::string_view(word).size());
        more = true;
      }
    }
  }
  const std::optional<std::size_t> row =
      rowNamed(keyNames, rest, [](const KeyName& key) { return key.name; });
  // Quotes the text as it was given, modifiers included, and not the part left over.
  if (!row) return refused(shortQuotedText(text) + " is not a key name");
  input.scancode = keyNames[*row].scancode;
  return input;
}

Parsed<PadInput> parsePadInput(std::string_view text) {
  std::string_view name = text;
  // An axis named without a sign means its positive direction, which is how the default
  // "righttrigger" is read.
  int direction = 1;
  // The test for an empty name comes first because back() must not be called on an empty view.
  if (!name.empty() && (name.back() == '+' || name.back() == '-')) {
    direction = name.back() == '+' ? 1 : -1;
    name.remove_suffix(1);
  }
  // Axes are tried before buttons, with the sign already removed: "lefty-" becomes axis 1 with
  // direction -1.
  if (const std::optional<std::size_t> axis = rowNamed(axisNames, name, itself)) {
    return PadInput{PadInput::Kind::axis, static_cast<int>(*axis), direction};
  }
  const std::optional<std::size_t> button = rowNamed(buttonNames, name, itself);
  // The lengths differ when a sign was removed, so "a+" is refused although "a" is a button,
  // because a button has no direction.
  if (button && name.size() == text.size()) {
    return PadInput{PadInput::Kind::button, static_cast<int>(*button), 1};
  }
  return refused(shortQuotedText(text) + " is not a gamepad button or axis");
}

// Modifiers come out as Ctrl, Alt, Shift in that order, so "shift+ctrl+a" is written back as
// "Ctrl+Shift+A". Bindings that are equal therefore read the same in messages and lists.
std::string keyInputName(const KeyInput& input) {
  std::string name;
  if (input.ctrl) name += "Ctrl+";
  if (input.alt) name += "Alt+";
  if (input.shift) name += "Shift+";
  for (const KeyName& key : keyNames) {
    if (key.scancode == input.scancode) return name + std::string(key.name);
  }
  // A scancode without a row leaves just the modifiers, or an empty text when there are none.
  return name;
}

std::string padInputName(const PadInput& input) {
  // A negative index becomes a huge unsigned value here, so the single upper bound below catches
  // it as well.
  const auto at = static_cast<std::size_t>(input.index);
  if (input.kind == PadInput::Kind::button) {
    // An index past the list gives an empty name instead of reading outside the array.
    return at < buttonNames.size() ? std::string(buttonNames[at]) : "";
  }
  // The sign is always written, so an axis read from "righttrigger" comes back as "righttrigger+",
  // and parsing that gives the same input again. A direction of 0 or less is written as minus.
  return (at < axisNames.size() ? std::string(axisNames[at]) : "") +
         (input.direction > 0 ? "+" : "-");
}

}  // namespace vex
