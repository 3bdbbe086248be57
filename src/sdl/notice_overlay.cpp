/*
 * Draws a notice from a texture kept between frames and rebuilt only when the fitted text changes.
 * The texture belongs to the renderer it was made with, so the overlay must go before that
 * renderer does.
 */
#include "sdl/notice_overlay.h"

#include <SDL.h>

#include <algorithm>

namespace vex {
namespace {

constexpr int border = 2;
constexpr int glyphSize = 8;
constexpr int playPageHeight = 200;

}  // namespace

NoticeOverlay::~NoticeOverlay() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

void NoticeOverlay::draw(SDL_Renderer* renderer, int pictureX, int pictureY, int pictureW,
                         int pictureH, std::string_view text) {
  if (text.empty()) return;
  const int scale = std::max(1, pictureH / playPageHeight);
  // For a 640 by 480 picture the scale is 480 / 200 = 2, leaving (640 / 2 - 4) / 8 = 39
  // characters.
  const std::string fitted = fitNotice(text, (pictureW / scale - 2 * border) / glyphSize);
  if (texture_ == nullptr || fitted != shown_) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    const NoticeImage image = noticeImage(fitted);
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                 image.width, image.height);
    // The null texture makes the next draw try again, even for the same text.
    if (texture_ == nullptr) return;
    SDL_UpdateTexture(texture_, nullptr, image.pixels.data(),
                      image.width * static_cast<int>(sizeof(std::uint32_t)));
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    shown_ = fitted;
    width_ = image.width;
    height_ = image.height;
  }
  const SDL_Rect where{pictureX + border * scale, pictureY + pictureH - (height_ + border) * scale,
                       width_ * scale, height_ * scale};
  SDL_RenderCopy(renderer, texture_, nullptr, &where);
}

}  // namespace vex
