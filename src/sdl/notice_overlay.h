// The port's notices to the player (paused, volume, screenshot saved, ...) drawn over the
// window's picture in the game's own 8x8 font; never part of the game's pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace vex {

struct NoticeImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // ARGB, row by row
};

// The text in white on a dark, slightly see-through backing with a border of two pixels.
NoticeImage noticeImage(std::string_view text);

// At most `columns` characters. A longer text keeps its words up to a path (from "/" or "~/"),
// and the path's end after ".."; when there is no room for that, the whole text's end.
std::string fitNotice(std::string_view text, int columns);

class NoticeOverlay {
 public:
  NoticeOverlay() = default;
  ~NoticeOverlay();
  NoticeOverlay(const NoticeOverlay&) = delete;
  NoticeOverlay& operator=(const NoticeOverlay&) = delete;

  // Draws the text at the picture's lower left, as large as the game's own text there; an
  // empty text draws nothing.
  void draw(SDL_Renderer* renderer, int pictureX, int pictureY, int pictureW, int pictureH,
            std::string_view text);

 private:
  SDL_Texture* texture_ = nullptr;
  std::string shown_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace vex
