/*
 * Opens fonts by family, size and outline, and renders their glyphs on demand into shared atlas
 * pages in the TextureStore. Open resolves the family to a face file and caches the font; GetGlyph
 * renders a character once, finds room for it with Pack and remembers the result. Fonts of one
 * face share a single TTF handle, so Select must set its size and outline before anything that
 * depends on them is measured or rendered.
 */
#include "engine/ui/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/SystemFonts.h"

namespace engine::ui {

// Owns the TTF handle and records the size and outline it is currently set to, which lets Select
// skip needless changes.
struct FontLibrary::Face {
  TTF_Font* handle = nullptr;
  int pixelSize = 0;
  int outline = 0;
  ~Face() {
    if (handle) TTF_CloseFont(handle);
  }
};

// Borrows its face; the glyphs cached here belong to this size and outline only.
struct FontLibrary::Font {
  Face* face = nullptr;
  TTF_Font* handle = nullptr;  // the face's, set to this font by Select
  int pixelSize = 0;
  int outline = 0;
  int lineSkip = 0;
  int ascent = 0;
  std::unordered_map<char32_t, Glyph> glyphs;
};

namespace {

std::string Lower(std::string s) {
  // Taking unsigned char matters: std::tolower is undefined for the negative values a plain char
  // can have.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool LooksLikeFile(const std::string& name) {
  const std::string l = Lower(name);
  for (const char* ext : {".ttf", ".ttc", ".otf"}) {
    if (l.size() > 4 && l.ends_with(ext)) return true;
  }
  return false;
}

}  // namespace

std::optional<FontFace> FontLibrary::FallbackFace() {
  // The search runs once per process, and its outcome is kept even when nothing was found.
  static const std::optional<FontFace> fallback = FindFaceForGameScripts();
  return fallback;
}

// Tries a font file name first, then the installed families, then the fallback face. A file name
// is passed on without checking that the file exists.
std::optional<FontFace> FontLibrary::Resolve(const std::string& family) {
  if (LooksLikeFile(family)) return FontFace{family, 0, family};
  {
    static std::mutex cacheLock;
    std::lock_guard lock(cacheLock);
    static std::map<std::string, std::optional<FontFace>> cache;
    // Only families that were found are cached, so a missing one is searched for again on each
    // call.
    if (auto it = cache.find(family); it != cache.end() && it->second) return it->second;
    if (!family.empty()) {
      if (auto face = FindInstalledFamily(family)) {
        cache[family] = face;
        return face;
      }
    }
  }
  auto fallback = FallbackFace();
  if (family.empty()) return fallback;
  static std::set<std::string> warned;
  static std::mutex warnLock;
  std::lock_guard lock(warnLock);
  // insert reports true only for a new name, so each missing family is warned about once per
  // process.
  if (warned.insert(family).second) {
    if (fallback) {
      Debug::LogWarning(
          fmt::format("UI font '{}' is not installed; using '{}' ({})", family, fallback->family, fallback->file));
    } else {
      Debug::LogWarning(
          fmt::format("UI font '{}' is not installed and no fallback font covers the game's texts", family));
    }
  }
  return fallback;
}

FontLibrary::FontLibrary(TextureStore& textures) : textures(textures) {
  if (TTF_Init() != 0) {
    Debug::LogWarning(fmt::format("UI text is off: TTF_Init failed: {}", TTF_GetError()));
    return;
  }
  ready = true;
}

FontLibrary::~FontLibrary() {
  // Fonts point into faces, and the faces close their TTF handles, which has to happen before
  // TTF_Quit. The member destructors would run after this body, too late for that. The texture
  // store must still be alive here.
  fonts.clear();
  faces.clear();
  for (const Page& page : pages) textures.Remove(page.texture);
  if (ready) TTF_Quit();
}

FontLibrary::Font* FontLibrary::Open(const std::string& family, int pixelSize, int outline) {
  if (!ready) return nullptr;
  // Clamping comes before the key is built, so requests for 600 and 512 pixels share one entry.
  pixelSize = std::clamp(pixelSize, 1, 512);
  outline = std::clamp(outline, 0, 64);
  const auto key = std::make_tuple(family, pixelSize, outline);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second.get();
  auto font = std::make_unique<Font>();
  font->pixelSize = pixelSize;
  font->outline = outline;
  if (const auto face = Resolve(family)) {
    font->face = OpenFace(*face);
    if (!font->face) {
      Debug::LogWarning(fmt::format("UI font '{}' ({}) cannot be opened: {}", family, face->file, TTF_GetError()));
    } else {
      font->handle = font->face->handle;
      // The shared handle may still be set to another font's size, and the metrics read next
      // depend on it.
      Select(*font);
      font->lineSkip = TTF_FontLineSkip(font->handle);
      font->ascent = TTF_FontAscent(font->handle);
    }
  }
  Font* raw = font->handle ? font.get() : nullptr;
  fonts[key] = std::move(font);  // a failed open is remembered too, so it is tried once
  return raw;
}

FontLibrary::Face* FontLibrary::OpenFace(const FontFace& face) {
  const auto key = std::make_pair(face.file, face.index);
  if (auto it = faces.find(key); it != faces.end()) return it->second.get();
  TTF_Font* handle = TTF_OpenFontIndex(face.file.c_str(), kOpeningSize, face.index);
  if (!handle) return nullptr;  // tried again by the next font that asks
  auto open = std::make_unique<Face>();
  open->handle = handle;
  open->pixelSize = kOpeningSize;
  return faces.emplace(key, std::move(open)).first->second.get();
}

// Changes only what differs, since SDL_ttf drops its cached glyphs when the size or outline is
// set.
void FontLibrary::Select(Font& font) {
  Face& face = *font.face;
  if (face.pixelSize != font.pixelSize) {
    TTF_SetFontSize(face.handle, font.pixelSize);
    face.pixelSize = font.pixelSize;
  }
  if (face.outline != font.outline) {
    TTF_SetFontOutline(face.handle, font.outline);
    face.outline = font.outline;
  }
}

// Line height and ascent come from the values stored at opening, because the live handle may since
// have been set to another size.
int FontLibrary::LineHeight(const Font& font) const { return font.lineSkip; }
int FontLibrary::Ascent(const Font& font) const { return font.ascent; }

bool FontLibrary::ProvidesGlyph(const std::string& family, char32_t codepoint) {
  // Whether a face has a character does not depend on size, so one fixed size answers for all.
  Font* font = Open(family, 16, 0);
  return font && TTF_GlyphIsProvided32(font->handle, Uint32(codepoint)) != 0;
}

// Fills the newest page row by row, leaving a texel free around each glyph so that linear sampling
// does not pick up its neighbours. A glyph 10 wide placed from cursorX 0 gets x = 1 and moves the
// cursor to 11, so the next one starts at x = 12.
bool FontLibrary::Pack(int w, int h, TextureId& texture, int& x, int& y) {
  // Refuses what could not fit even on an empty page with its margins; without this, oversized
  // glyphs would add pages in vain.
  if (w + 2 > kPageSize || h + 2 > kPageSize) return false;
  // The first pass tries the newest page; if that is full, a page is added and the second pass
  // uses it. Earlier pages are not searched again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!pages.empty()) {
      Page& page = pages.back();
      if (page.cursorX + w + 1 > kPageSize) {
        page.cursorX = 0;
        page.cursorY += page.rowHeight + 1;
        page.rowHeight = 0;
      }
      if (page.cursorY + h + 1 <= kPageSize) {
        x = page.cursorX + 1;
        y = page.cursorY + 1;
        page.cursorX += w + 1;
        page.rowHeight = std::max(page.rowHeight, h + 1);
        texture = page.texture;
        return true;
      }
    }
    Page page;
    page.texture = textures.Add(std::make_shared<Image>(Image::Blank(kPageSize, kPageSize)));
    pages.push_back(page);
  }
  return false;
}

