#include "sdl/sdl_window.h"

#include <SDL.h>

#include <array>
#include <utility>

#include "devices/window_geometry.h"
#include "sdl/input_mapper.h"
#include "sdl/notice_overlay.h"
#include "sdl/window_actions.h"

namespace vex {

struct SdlWindow::Impl {
  bool sharp = true;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* page = nullptr;      // the page at native size, one texel per pixel
  SDL_Texture* enlarged = nullptr;  // the page enlarged by whole factors
  Size pageSize;
  Size enlargedSize;
  // Reset before SDL goes: they hold gamepads and a texture.
  std::unique_ptr<InputMapper> inputs;
  std::unique_ptr<NoticeOverlay> noticeOverlay = std::make_unique<NoticeOverlay>();
  std::string notice;

  explicit Impl(const InputBindings& bindings) : inputs(std::make_unique<InputMapper>(bindings)) {}

  ~Impl() {
    inputs.reset();
    noticeOverlay.reset();
    if (enlarged != nullptr) SDL_DestroyTexture(enlarged);
    if (page != nullptr) SDL_DestroyTexture(page);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    // The window outlives the audio device, so this is the last of SDL.
    SDL_Quit();
  }

  // A texture of this size, made again only when the size changes.
  bool ensureTexture(SDL_Texture*& texture, Size& current, Size size, SDL_TextureAccess access,
                     SDL_ScaleMode scaling) {
    if (texture != nullptr && current == size) return true;
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, size.w, size.h);
    current = size;
    if (texture != nullptr) SDL_SetTextureScaleMode(texture, scaling);
    return texture != nullptr;
  }

  bool ensurePageTexture(Size size) {
    return ensureTexture(page, pageSize, size, SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest);
  }

  bool ensureEnlargedTexture(Size size) {
    return ensureTexture(enlarged, enlargedSize, size, SDL_TEXTUREACCESS_TARGET,
                         SDL_ScaleModeLinear);
  }

  void upload(const Display& display) {
    std::array<Uint32, 256> colours{};
    for (int i = 0; i < 16; ++i) {
      const Rgb rgb = display.colourOf(static_cast<std::uint8_t>(i));
      colours[static_cast<std::size_t>(i)] =
          0xFF000000u | Uint32{rgb.r} << 16 | Uint32{rgb.g} << 8 | Uint32{rgb.b};
    }
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(page, nullptr, &texels, &pitch) != 0) return;
    std::span<const std::uint8_t> pixels = display.visiblePixels();
    for (int y = 0; y < pageSize.h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(texels) + y * pitch);
      const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(pageSize.w);
      for (int x = 0; x < pageSize.w; ++x) {
        row[x] = colours[pixels[base + static_cast<std::size_t>(x)]];
      }
    }
    SDL_UnlockTexture(page);
  }

  void draw(const PixelRect& target) {
    const SDL_Rect destination{target.x, target.y, target.w, target.h};
    const Size factors = sharpFactors(pageSize, {target.w, target.h});
    const Size size{pageSize.w * factors.w, pageSize.h * factors.h};
    if (sharp && ensureEnlargedTexture(size)) {
      SDL_SetRenderTarget(renderer, enlarged);
      SDL_RenderCopy(renderer, page, nullptr, nullptr);
      SDL_SetRenderTarget(renderer, nullptr);
      SDL_RenderCopy(renderer, enlarged, nullptr, &destination);
    } else {
      SDL_RenderCopy(renderer, page, nullptr, &destination);
    }
  }
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlWindow::~SdlWindow() = default;

namespace {

int startScale(const WindowSettings& settings) {
  if (settings.scale) return *settings.scale;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
  return defaultWindowScale(usable.w, usable.h);
}

std::string sdlProblem(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// Without X11 or Wayland named, probing them only prints the client libraries' own complaints;
// a video driver chosen by hand is still tried.
bool noDisplayNamed() {
#ifdef __linux__
  const auto unset = [](const char* name) {
    const char* value = SDL_getenv(name);
    return value == nullptr || *value == '\0';
  };
  return unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY");
#else
  return false;
#endif
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings, std::string* error) {
  // Ctrl+C is the program's to handle, so it can stop the sound and end cleanly.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (noDisplayNamed()) {
    *error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = sdlProblem("cannot start video");
    return nullptr;
  }
  // Gamepads are a bonus: without their subsystem the keyboard still plays.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  auto impl = std::make_unique<Impl>(settings.bindings);
  impl->sharp = settings.sharp;
  const int scale = startScale(settings);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow("VEXSHARD", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  minimumWindowSize.w * scale, minimumWindowSize.h * scale, flags);
  if (impl->window == nullptr) {
    *error = sdlProblem("cannot open a window");
    return nullptr;
  }
  SDL_SetWindowMinimumSize(impl->window, minimumWindowSize.w, minimumWindowSize.h);
  impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (impl->renderer == nullptr) impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
  if (impl->renderer == nullptr) {
    *error = sdlProblem("cannot draw in the window");
    return nullptr;
  }
  SDL_StopTextInput();
  return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

void SdlWindow::present(const Display& display) {
  Impl& s = *impl_;
  if (!s.ensurePageTexture({display.width(), display.height()})) return;
  s.upload(display);
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(s.renderer, &outputWidth, &outputHeight);
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  const PixelRect picture = letterbox(outputWidth, outputHeight);
  s.draw(picture);
  s.noticeOverlay->draw(s.renderer, picture.x, picture.y, picture.w, picture.h, s.notice);
  SDL_RenderPresent(s.renderer);
}

void SdlWindow::pumpEvents(WindowListener& listener) {
  ActionsToListener actions(listener, [this] { toggleFullscreen(); });
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        listener.closeRequested();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          impl_->inputs->releaseAll(actions);
          listener.focusLost();
        }
        break;
      default:
        impl_->inputs->handle(event, actions);
        break;
    }
  }
}

void SdlWindow::setNotice(std::string text) { impl_->notice = std::move(text); }

void SdlWindow::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace vex
