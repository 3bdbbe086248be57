// The display's modes, pages, text output and number formats; the macro strings are drawn in
// macro_drawing.cpp.
#include "platform/display/display.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/display/font.h"
#include "platform/display/macro_cache.h"
#include "platform/display/macro_interpreter.h"
#include "platform/display/mode_table.h"
#include "platform/error.h"

namespace vex {

const std::array<Rgb, 16> standardPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

namespace {

constexpr int textColourMax = 15;

// Codes that move or sound rather than show; of these only the line end does anything here.
bool isControlCode(std::uint8_t code) {
  return code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31);
}

bool isLineEndCode(std::uint8_t code) { return code == 13 || code == 10; }

constexpr std::uint64_t everyByte = 0x0101010101010101;
static_assert(std::endian::native == std::endian::little, "glyph rows are written as 64-bit words");

// For each glyph row, the eight pixels' bytes in memory order: 0xFF where the bit is set, the
// leftmost pixel from the top bit.
constexpr std::array<std::uint64_t, 256> glyphRowMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    std::uint8_t bytes[8] = {};
    for (int x = 0; x < 8; ++x) bytes[x] = (bits & (0x80U >> x)) != 0 ? 0xFF : 0;
    std::uint64_t mask = 0;
    for (int x = 7; x >= 0; --x) mask = (mask << 8) | bytes[x];  // byte x at address x
    masks[bits] = mask;
  }
  return masks;
}();

std::string numberText(const char* label, int value) {
  return std::string(label) + " " + std::to_string(value);
}

}  // namespace

Display::Display() : Display(Caching::on) {}

Display::Display(Caching caching)
    : workspace_(std::make_unique<MacroWorkspace>()),
      cache_(caching == Caching::on ? std::make_unique<MacroCache>() : nullptr) {
  enterMode(0, 0, 0);
}

Display::Display(Display&&) noexcept = default;
Display& Display::operator=(Display&&) noexcept = default;
Display::~Display() = default;

int Display::width() const { return screenMode(mode_).width; }
int Display::textColumns() const { return screenMode(mode_).columns; }
int Display::pageCount() const { return screenMode(mode_).pages; }

void Display::setScreenMode(int mode, int colourSwitch, int activePage, int visiblePage) {
  static_cast<void>(colourSwitch);  // selects nothing in the modes given here
  const ScreenMode* screen = findMode(mode);
  if (screen == nullptr) throw IllegalFunctionCall("setScreenMode", numberText("mode", mode));
  if (activePage < 0 || activePage >= screen->pages) {
    throw IllegalFunctionCall("setScreenMode", numberText("active page", activePage));
  }
  if (visiblePage < 0 || visiblePage >= screen->pages) {
    throw IllegalFunctionCall("setScreenMode", numberText("visible page", visiblePage));
  }
  if (mode == mode_) {
    // Same mode: only the pages may change; contents, cursor and colours stay.
    activePage_ = activePage;
    visiblePage_ = visiblePage;
    return;
  }
  enterMode(mode, activePage, visiblePage);
}

void Display::enterMode(int mode, int activePage, int visiblePage) {
  const ScreenMode& screen = screenMode(mode);
  mode_ = mode;
  activePage_ = activePage;
  visiblePage_ = visiblePage;
  foreground_ = screen.textForeground;
  background_ = 0;
  const auto pixelCount = static_cast<std::size_t>(screen.width * screenHeight);
  const auto cellCount = static_cast<std::size_t>(screen.columns * textRows);
  const auto pages = static_cast<std::size_t>(screen.pages);
  pixels_.assign(pages, std::vector<std::uint8_t>(pixelCount, 0));
  copyOf_.assign(pages, noCopy);
  noteOwing();
  blankCells_.assign(cellCount, blankCell());
  cells_.assign(pages, blankCells_);
  workspace_->fillSeen.clear();
  if (cache_ != nullptr) cache_->forget();
  cursorRow_ = 1;
  cursorColumn_ = 1;
  pastRowEnd_ = false;
  resetPen();
}

void Display::resetPen() {
  const ScreenMode& screen = screenMode(mode_);
  pen_ = PenState{};
  pen_.x256 = (screen.width / 2) * 256 + 128;
  pen_.y256 = (screenHeight / 2) * 256 + 128;
  pen_.colour = screen.maxColour;
}

// Colour ranges 0-15 for text in modes 0 and 7 (the blink bit is not given).
void Display::setTextColour(int foreground, int background) {
  if (mode_ == 2) throw IllegalFunctionCall("setTextColour", "mode 2");
  if (foreground < 0 || foreground > textColourMax) {
    throw IllegalFunctionCall("setTextColour", numberText("foreground", foreground));
  }
  if (background < 0 || background > textColourMax) {
    throw IllegalFunctionCall("setTextColour", numberText("background", background));
  }
  foreground_ = foreground;
  background_ = background;
}

