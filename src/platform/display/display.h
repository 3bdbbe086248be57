// The emulated PC screen: text mode 0 (80x25), graphics mode 7 (320x200, 16 colours, pages 0
// and 1) and mode 2 (640x200, 2 colours), with the text, number and macro-string operations
// the game draws with.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/integer_text.h"

namespace vex {

struct TextCell {
  std::uint8_t code = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool operator==(const TextCell&) const = default;
};

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// The macro interpreter's pen. Positions are held in 1/256 pixel.
struct PenState {
  std::int32_t x256 = 0;
  std::int32_t y256 = 0;
  int scale = 0;  // 0 = none, else 1..255
  bool rotated = false;
  int angle = 0;  // degrees 0..360 once rotated
  int colour = 15;
  int pixelX() const { return x256 >> 8; }  // floor of the position
  int pixelY() const { return y256 >> 8; }
};

// One command of a macro string as read: what it does and its numbers.
struct MacroCommand {
  enum class Op : std::uint8_t { blind, keepPen, moveTo, moveBy, scale, turn, colour, fill };
  Op op;
  int a;
  int b;
};

struct StampPixel;  // a pixel noted while a stamp is made

class Display {
 public:
  static constexpr int textRows = 25;
  static constexpr int windowLastRow = 24;

  // Starts as a black 80x25 text screen (mode 0), colours 7 on 0, cursor at row 1, column 1.
  Display();

  void setScreenMode(int mode, int colourSwitch = 0, int activePage = 0, int visiblePage = 0);
  void setTextColour(int foreground, int background);
  void setTextCursor(int row, int column);
  void printText(std::string_view text, bool lineEnd);
  // Free format: sign position, digits, one blank. Never a line end.
  void printNumber(long value);
  // Through a format such as "##", then a line end.
  void printFormatted(std::string_view format, long value);
  void clearScreen();
  void copyPage(int source, int destination);
  void drawMacro(std::string_view macro);

  int mode() const { return mode_; }
  int width() const;  // pixels of the current mode (mode 0 is drawn as 640x200)
  int height() const { return 200; }
  int textColumns() const;  // 80, 40 or 80
  int activePage() const { return activePage_; }
  int visiblePage() const { return visiblePage_; }
  int pageCount() const;
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  const PenState& pen() const { return pen_; }

  // Colour indices, width() x height(), row by row; valid until the display next changes.
  std::span<const std::uint8_t> pagePixels(int page) const;
  std::span<const std::uint8_t> visiblePixels() const { return pagePixels(visiblePage_); }
  // The character last printed in a cell (1-based row and column) of a page.
  const TextCell& cell(int page, int row, int column) const;
  // The current mode's colour for an index (mode 2: 1 is white).
  Rgb colourOf(std::uint8_t index) const;

 private:
  friend class MacroInterpreter;

  void enterMode(int mode, int activePage, int visiblePage);
  void resetPen();
  int textBackground() const;  // the background text cells take in the current mode
  TextCell blankCell() const;
  void printItem(std::string_view item);
  void putCharacter(std::uint8_t code);
  void lineEnd();
  void scrollWindow();
  void writeCell(int row, int column, std::uint8_t code);
  void checkPage(const char* operation, const char* what, int page) const;
  // A page that owes a copy gets it now; checked inline, as every string drawn asks.
  void materialise(int page) {
    if (copyOf_[static_cast<std::size_t>(page)] != noCopy) makeOwedCopy(page);
  }
  void makeOwedCopy(int page);
  std::size_t contentOf(int page) const;

  int mode_ = 0;
  int activePage_ = 0;
  int visiblePage_ = 0;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  PenState pen_;
  std::vector<std::vector<std::uint8_t>> pixels_;
  std::vector<std::vector<TextCell>> cells_;
  // For each page, the page whose content it holds as a copy not yet made, or noCopy.
  static constexpr int noCopy = -1;
  std::vector<int> copyOf_;
  std::vector<TextCell> blankCells_;  // a cleared page's cells, kept so a clear is one copy
  int foreground_ = 7;
  int background_ = 0;
  bool pastRowEnd_ = false;  // the last column is written: the next character starts a new row
  // Reused by the flood fill so a fill does not allocate once the page has been filled before.
  std::vector<std::int32_t> fillStack_;
  std::vector<std::uint8_t> fillSeen_;

  // The rotation of each whole angle, worked out when first needed.
  struct Turn {
    double cosine = 1.0;
    double sine = 0.0;
    bool known = false;
  };
  const Turn& turnOf(int angle);
  std::array<Turn, 361> turns_{};

