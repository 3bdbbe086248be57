/*
 * Decodes the embedded PNG with libpng and gives SDL the pixels, returning early when a step
 * fails.
 */
#include "sdl/window_icon.h"

#include <SDL.h>
#include <png.h>

#include <vector>

namespace vex {

void setWindowIcon(SDL_Window* window) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, windowIconPng, windowIconPngSize) == 0) return;
  image.format = PNG_FORMAT_RGBA;
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  std::vector<unsigned char> pixels(std::size_t{image.width} * image.height * 4);
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return;
  }
  // The surface borrows the vector's memory, so pixels must outlive it; RGBA32 means byte order,
  // matching PNG_FORMAT_RGBA on either endianness.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                         width * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  // SDL keeps its own copy of the icon.
  SDL_FreeSurface(icon);
}

}  // namespace vex