void Display::setTextCursor(int row, int column) {
  if (row < 1 || row > textRows) throw IllegalFunctionCall("setTextCursor", numberText("row", row));
  if (column < 1 || column > textColumns()) {
    throw IllegalFunctionCall("setTextCursor", numberText("column", column));
  }
  cursorRow_ = row;
  cursorColumn_ = column;
  pastRowEnd_ = false;
}

// Graphics modes draw a glyph's other pixels in colour 0 whatever background is set.
int Display::textBackground() const { return mode_ == 0 ? background_ : 0; }

TextCell Display::blankCell() const {
  return TextCell{' ', static_cast<std::uint8_t>(foreground_),
                  static_cast<std::uint8_t>(textBackground())};
}

void Display::printText(std::string_view text, bool lineEndAfter) {
  printItem(text);
  if (lineEndAfter) lineEnd();
}

void Display::printNumber(long value) {
  char text[32];
  int length = writeIntegerText(value, text);
  text[length++] = ' ';
  printItem(std::string_view(text, static_cast<std::size_t>(length)));
}

// A format is a field of '#' positions; a value too wide for it is written whole after '%'.
void Display::printFormatted(std::string_view format, long value) {
  const bool isField =
      !format.empty() && std::all_of(format.begin(), format.end(), [](char c) { return c == '#'; });
  if (!isField || format.size() > 24) {
    throw IllegalFunctionCall("printFormatted", std::string(format));
  }
  char digits[32];
  const int written = writeIntegerText(value, digits);
  std::string_view number(digits, static_cast<std::size_t>(written));
  if (value >= 0) number.remove_prefix(1);  // no sign position inside a field
  // In place, as printNumber's: the status line prints one every frame.
  char item[64];  // a field of at most 24, or '%' and at most 21 characters
  std::size_t length = 0;
  if (number.size() > format.size()) {
    item[length++] = '%';
  } else {
    length = format.size() - number.size();
    std::fill_n(item, length, ' ');
  }
  length += number.copy(item + length, number.size());
  printItem(std::string_view(item, length));
  lineEnd();
}

// An item that does not fit in the columns left starts on a new row, unless it already does.
void Display::printItem(std::string_view item) {
  const int columnsLeft = pastRowEnd_ ? 0 : textColumns() - cursorColumn_ + 1;
  if (item.size() > static_cast<std::size_t>(columnsLeft) && cursorColumn_ != 1) lineEnd();
  for (char c : item) putCharacter(static_cast<std::uint8_t>(c));
}

// Control codes other than the line end show nothing and leave the cursor.
void Display::putCharacter(std::uint8_t code) {
  if (isLineEndCode(code)) {
    lineEnd();
    return;
  }
  if (isControlCode(code)) return;
  if (pastRowEnd_) lineEnd();
  writeCell(cursorRow_, cursorColumn_, code);
  if (cursorColumn_ == textColumns()) {
    pastRowEnd_ = true;  // the line end this implies comes with the next character
  } else {
    ++cursorColumn_;
  }
}

// From the window's last row, or from row 25 below it, the window scrolls and the cursor
// stays on row 24, so the cursor always comes back into the window.
void Display::lineEnd() {
  pastRowEnd_ = false;
  cursorColumn_ = 1;
  if (cursorRow_ >= windowLastRow) {
    scrollWindow();
    cursorRow_ = windowLastRow;
  } else {
    ++cursorRow_;
  }
}

// Rows 1 to 24 move up one row; row 25 is outside the window and stays.
void Display::scrollWindow() {
  const PageAccess page = pageToWrite(activePage_);
  const auto columns = static_cast<std::size_t>(textColumns());
  const auto windowCells = columns * static_cast<std::size_t>(windowLastRow);
  std::copy(page.cells.begin() + static_cast<std::ptrdiff_t>(columns),
            page.cells.begin() + static_cast<std::ptrdiff_t>(windowCells), page.cells.begin());
  std::fill(page.cells.begin() + static_cast<std::ptrdiff_t>(windowCells - columns),
            page.cells.begin() + static_cast<std::ptrdiff_t>(windowCells), blankCell());

  std::uint8_t* pixels = page.pixels.data();
  const auto band = static_cast<std::size_t>(width() * cellSize);
  const auto windowBands = static_cast<std::size_t>(windowLastRow);
  std::memmove(pixels, pixels + band, band * (windowBands - 1));
  std::memset(pixels + band * (windowBands - 1), textBackground(), band);
}

