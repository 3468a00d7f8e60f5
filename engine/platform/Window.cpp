// Window and GL context creation.
#include "engine/platform/Window.h"

#include <algorithm>

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine {
namespace {

// SDL reads these attributes when the window and its context are created, so they must be set
// before SDL_CreateWindow. Asks for OpenGL ES 3.0 or OpenGL 3.3 core.
void RequestContext(bool gles) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Create(const Options& options) {
  // SDL counts these calls. Each Window holds one count, given back by its destructor, or at the
  // end of this function when no window could be made.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(SDL_GetError());
  int width = std::max(1, options.width);
  int height = std::max(1, options.height);
  SDL_Rect usable;
  if (options.fitToScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // The 1.0 means the window only ever shrinks. For 450 x 800 on a usable 1366 x 728, the height
    // decides: 728 * 0.9 / 800 = 0.819, which gives 368 x 655.
    const double scale = std::min({1.0, usable.w * 0.9 / width, usable.h * 0.9 / height});
    width = std::max(1, int(width * scale));
    height = std::max(1, int(height * scale));
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  std::string reason;
  // Desktop GL is tried first, then GLES. The window is made anew each time because its pixel
  // format depends on the attributes.
  for (bool gles : {false, true}) {
    RequestContext(gles);
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
      // Without a window the other profile is not tried. Only a failed context moves on to it.
      reason = SDL_GetError();
      break;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
      // Copied before the window is destroyed, since later SDL calls may replace the error text.
      reason = SDL_GetError();
      SDL_DestroyWindow(window);
      continue;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // One extra reference keeps the GL driver loaded for the rest of the run:
    // later windows do not load it again, and leak checkers can still name
    // the driver's own never-freed allocations at exit.
    static const bool driverKept = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)driverKept;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<Window>(new Window(window, context, gles));
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return Fail(reason);
}

Window::~Window() {
  // The reverse of creation: the context goes before its window, and the video subsystem last.
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In pixels, so it can be larger than Size() on a high-DPI display. Use this one for GL viewports.
glm::ivec2 Window::DrawableSize() const {
  glm::ivec2 size;
  SDL_GL_GetDrawableSize(window, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::Size() const {
  glm::ivec2 size;
  SDL_GetWindowSize(window, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::MonitorSize() const {
  SDL_DisplayMode mode;
  // SDL returns a negative index on failure; the first display is used then.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return {0, 0};
  return {mode.w, mode.h};
}

float Window::Dpi() const {
  float ddpi = 0.0f;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  // Falls back to 96 when SDL has no figure, so callers can divide by the result.
  if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0.0f) return 96.0f;
  return ddpi;
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  // SDL reports 0 for an unspecified rate, which becomes 60 here as a failure does.
  if (SDL_GetDesktopDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

void Window::SetFullScreen(bool fullScreen) {
  // The desktop variant covers the screen without changing the monitor's mode; 0 goes back to a
  // window.
  SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::Present() { SDL_GL_SwapWindow(window); }

}  // namespace engine
