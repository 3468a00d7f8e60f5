// The GL entry points of the web build: WebGL2 through emscripten's GLES 3.0
// headers, in place of the loader the desktop build uses. The engine's
// shaders are written in the subset that compiles as GLSL ES 3.00, and the
// one loader call the engine makes (an extension query) is answered by SDL.
#pragma once
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <SDL_video.h>

inline bool epoxy_has_gl_extension(const char* name) { return SDL_GL_ExtensionSupported(name) == SDL_TRUE; }
