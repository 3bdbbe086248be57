#include "sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "picture/blend.h"
#include "picture/palette.h"
#include "picture/surface_scaler.h"
#include "picture/window_geometry.h"
#include "sdl/desktop_quirks.h"
#include "sdl/input_mapper.h"
#include "sdl/notice_overlay.h"
#include "sdl/window_actions.h"
#include "sdl/window_icon.h"

namespace vex {

namespace {

// What one renderer can draw; a window beyond it is shrunk back.
constexpr Size largestSurface{8192, 8192};

Size limitOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) return largestSurface;
  const auto orDefault = [](int value) { return value > 0 ? value : largestSurface.w; };
  return {orDefault(info.max_texture_width), orDefault(info.max_texture_height)};
}

// Mesa's software rasterisers (and SDL's own software renderer) draw on the CPU: there our
// own enlargement into the window's surface is far cheaper than going through OpenGL.
bool drawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  const std::string_view name = info.name;
  if (name.rfind("opengl", 0) != 0) return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* text = getString != nullptr ? getString(GL_RENDERER) : nullptr;
  if (text == nullptr) return false;
  const std::string_view device = reinterpret_cast<const char*>(text);
  for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (device.find(soft) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

struct SdlWindow::Impl {
  bool sharp = true;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // none when drawing into the window's surface
  bool scaleOnCpu = false;           // the renderer only copies what the scaler enlarged
  Size limit = largestSurface;
  SurfaceScaler scaler;
  SDL_Surface* lastSurface = nullptr;
  Size lastSurfaceSize;
  bool wholeSurfaceDue = true;  // the bars too: after a resize or an exposure
  std::vector<SDL_Rect> changedRects;
  std::optional<PixelRect> windowedPlace;  // while fullscreen by hand: where to go back to
  SDL_Texture* page = nullptr;             // the page at native size, one texel per pixel
  SDL_Texture* enlarged = nullptr;         // the page enlarged by whole factors
  SDL_Texture* scaled = nullptr;           // the page enlarged on the CPU, at the output's size
  Size scaledSize;
  Size pageSize;
  Size enlargedSize;
  // Reset before SDL goes: they hold gamepads and a texture.
  std::unique_ptr<InputMapper> inputs;
  std::unique_ptr<NoticeOverlay> noticeOverlay = std::make_unique<NoticeOverlay>();
  std::string notice;
  std::string noticeShown;  // on the surface: what the last present drew over the picture

  explicit Impl(const InputBindings& bindings) : inputs(std::make_unique<InputMapper>(bindings)) {}

  ~Impl() {
    inputs.reset();
    noticeOverlay.reset();
    if (scaled != nullptr) SDL_DestroyTexture(scaled);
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
    const auto colours = paletteOf<256>(display, opaqueArgb);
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

  // The scaler writes the whole texture each time: a locked texture need not keep its texels.
  void uploadScaled(const Display& display, const PixelRect& target) {
    if (!ensureTexture(scaled, scaledSize, {target.w, target.h}, SDL_TEXTUREACCESS_STREAMING,
                       SDL_ScaleModeNearest)) {
      return;
    }
    const SurfaceScaler::Palette palette = paletteOf<16>(display, opaqueArgb);
    scaler.configure({display.width(), display.height()}, {target.w, target.h}, sharp);
    scaler.invalidate();
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scaled, nullptr, &texels, &pitch) != 0) return;
    scaler.scale(display.visiblePixels(), palette, static_cast<std::uint8_t*>(texels), pitch);
    SDL_UnlockTexture(scaled);
  }

  void presentWithRenderer(const Display& display) {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    if (outputWidth > limit.w || outputHeight > limit.h) return;  // shrunk at the next pump
    const PixelRect target = fourByThree(outputWidth, outputHeight);
    if (target.w <= 0 || target.h <= 0) return;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (scaleOnCpu) {
      uploadScaled(display, target);
      const SDL_Rect destination{target.x, target.y, target.w, target.h};
      SDL_RenderCopy(renderer, scaled, nullptr, &destination);
    } else {
      if (!ensurePageTexture({display.width(), display.height()})) return;
      upload(display);
      draw(target);
    }
    noticeOverlay->draw(renderer, target.x, target.y, target.w, target.h, notice);
    SDL_RenderPresent(renderer);
  }

  // The surface is remade after every resize; the bars are painted only then.
  SDL_Surface* currentSurface() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    if (w > limit.w || h > limit.h) return nullptr;  // shrunk at the next pump
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) return nullptr;
    const Size size{surface->w, surface->h};
    if (surface != lastSurface || size != lastSurfaceSize) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      lastSurface = surface;
      lastSurfaceSize = size;
      scaler.invalidate();
      wholeSurfaceDue = true;
    }
    return surface;
  }

  void presentOnSurface(const Display& display) {
    SDL_Surface* surface = currentSurface();
    if (surface == nullptr) return;
    const SurfaceScaler::Palette palette = paletteOf<16>(
        display, [surface](Rgb rgb) { return SDL_MapRGB(surface->format, rgb.r, rgb.g, rgb.b); });
    const PixelRect target = fourByThree(surface->w, surface->h);
    scaler.configure({display.width(), display.height()}, {target.w, target.h}, sharp);
    // A notice shown, gone or changed: the picture beneath it is drawn afresh.
    const bool noticeChanged = !notice.empty() || !noticeShown.empty();
    if (noticeChanged) scaler.invalidate();
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    auto* origin = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(target.y) * surface->pitch + target.x * 4;
    const std::vector<RowSpan>& rows =
        scaler.scale(display.visiblePixels(), palette, origin, surface->pitch);
    drawNoticeOnSurface(surface, target);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    noticeShown = notice;
    if (std::exchange(wholeSurfaceDue, false)) {
      SDL_UpdateWindowSurface(window);
      return;
    }
    changedRects.clear();
    for (const RowSpan& span : rows) {
      changedRects.push_back({target.x, target.y + span.first, target.w, span.end - span.first});
    }
    if (!changedRects.empty()) {
      SDL_UpdateWindowSurfaceRects(window, changedRects.data(),
                                   static_cast<int>(changedRects.size()));
    }
  }

  // The notice as the renderer would draw it: at the picture's lower left, as large as the
  // game's own text there, its backing blended over the picture.
  void drawNoticeOnSurface(SDL_Surface* surface, const PixelRect& picture) const {
    if (notice.empty()) return;
    constexpr int border = 2;
    const int scale = std::max(1, picture.h / 200);
    const NoticeImage image = noticeImage(fitNotice(notice, (picture.w / scale - 2 * border) / 8));
    const int left = picture.x + border * scale;
    const int top = picture.y + picture.h - (image.height + border) * scale;
    for (int y = 0; y < image.height * scale; ++y) {
      if (top + y < 0 || top + y >= surface->h) continue;
      auto* row =
          reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                           static_cast<std::ptrdiff_t>(top + y) * surface->pitch);
      for (int x = 0; x < image.width * scale && left + x < surface->w; ++x) {
        const std::uint32_t argb =
            image.pixels[static_cast<std::size_t>((y / scale) * image.width + x / scale)];
        const std::uint32_t colour =
            SDL_MapRGB(surface->format, argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF);
        const std::uint32_t alpha = argb >> 24;
        row[left + x] = blendPacked(row[left + x], colour, alpha + (alpha >> 7));
      }
    }
  }

  // A window larger than can be drawn (a resize by hand, a window manager's whim) is shrunk.
  void keepWithinLimit() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    if (w <= limit.w && h <= limit.h) return;
    int logicalW = 0;
    int logicalH = 0;
    SDL_GetWindowSize(window, &logicalW, &logicalH);
    // The limit is in pixels; the window's size may be in points on a high-density screen.
    const double shrink = std::min(static_cast<double>(limit.w) / std::max(w, 1),
                                   static_cast<double>(limit.h) / std::max(h, 1));
    SDL_SetWindowSize(window, static_cast<int>(logicalW * shrink),
                      static_cast<int>(logicalH * shrink));
  }

  void windowEvent(const SDL_WindowEvent& event, WindowListener& listener,
                   ActionsToListener& actions) {
    switch (event.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
        inputs->releaseAll(actions);
        listener.focusLost();
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        wholeSurfaceDue = true;
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        keepWithinLimit();
        wholeSurfaceDue = true;
        break;
      default:
        break;
    }
  }
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlWindow::~SdlWindow() = default;

