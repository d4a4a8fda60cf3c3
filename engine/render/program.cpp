// Shader program sources, uniform values and the program cache. Building and binding are a
// backend's (gl_renderer.cpp); here a program is its source text and its uniform values.
#include "engine/render/program.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace lv {

namespace {

constexpr const char* kPassVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* kTextureColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The default sprite program: the texture of each vertex is one of eight units. GLSL ES 1.00
// indexes a sampler array only by a constant, so the unit is found by halving the range, three
// comparisons to one texture read (a quad's unit is the same at every pixel, so the branches do
// not diverge inside it).
constexpr const char* kTexturesVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute float a_textureUnit;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
varying mediump float v_unit;
void main() {
    gl_Position = a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_unit = a_textureUnit;
}
)";

constexpr const char* kTexturesColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
varying mediump float v_unit;
uniform sampler2D u_textures[8];
vec4 texel() {
    if (v_unit < 3.5) {
        if (v_unit < 1.5) {
            if (v_unit < 0.5) return texture2D(u_textures[0], v_texCoord);
            return texture2D(u_textures[1], v_texCoord);
        }
        if (v_unit < 2.5) return texture2D(u_textures[2], v_texCoord);
        return texture2D(u_textures[3], v_texCoord);
    }
    if (v_unit < 5.5) {
        if (v_unit < 4.5) return texture2D(u_textures[4], v_texCoord);
        return texture2D(u_textures[5], v_texCoord);
    }
    if (v_unit < 6.5) return texture2D(u_textures[6], v_texCoord);
    return texture2D(u_textures[7], v_texCoord);
}
void main() {
    gl_FragColor = texel() * v_color;
}
)";

// The one-texture form for vertices that are all opaque white, whose colour would
// multiply every texel by one: without the colour varying each triangle has one plane of
// interpolation less to set up, which the software driver does on the drawing thread.
constexpr const char* kUntintedVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = a_position;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* kUntintedFragment = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

constexpr const char* kColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

}  // namespace

RefPtr<Program> Program::createFromFiles(const std::string& vertexFile,
                                         const std::string& fragmentFile) {
    auto vs = files::read(vertexFile, files::kTextReadLimit);
    auto fs = files::read(fragmentFile, files::kTextReadLimit);
    if (!vs || !fs) {
        const std::string& unread = !vs ? vertexFile : fragmentFile;
        if (files::firstFailure(unread)) log("shader: cannot read \"%s\"", unread.c_str());
        return nullptr;
    }
    return createFromSource(std::move(*vs), std::move(*fs), vertexFile + "+" + fragmentFile);
}

RefPtr<Program> Program::createFromSource(std::string vertexSource, std::string fragmentSource,
                                          std::string name) {
    RefPtr<Program> p(new Program());
    p->release();  // the handle's reference is the only one
    p->vertexSource_ = std::move(vertexSource);
    p->fragmentSource_ = std::move(fragmentSource);
    p->name_ = std::move(name);
    return p;
}

uint64_t Program::newStateId() {
    static uint64_t next = 0;
    return ++next;
}

void Program::setUniformInt(const std::string& name, int value) {
    auto [at, added] = uniforms_.try_emplace(name);
    Uniform& u = at->second;
    if (added || !u.isInt || u.i != value) stateId_ = newStateId();
    u.isInt = true;
    u.i = value;
}

void Program::setUniformFloat(const std::string& name, float value) {
    auto [at, added] = uniforms_.try_emplace(name);
    Uniform& u = at->second;
    if (added || u.isInt || !(u.f == value)) stateId_ = newStateId();
    u.isInt = false;
    u.f = value;
}

int Program::uniformInt(const std::string& name, int fallback) const {
    auto it = uniforms_.find(name);
    return it != uniforms_.end() && it->second.isInt ? it->second.i : fallback;
}

float Program::uniformFloat(const std::string& name, float fallback) const {
    auto it = uniforms_.find(name);
    return it != uniforms_.end() && !it->second.isInt ? it->second.f : fallback;
}

ProgramCache& ProgramCache::getInstance() {
    static ProgramCache cache;
    return cache;
}

ProgramCache::ProgramCache() {
    auto sprite =
        Program::createFromSource(kTexturesVertex, kTexturesColorFragment, kDefaultSprite);
    sprite->setTextureUnits(Renderer::kMaxBatchTextures);  // the shader's u_textures[8]
    static_assert(Renderer::kMaxBatchTextures == 8);
    auto one = Program::createFromSource(kPassVertex, kTextureColorFragment,
                                         std::string(kDefaultSprite) + " (one)");
    auto color = Program::createFromSource(kPassVertex, kColorFragment, kPositionColor);
    sprite->setPlain(true);
    one->setPlain(true);
    color->setPlain(true);
    sprite->setOneTextureForm(std::move(one));
    sprite->setUntintedForm(Program::createFromSource(kUntintedVertex, kUntintedFragment,
                                                      std::string(kDefaultSprite) + " (untinted)"));
    programs_[kDefaultSprite] = std::move(sprite);
    programs_[kPositionColor] = std::move(color);
}

RefPtr<Program> ProgramCache::getProgram(std::string_view name) {
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second;
}

void ProgramCache::addProgram(const std::string& name, RefPtr<Program> program) {
    programs_[name] = std::move(program);
}

}  // namespace lv
