/*
 * Updates part of a texture either by direct OpenGL calls or through SDL_UpdateTexture. The
 * constructor decides which: it finds the texture's GL name if the renderer, pixel format and
 * context allow it, and otherwise leaves the name 0. Write then follows that choice, and on the
 * direct path it saves the GL state it changes and restores it before returning.
 */
#include <SDL_opengl.h>

#include <cstring>

#include <engine/render/TextureWriter.h>

namespace engine {

namespace {
struct Gl {
  void(APIENTRY* getIntegerv)(GLenum, GLint*) = nullptr;
  void(APIENTRY* bindTexture)(GLenum, GLuint) = nullptr;
  void(APIENTRY* activeTexture)(GLenum) = nullptr;
  void(APIENTRY* pixelStorei)(GLenum, GLint) = nullptr;
  void(APIENTRY* texSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,
                                const void*) = nullptr;
  bool ok = false;
};

// Looked up once, on the first call, and kept. The constructor calls this only after it has found
// a current GL context, which the lookup needs.
const Gl& Functions() {
  static const Gl gl = [] {
    Gl g;
    g.getIntegerv = reinterpret_cast<decltype(g.getIntegerv)>(SDL_GL_GetProcAddress("glGetIntegerv"));
    g.bindTexture = reinterpret_cast<decltype(g.bindTexture)>(SDL_GL_GetProcAddress("glBindTexture"));
    g.activeTexture = reinterpret_cast<decltype(g.activeTexture)>(SDL_GL_GetProcAddress("glActiveTexture"));
    g.pixelStorei = reinterpret_cast<decltype(g.pixelStorei)>(SDL_GL_GetProcAddress("glPixelStorei"));
    g.texSubImage2D = reinterpret_cast<decltype(g.texSubImage2D)>(SDL_GL_GetProcAddress("glTexSubImage2D"));
    g.ok = g.getIntegerv && g.bindTexture && g.activeTexture && g.pixelStorei && g.texSubImage2D;
    return g;
  }();
  return gl;
}
}  // namespace

TextureWriter::TextureWriter(SDL_Renderer* renderer, SDL_Texture* texture) : texture_(texture) {
  SDL_RendererInfo info{};
  Uint32 format = 0;
  if (!renderer || !texture || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
      std::strcmp(info.name, "opengl") != 0 ||
      SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 ||
      format != SDL_PIXELFORMAT_ARGB8888 || !SDL_GL_GetCurrentContext() || !Functions().ok)
    return;
  // The renderer binds the texture for us once; a rectangle texture (no whole-texture coordinates)
  // stays with SDL.
  float w = 0, h = 0;
  // SDL reports a width and height of 1 for a texture with normalised coordinates and the size in
  // pixels for a rectangle texture, which the test below relies on.
  if (SDL_GL_BindTexture(texture, &w, &h) != 0) return;
  GLint name = 0;
  Functions().getIntegerv(GL_TEXTURE_BINDING_2D, &name);
  SDL_GL_UnbindTexture(texture);
  if (w == 1.0f && h == 1.0f && name > 0) name_ = static_cast<unsigned>(name);
}

void TextureWriter::Write(const SDL_Rect& rect, const void* pixels, int pitch) const {
  if (!name_) {
    SDL_UpdateTexture(texture_, &rect, pixels, pitch);
    return;
  }
  // SDL keeps its own record of what is bound: everything is put back as it was.
  const Gl& gl = Functions();
  GLint unit = 0, bound = 0, alignment = 0, rowLength = 0;
  gl.getIntegerv(GL_ACTIVE_TEXTURE, &unit);
  // The 2D binding belongs to the active unit, so the unit is chosen before its binding is read,
  // and below the binding is put back before the unit.
  gl.activeTexture(GL_TEXTURE0);
  gl.getIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  gl.getIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  gl.getIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  gl.bindTexture(GL_TEXTURE_2D, name_);
  gl.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GL counts the row length in pixels, 4 bytes each: a pitch of 256 bytes is 64 pixels. This lets
  // rect be a part of a wider image.
  gl.pixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
  // BGRA read as reversed 32-bit words is the layout of ARGB8888, so no conversion is needed.
  gl.texSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.w, rect.h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                   pixels);
  gl.pixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  gl.pixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  gl.bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  gl.activeTexture(static_cast<GLenum>(unit));
}

}  // namespace engine