namespace {

// Fits the desktop: a --scale too large for it is brought down, with a warning.
int startScale(const WindowSettings& settings, std::string* warning) {
  SDL_Rect usable{};
  const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  if (!settings.scale) return known ? defaultWindowScale(usable.w, usable.h) : 2;
  const int wanted = *settings.scale;
  if (!known) return wanted;
  const int fitting =
      std::max(1, std::min(usable.w / minimumWindowSize.w, usable.h / minimumWindowSize.h));
  if (wanted <= fitting) return wanted;
  *warning = "--scale " + std::to_string(wanted) + " is larger than the desktop (" +
             std::to_string(usable.w) + "x" + std::to_string(usable.h) + "); using " +
             std::to_string(fitting);
  return fitting;
}

std::string sdlProblem(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

bool unset(const char* name) {
  const char* value = SDL_getenv(name);
  return value == nullptr || *value == '\0';
}

// Only the display servers named in the environment are tried, so a stale DISPLAY fails
// plainly instead of falling back to a driver that shows nothing; a driver chosen by hand is
// still tried. Returns false when no display is named at all.
bool chooseVideoDrivers() {
#ifdef __linux__
  if (!unset("SDL_VIDEODRIVER")) return true;
  const bool x11 = !unset("DISPLAY");
  const bool wayland = !unset("WAYLAND_DISPLAY");
  if (!x11 && !wayland) return false;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && x11 ? "wayland,x11" : wayland ? "wayland" : "x11");
#endif
  return true;
}

// The drivers that draw nowhere a player could see.
bool showsNothing(const char* driver) {
  const std::string_view name = driver != nullptr ? driver : "";
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

// A renderer for the window; nullptr when our own enlargement into its surface is cheaper.
// *onCpu is set for a software renderer kept only because the window has no surface of its
// own (Wayland): the page is enlarged on the CPU then, and the renderer only copies it.
SDL_Renderer* chooseRenderer(SDL_Window* window, bool* onCpu) {
  // Probing Mesa's llvmpipe starts a thread per core that would idle through the whole run. On
  // X11 a software renderer is never drawn with (the window's surface always serves), so the
  // probe needs one (a setting of the user's own stands); elsewhere it may be kept, and then
  // its threads keep it at 60 frames per second.
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") SDL_setenv("LP_NUM_THREADS", "1", 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr || !drawsInSoftware(renderer)) return renderer;
  SDL_DestroyRenderer(renderer);
  // The window's own surface, shown by the windowing system, not through a texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface != nullptr && surface->format->BytesPerPixel == 4) return nullptr;
  *onCpu = true;
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
  return renderer != nullptr ? renderer : SDL_CreateRenderer(window, -1, 0);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings, std::string* error,
                                           std::string* warning) {
  // Ctrl+C is the program's to handle, so it can stop the sound and end cleanly.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!chooseVideoDrivers()) {
    *error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = sdlProblem("cannot start video");
    SDL_Quit();  // what the attempt set up (D-Bus among it) goes too
    return nullptr;
  }
  // Gamepads are a bonus: without their subsystem the keyboard still plays.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  auto impl = std::make_unique<Impl>(settings.bindings);
  if (unset("SDL_VIDEODRIVER") && showsNothing(SDL_GetCurrentVideoDriver())) {
    *error = std::string("the video driver \"") + SDL_GetCurrentVideoDriver() + "\" shows nothing";
    return nullptr;
  }
  impl->sharp = settings.sharp;
  const int scale = startScale(settings, warning);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  impl->window = SDL_CreateWindow("VEXSHARD", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  minimumWindowSize.w * scale, minimumWindowSize.h * scale, flags);
  if (impl->window == nullptr) {
    *error = sdlProblem("cannot open a window");
    return nullptr;
  }
  setWindowIcon(impl->window);
  SDL_SetWindowMinimumSize(impl->window, minimumWindowSize.w, minimumWindowSize.h);
  impl->renderer = chooseRenderer(impl->window, &impl->scaleOnCpu);
  if (impl->renderer == nullptr && SDL_GetWindowSurface(impl->window) == nullptr) {
    *error = sdlProblem("cannot draw in the window");
    return nullptr;
  }
  impl->limit = limitOf(impl->renderer);
  SDL_SetWindowMaximumSize(impl->window, impl->limit.w, impl->limit.h);
  SDL_StopTextInput();
  auto window = std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
  if (settings.fullscreen) window->toggleFullscreen();
  return window;
}

void SdlWindow::present(const Display& display) {
  if (impl_->renderer != nullptr) {
    impl_->presentWithRenderer(display);
  } else {
    impl_->presentOnSurface(display);
  }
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
        impl_->windowEvent(event.window, listener, actions);
        break;
      default:
        impl_->inputs->handle(event, actions);
        break;
    }
  }
}