void Display::writeCell(int row, int column, std::uint8_t code) {
  const TextCell cell{code, static_cast<std::uint8_t>(foreground_),
                      static_cast<std::uint8_t>(textBackground())};
  const PageAccess page = pageToWrite(activePage_);
  page.cells[static_cast<std::size_t>((row - 1) * textColumns() + column - 1)] = cell;

  const Glyph& glyph = glyphOf(code);
  const int w = width();
  std::uint8_t* origin = page.pixels.data() + (row - 1) * cellSize * w + (column - 1) * cellSize;
  const std::uint64_t foreground = cell.foreground * everyByte;
  const std::uint64_t background = cell.background * everyByte;
  for (int y = 0; y < cellSize; ++y) {
    const std::uint64_t set = glyphRowMasks[glyph[static_cast<std::size_t>(y)]];
    const std::uint64_t line = (foreground & set) | (background & ~set);
    std::memcpy(origin + y * w, &line, sizeof line);
  }
}

// Graphics modes clear to colour 0; mode 0 blanks in the text background.
void Display::clearScreen() {
  const PageAccess page = pageToOverwrite(activePage_);
  std::memset(page.pixels.data(), textBackground(), page.pixels.size());
  const TextCell blank = blankCell();
  if (blankCells_.front() != blank) std::fill(blankCells_.begin(), blankCells_.end(), blank);
  std::memcpy(page.cells.data(), blankCells_.data(), blankCells_.size() * sizeof(TextCell));
  cursorRow_ = 1;
  cursorColumn_ = 1;
  pastRowEnd_ = false;
  resetPen();
}

void Display::checkPage(const char* operation, const char* what, int page) const {
  if (page < 0 || page >= pageCount()) throw IllegalFunctionCall(operation, numberText(what, page));
}

// The frame's usual copy, to a page whose content is then of no use, costs no copying: the two
// pages trade their memory, and the source owes its copy until either page is next written (a
// clear of the source, as after every frame, pays it off by overwriting the whole page).
void Display::copyPage(int source, int destination) {
  checkPage("copyPage", "source", source);
  checkPage("copyPage", "destination", destination);
  if (source == destination) return;
  materialise(source);
  for (int page = 0; page < pageCount(); ++page) {
    int& owed = copyOf_[static_cast<std::size_t>(page)];
    if (owed == destination && page != source) materialise(page);  // before that content goes
    if (owed == source) owed = destination;  // where the source's content is about to live
  }
  const auto from = static_cast<std::size_t>(source);
  const auto to = static_cast<std::size_t>(destination);
  std::swap(pixels_[from], pixels_[to]);
  std::swap(cells_[from], cells_[to]);
  copyOf_[to] = noCopy;
  copyOf_[from] = destination;
  noteOwing();
}

// A page whose content another page owes as a copy has it copied out before it changes.
void Display::settleCopies(int page) {
  materialise(page);
  for (int other = 0; other < pageCount(); ++other) {
    if (copyOf_[static_cast<std::size_t>(other)] == page) makeOwedCopy(other);
  }
}

Display::PageAccess Display::pageToOverwrite(int page) {
  copyOf_[static_cast<std::size_t>(page)] = noCopy;
  noteOwing();
  if (owing_) settleCopies(page);
  return pageAt(page);
}

void Display::makeOwedCopy(int page) {
  const auto to = static_cast<std::size_t>(page);
  const int owed = copyOf_[to];
  const auto from = static_cast<std::size_t>(owed);
  std::memcpy(pixels_[to].data(), pixels_[from].data(), pixels_[from].size());
  std::memcpy(cells_[to].data(), cells_[from].data(), cells_[from].size() * sizeof(TextCell));
  copyOf_[to] = noCopy;
  noteOwing();
}

void Display::noteOwing() {
  owing_ = std::any_of(copyOf_.begin(), copyOf_.end(), [](int owed) { return owed != noCopy; });
}

// A page that owes a copy shows the page it is a copy of.
std::size_t Display::contentOf(int page) const {
  const int owed = copyOf_[static_cast<std::size_t>(page)];
  return static_cast<std::size_t>(owed == noCopy ? page : owed);
}

std::span<const std::uint8_t> Display::pagePixels(int page) const {
  if (page < 0 || page >= pageCount()) throw std::out_of_range("no such page");
  return pixels_[contentOf(page)];
}

const TextCell& Display::cell(int page, int row, int column) const {
  if (page < 0 || page >= pageCount() || row < 1 || row > textRows || column < 1 ||
      column > textColumns()) {
    throw std::out_of_range("no such text cell");
  }
  return cells_[contentOf(page)][static_cast<std::size_t>((row - 1) * textColumns() + column - 1)];
}

Rgb Display::colourOf(std::uint8_t index) const {
  if (mode_ == 2) return index == 0 ? standardPalette[0] : standardPalette[15];
  return standardPalette[index & 15U];
}

}  // namespace vex
