// Shader program sources, uniform values and the program cache. Compiling and binding are the gl
// backend's (gl_renderer.cpp); here a program is its source text and its uniform values.
#include "engine/render/program.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/device.h"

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

constexpr const char* kColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

}  // namespace

std::shared_ptr<Program> Program::createFromFiles(const std::string& vertexFile,
                                                  const std::string& fragmentFile) {
    auto vs = files::read(vertexFile);
    auto fs = files::read(fragmentFile);
    if (!vs || !fs) {
        log("shader: cannot read \"%s\"", (!vs ? vertexFile : fragmentFile).c_str());
        return nullptr;
    }
    return createFromSource(std::move(*vs), std::move(*fs), vertexFile + "+" + fragmentFile);
}

std::shared_ptr<Program> Program::createFromSource(std::string vertexSource,
                                                   std::string fragmentSource, std::string name) {
    std::shared_ptr<Program> p(new Program());
    p->vertexSource_ = std::move(vertexSource);
    p->fragmentSource_ = std::move(fragmentSource);
    p->name_ = std::move(name);
    return p;
}

Program::~Program() {
    device::release(device::deleteProgram, handle_, handleContext_);
}

void Program::setUniformInt(const std::string& name, int value) {
    Uniform& u = uniforms_[name];
    u.isInt = true;
    u.i = value;
    u.dirty = true;
}

void Program::setUniformFloat(const std::string& name, float value) {
    Uniform& u = uniforms_[name];
    u.isInt = false;
    u.f = value;
    u.dirty = true;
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
    programs_[kDefaultSprite] =
        Program::createFromSource(kPassVertex, kTextureColorFragment, kDefaultSprite);
    programs_[kPositionColor] =
        Program::createFromSource(kPassVertex, kColorFragment, kPositionColor);
}

std::shared_ptr<Program> ProgramCache::getProgram(const std::string& name) {
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second;
}

void ProgramCache::addProgram(const std::string& name, std::shared_ptr<Program> program) {
    programs_[name] = std::move(program);
}

}  // namespace lv