void SdlWindow::setNotice(std::string text) { impl_->notice = std::move(text); }

// Without a window manager nobody answers SDL's fullscreen request, so the window itself is
// made borderless and as large as its display, and put back as it was afterwards.
void SdlWindow::toggleFullscreen() {
  Impl& s = *impl_;
  if (s.windowedPlace) {
    const PixelRect place = *std::exchange(s.windowedPlace, std::nullopt);
    SDL_SetWindowBordered(s.window, SDL_TRUE);
    SDL_SetWindowSize(s.window, place.w, place.h);
    SDL_SetWindowPosition(s.window, place.x, place.y);
    return;
  }
  if ((SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_SetWindowFullscreen(s.window, 0);
    return;
  }
  SDL_Rect bounds{};
  if (windowManagerRuns(s.window) ||
      SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(s.window)), &bounds) != 0) {
    SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  PixelRect place;
  SDL_GetWindowPosition(s.window, &place.x, &place.y);
  SDL_GetWindowSize(s.window, &place.w, &place.h);
  s.windowedPlace = place;
  SDL_SetWindowBordered(s.window, SDL_FALSE);
  SDL_SetWindowPosition(s.window, bounds.x, bounds.y);
  SDL_SetWindowSize(s.window, bounds.w, bounds.h);
  SDL_RaiseWindow(s.window);
}

}  // namespace vex