// The font must have an open handle. The returned reference survives later insertions, as
// unordered_map does not move its elements.
const Glyph& FontLibrary::GetGlyph(Font& font, char32_t codepoint) {
  if (auto it = font.glyphs.find(codepoint); it != font.glyphs.end()) return it->second;
  Select(font);
  Glyph glyph;
  const Uint32 cp = Uint32(codepoint);
  glyph.provided = TTF_GlyphIsProvided32(font.handle, cp) != 0;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font.handle, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) glyph.advance = advance;
  // These characters keep their advance but take no atlas space.
  const bool blank = codepoint == U' ' || codepoint == U'\t' || codepoint == 0x3000;
  if (!blank) {
    if (SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font.handle, cp, SDL_Color{255, 255, 255, 255})) {
      if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0)) {
        int x = 0, y = 0;
        TextureId texture = kWhiteTexture;
        if (rgba->w > 0 && rgba->h > 0 && Pack(rgba->w, rgba->h, texture, x, y)) {
          // Edit also raises the page's revision, which tells the renderer to upload it again.
          Image* page = textures.Edit(texture);
          SDL_LockSurface(rgba);
          for (int row = 0; row < rgba->h; ++row) {
            // Rows are stepped by pitch, because a surface may pad them beyond width times 4.
            const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch;
            std::uint8_t* dst = page->Texel(x, y + row);
            for (int col = 0; col < rgba->w; ++col) {
              dst[col * 4 + 0] = 255;
              dst[col * 4 + 1] = 255;
              dst[col * 4 + 2] = 255;
              // Only coverage is taken from the rendering; with white colour channels, the vertex
              // colour can tint the glyph freely.
              dst[col * 4 + 3] = src[col * 4 + 3];
            }
          }
          SDL_UnlockSurface(rgba);
          glyph.texture = texture;
          glyph.width = rgba->w;
          glyph.height = rgba->h;
          glyph.uv = {float(x) / kPageSize, float(y) / kPageSize, float(rgba->w) / kPageSize,
                      float(rgba->h) / kPageSize};
        }
        SDL_FreeSurface(rgba);
      }
      SDL_FreeSurface(rendered);
    }
  }
  // Glyphs that failed to render or pack are stored as well, so they are not attempted again for
  // this font.
  return font.glyphs.emplace(codepoint, glyph).first->second;
}

}  // namespace engine::ui
