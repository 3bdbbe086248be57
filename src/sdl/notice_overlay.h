// The port's notices drawn over the window's picture.
#pragma once

#include <string>
#include <string_view>

#include "picture/notice_image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace vex {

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
