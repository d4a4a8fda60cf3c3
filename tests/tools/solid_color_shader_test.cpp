// The solid-colour shader pair compiles as GLSL ES 1.00 and does what the pixel hit test needs:
// drawn with source-alpha/one blending over transparent black, every covered pixel takes the red
// and blue of the integer uniforms and no green, scaled by the texture's alpha; uncovered or
// transparent pixels stay black. Runs on an offscreen GLES 2 context.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads a whole shader file into one string. With LV_ASSETS unset the name is resolved against the
// working directory, and a file that cannot be opened raises no error here but comes back as an
// empty string.
std::string source(const char* name) {
    const char* a = std::getenv("LV_ASSETS");
    std::ifstream in(std::filesystem::path(a ? a : "") / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the shader's handle, or 0 with the driver's message in log, cut to 2047 characters. On
// success log is left as it was, so the caller tests the handle and not the text.
GLuint compile(GLenum type, const std::string& text, std::string* log) {
    GLuint sh = glCreateShader(type);
    const char* p = text.c_str();
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(sh, sizeof buf, nullptr, buf);
        *log = buf;
    }
    return ok ? sh : 0;
}

class SolidColorShader : public ::testing::Test {
  protected:
    // The attributes are set before the window is made because SDL applies them while creating it.
    // A failed assertion here skips the test body, yet TearDown still runs.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("shader", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
    }
    // Each handle is checked since SetUp may have stopped halfway, leaving it null. The context
    // goes before its window, and SDL itself last.
    void TearDown() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

TEST_F(SolidColorShader, DrawsOneSolidColorWithTheTexturesAlpha) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, source("SolidColorShader.vsh"), &log);
    ASSERT_NE(vs, 0u) << log;
    GLuint fs = compile(GL_FRAGMENT_SHADER, source("SolidColorShader.fsh"), &log);
    ASSERT_NE(fs, 0u) << log;
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Bindings take effect only at the next link, so they come before glLinkProgram. The numbers 0
    // to 2 are the ones the attribute pointers use further down.
    glBindAttribLocation(prog, 0, "a_position");
    glBindAttribLocation(prog, 1, "a_color");
    glBindAttribLocation(prog, 2, "a_texCoord");
    glLinkProgram(prog);
    GLint linked = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &linked);
    ASSERT_TRUE(linked);
    glUseProgram(prog);
    const GLint mvp = glGetUniformLocation(prog, "u_MVPMatrix");
    const GLint red = glGetUniformLocation(prog, "u_color_red");
    const GLint blue = glGetUniformLocation(prog, "u_color_blue");
    const GLint tex = glGetUniformLocation(prog, "u_texture");
    // A location is -1 when the linked program has no active uniform of that name, which includes
    // one the shader declares but doesn't use.
    ASSERT_GE(mvp, 0);
    ASSERT_GE(red, 0);
    ASSERT_GE(blue, 0);
    ASSERT_GE(tex, 0);

    // A 4 x 1 texture: opaque green, half-transparent blue, fully transparent white, opaque black.
    const unsigned char texels[] = {0, 255, 0, 255, 0, 0, 255, 128, 255, 255, 255, 0, 0, 0, 0, 255};
    GLuint t;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and sample as black. Nearest sampling also keeps neighbouring texels from mixing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // An offscreen 4 x 1 target, the quad covering it exactly (identity projection).
    GLuint target, fbo;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, 4, 1);
    // Creating the target left it bound to unit 0, so the source texture is bound again; otherwise
    // the draw would sample the texture it renders into.
    glBindTexture(GL_TEXTURE_2D, t);
    glUniform1i(tex, 0);
    const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(mvp, 1, GL_FALSE, identity);
    // The strip spans clip space from -1 to 1, so pixel k samples u = (k + 0.5) / 4. Pixel 1 gets
    // 0.375, the middle of texel 1, which is why results can be checked texel by texel.
    const GLfloat pos[] = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1};
    const GLfloat uv[] = {0, 0, 1, 0, 0, 1, 1, 1};
    const GLubyte col[] = {255, 255, 255, 255, 255, 255, 255, 255,
                           255, 255, 255, 255, 255, 255, 255, 255};
    // No vertex buffer is bound, so these are plain memory pointers read at draw time: the arrays
    // must outlive both draws.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, pos);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, col);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, uv);
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);

    struct Case {
        int r, b;
    } cases[] = {{255, 0}, {0, 255}};
    for (const Case& c : cases) {
        // The destination factor is one, so without this clear the second case would add its blue
        // to the first case's red.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glUniform1i(red, c.r);
        glUniform1i(blue, c.b);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        unsigned char px[16] = {};
        glReadPixels(0, 0, 4, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Opaque green and opaque black both come out in the full uniform colour, no green.
        for (int k : {0, 3}) {
            EXPECT_EQ(px[k * 4 + 0], c.r) << "texel " << k;
            EXPECT_EQ(px[k * 4 + 1], 0) << "texel " << k;
            EXPECT_EQ(px[k * 4 + 2], c.b) << "texel " << k;
        }
        // Half coverage gives about half the colour; no coverage gives nothing.
        EXPECT_NEAR(px[4 + 0], c.r / 2, 2);
        // Texel 1 has alpha 128, so blending gives 255 * 128 / 255 = 128 against 255 / 2 = 127,
        // and the tolerance of 2 absorbs the rounding.
        EXPECT_NEAR(px[4 + 2], c.b / 2, 2);
        // Texel 2 is white with alpha 0, so any colour leaking past the alpha would show here.
        EXPECT_EQ(px[8 + 0], 0);
        EXPECT_EQ(px[8 + 2], 0);
    }
}

}  // namespace