  // The pixels a kept string without absolute moves or fills sets when drawn from one pen
  // state, relative to the pen's pixel, and the pen it leaves. Lines are clipped pixel by pixel,
  // so setting the stamp's pixels that lie on the page is the same as carrying out the commands.
  struct MacroStamp {
    // Pixel index steps from the pen's pixel, in order; when sorted, then the same pixels again
    // by column, then where column left + c of those begins (its last entry is their number),
    // then where row top + r begins among those in order: in one block, so that a clipped
    // stamp reads on from the lines just fetched.
    std::vector<std::int16_t> offsets;
    std::size_t count = 0;     // of the offsets in order
    std::size_t distinct = 0;  // of the pixels by column
    // Unless sorted, the same pixels as x, y pairs, for a page edge.
    std::vector<std::int16_t> steps;
    std::vector<std::uint8_t> colours;  // one per offset, or empty when every pixel is `colour`
    bool sorted = false;                // one colour, the offsets ascending
    std::uint8_t colour = 0;
    int left = 0, right = 0, top = 0, bottom = 0;  // the pixels' extent, the pen's pixel included
    PenState end;                                  // x256 and y256 relative to the start
    bool setsScale = false, setsTurn = false, setsColour = false;
    bool usable = false;
  };
  static constexpr std::size_t stampsPerMacro = 2048;  // beyond this a string is carried out
  static constexpr std::size_t stampPixelsMax = 4096;  // a larger shape is not worth keeping
  static constexpr std::size_t stampPixelsPerMacro = std::size_t{1} << 18;  // bounds the memory

  // A stamp's key, and a copy of what drawing a stamp of one colour reads besides its pixels, in
  // one cache line: a frame draws each rock at a new angle, so its stamp is seldom in the
  // nearest cache, and one line fetched is cheaper than the slot's and then the stamp's.
  struct alignas(64) StampSlot {
    std::uint64_t key = 0;
    std::uint32_t index = 0;  // 1 + the stamp's place among the string's stamps; 0 when free
    std::uint16_t count = 0;     // of its offsets in order
    std::uint16_t distinct = 0;  // of its pixels by column, after them
    const std::int16_t* pixels = nullptr;  // the stamp's offsets
    std::int16_t left = 0, right = 0, top = 0, bottom = 0;
    std::int32_t endX256 = 0, endY256 = 0;
    std::int16_t endAngle = 0;
    std::uint8_t endScale = 0, endColour = 0, colour = 0;
    bool usable = false, oneColour = false, sorted = false, endRotated = false;
    bool setsScale = false, setsTurn = false, setsColour = false;
  };
  static StampSlot slotFor(std::uint64_t key, std::uint32_t index, const MacroStamp& stamp);

  // The commands of the strings drawn lately; a frame draws the same shape strings every time.
  struct KeptMacro {
    std::string text;
    std::vector<MacroCommand> commands;
    bool stampable = false;       // only relative moves, no fill
    std::uint64_t stampMask = 0;  // the parts of stampKey the string's pixels depend on
    bool setsScale = false, setsTurn = false, setsColour = false;
    std::vector<MacroStamp> stamps;     // in the order they were made
    std::vector<StampSlot> stampSlots;  // a power of two, or none before the first stamp
    std::size_t stampPixels = 0;        // in all its stamps
    std::uint32_t uses = 0;
    std::uint64_t readOrder = 0;  // when it was read
    bool valid = false;
  };
  static constexpr std::uint32_t keptUsesCap = 1U << 20;
  static std::uint64_t headOf(std::string_view macro);
  KeptMacro& keptMacro(std::string_view macro, bool& found);
  static constexpr int scaleShift = 0, rotatedShift = 8, angleShift = 9, colourShift = 18;
  static std::uint64_t stampKey(const PenState& pen);
  static std::uint64_t stampMaskOf(bool readsScale, bool readsTurn, bool readsColour);
  const StampSlot* stampOf(KeptMacro& entry);
  static StampSlot* stampSlotOf(KeptMacro& entry, std::uint64_t key);
  static StampSlot* keepStampSlot(KeptMacro& entry, std::uint64_t key);
  static void forgetStamps(KeptMacro& entry);
  MacroStamp makeStamp(const KeptMacro& entry);
  static bool setStampPixelList(MacroStamp& stamp, const std::vector<StampPixel>& pixels,
                                std::int64_t width, bool oneColour);
  static void setColumnOrder(MacroStamp& stamp, std::vector<StampPixel> pixels, std::int64_t width);
  bool applyStamp(const StampSlot& slot, const KeptMacro& entry);
  static void setStampPixels(const MacroStamp& stamp, std::uint8_t* page, std::ptrdiff_t origin);
  static void setSortedStampClipped(const StampSlot& slot, std::uint8_t* page, int x, int y,
                                    int width);
  static void setStampPixelsOneByOne(const MacroStamp& stamp, std::uint8_t* page, int x, int y,
                                     int width);
  void forgetKeptMacros();
  // Draws a string of the form the game places every object with, if it is one.
  bool drawPlacement(std::string_view macro);
  std::array<KeptMacro, 8> kept_;
  // headOf each kept string's text, side by side so that one cache line holds them all.
  std::array<std::uint64_t, 8> keptHeads_{};
  std::uint64_t keptReads_ = 0;
};

// The 16-colour palette, index 0 to 15, as the screenshots write it.
extern const std::array<Rgb, 16> standardPalette;

}  // namespace vex
