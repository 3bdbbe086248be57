// The emulated PC screen: text mode 0 (80x25), graphics mode 7 (320x200, 16 colours, pages 0
// and 1) and mode 2 (640x200, 2 colours), with the text, number and macro-string operations
// the game draws with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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

class MacroCache;      // the kept strings and their stamps
class MacroWorkspace;  // what drawing a string reuses

class Display {
 public:
  static constexpr int textRows = 25;
  static constexpr int windowLastRow = 24;

  // Off, every macro string is read afresh by the full reader and carried out command by
  // command: no kept strings, stamps or placement reader. The reference the cache is tested by.
  enum class Caching : std::uint8_t { on, off };

  // Starts as a black 80x25 text screen (mode 0), colours 7 on 0, cursor at row 1, column 1.
  Display();
  explicit Display(Caching caching);
  Display(Display&&) noexcept;
  Display& operator=(Display&&) noexcept;
  ~Display();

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

  struct PageAccess {
    std::span<std::uint8_t> pixels;
    std::span<TextCell> cells;
  };
  // Every writer's way to a page: its content is made its own first (the copy it owes, and any
  // copy another page owes of it). Inline, as every string drawn asks.
  PageAccess pageToWrite(int page) {
    if (owing_) settleCopies(page);
    return pageAt(page);
  }
  // For a writer that sets every pixel and cell: the copy the page owes is dropped, not made.
  PageAccess pageToOverwrite(int page);
  PageAccess pageAt(int page) {
    const auto at = static_cast<std::size_t>(page);
    return {pixels_[at], cells_[at]};
  }
  void settleCopies(int page);
  void materialise(int page) {
    if (copyOf_[static_cast<std::size_t>(page)] != noCopy) makeOwedCopy(page);
  }
  void makeOwedCopy(int page);
  void noteOwing();  // after copyOf_ changes
  std::size_t contentOf(int page) const;

  int mode_ = 0;
  int activePage_ = 0;
  int visiblePage_ = 0;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  PenState pen_;
  // Written through pageToWrite or pageToOverwrite only, read through contentOf.
  std::vector<std::vector<std::uint8_t>> pixels_;
  std::vector<std::vector<TextCell>> cells_;
  // For each page, the page whose content it holds as a copy not yet made, or noCopy.
  static constexpr int noCopy = -1;
  std::vector<int> copyOf_;
  bool owing_ = false;                // whether any page owes a copy: a frame draws with none owed
  std::vector<TextCell> blankCells_;  // a cleared page's cells, kept so a clear is one copy
  int foreground_ = 7;
  int background_ = 0;
  bool pastRowEnd_ = false;  // the last column is written: the next character starts a new row
  std::unique_ptr<MacroWorkspace> workspace_;
  std::unique_ptr<MacroCache> cache_;  // none when caching is off
};

// The 16-colour palette, index 0 to 15, as the screenshots write it.
extern const std::array<Rgb, 16> standardPalette;

}  // namespace vex
