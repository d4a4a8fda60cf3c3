// The letterboxing blit: the frame buffer's colour texture (found through the bound frame
// buffer, which the gl renderer keeps to itself) drawn as one quad into the picture's viewport.
// Relies on GL ES 2 and SDL2's window.
#include "platform/frame_presenter.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/gl/gl_renderer.h"

namespace {

// The constructor binds these slots before linking and present() feeds the same ones, so no
// attribute location has to be looked up.
constexpr GLuint kPosition = 0, kTexCoord = 1;

// Mesa's software drivers name themselves so in GL_RENDERER.
bool isSoftwareRenderer(const char* name) {
    if (!name) return false;
    for (const char* word : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (std::strstr(name, word)) return true;
    }
    return false;
}

// Returns 0 when the source does not compile, with the failed shader already deleted, so the
// caller only has to test the handle.
GLuint compile(GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

FramePresenter::FramePresenter() {
    software_ = isSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    build();
}

void FramePresenter::loseContext() {
    program_ = buffer_ = 0;
}

void FramePresenter::restoreContext() {
    if (!program_ && !buffer_) build();
}

void FramePresenter::build() {
    const GLuint vs = compile(GL_VERTEX_SHADER,
                              "attribute vec2 a_position;\n"
                              "attribute vec2 a_texCoord;\n"
                              "varying vec2 v_texCoord;\n"
                              "void main() {\n"
                              "    v_texCoord = a_texCoord;\n"
                              "    gl_Position = vec4(a_position, 0.0, 1.0);\n"
                              "}\n");
    const GLuint fs = compile(GL_FRAGMENT_SHADER,
                              "precision mediump float;\n"
                              "varying vec2 v_texCoord;\n"
                              "uniform sampler2D u_texture;\n"
                              "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n");
    if (vs && fs) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glBindAttribLocation(program_, kPosition, "a_position");
        glBindAttribLocation(program_, kTexCoord, "a_texCoord");
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program_);
            program_ = 0;
        }
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!program_)
        lv::log("window: the letterbox program does not build; the frame fills the window");
    // x, y, u, v; the frame's rows run bottom-up like clip space, so v follows y.
    const GLfloat quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
}

FramePresenter::~FramePresenter() {
    if (program_) glDeleteProgram(program_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

void FramePresenter::present(lv::GlRenderer& gl, SDL_Window* window, const PixelRect& picture) {
    if (gl.contextLost()) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (!program_) {
        gl.blitFrame(w, h);
        SDL_GL_SwapWindow(window);
        gl.bindFrame();
        return;
    }
    gl.bindFrame();
    GLint frameBuffer = 0, texture = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &texture);

    GLint program = 0, blendSrc = 0, blendDst = 0, unit = 0;
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrc);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDst);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Only bars need the clear: where the picture fills the window its copy (blended one,
    // zero) writes every pixel, and on a software rasteriser clearing the whole window first
    // costs about a tenth of a complete screen's frame at 1280 x 960.
    if (picture.x > 0 || picture.y > 0 || picture.w < w || picture.h < h) {
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // GL counts the viewport from the bottom.
    glViewport(picture.x, h - picture.y - picture.h, picture.w, picture.h);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glBlendFunc(GL_ONE, GL_ZERO);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), nullptr);
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat),
                          reinterpret_cast<const void*>(2 * sizeof(GLfloat)));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    SDL_GL_SwapWindow(window);

    // The renderer binds its buffers and sets its attribute pointers for every batch; what it
    // caches is put back.
    glUseProgram(GLuint(program));
    glBlendFunc(GLenum(blendSrc), GLenum(blendDst));
    glActiveTexture(GLenum(unit));
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(frameBuffer));
    gl.bindFrame();
}
