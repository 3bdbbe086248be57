/*
 * Copies text byte by byte into a string fit for a message, letting printable ASCII, tabs and
 * well-formed UTF-8 through and turning each other byte into a four-character escape. A sequence
 * is checked whole before any of it is copied, and a bad lead byte uses up only itself, so reading
 * resumes at the next byte. Shortening cuts the raw bytes first and escapes afterwards, so no
 * escape is ever split.
 */
#include "platform/printable_text.h"

#include <cstdint>

namespace vex {
namespace {

// The length of the valid UTF-8 sequence starting at text[at] of a printable character, or 0.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  std::size_t length = 0;
  std::uint32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  // The mask strips the lead's length bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For
  // C3 A9 that leaves 3, then 3 << 6 | 0x29 = 0xE9.
  std::uint32_t code = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at + i) & 0x3Fu);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  const bool control = code < 0xA0;  // C1 controls drive some terminals too
  return code < lowest || code > 0x10FFFF || surrogate || control ? 0 : length;
}

void appendEscaped(std::string& out, std::uint8_t byte) {
  constexpr char digits[] = "0123456789abcdef";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 0x0F];
}

}  // namespace

std::string printableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<std::uint8_t>(text[at]);
    if (byte >= 0x80) {
      const std::size_t length = utf8Length(text, at);
      if (length == 0) {
        appendEscaped(out, byte);
        ++at;
      } else {
        out.append(text, at, length);
        at += length;
      }
    } else if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      appendEscaped(out, byte);
      ++at;
    } else {
      out += static_cast<char>(byte);
      ++at;
    }
  }
  return out;
}

std::string shortenedText(std::string_view text) {
  if (text.size() <= shownLength) return printableText(text);
  // The limit counts bytes before escaping: 30 plain letters keep 21 and gain three dots.
  // text[cut] is the first byte dropped, so while it continues a sequence the cut moves back to
  // its lead.
  std::size_t cut = shownLength - 3;
  while (cut > 0 && (static_cast<std::uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
  return printableText(text.substr(0, cut)) + "...";
}

}  // namespace vex
