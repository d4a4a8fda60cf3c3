// Shader programs (GLSL ES 1.00) from a vertex and a fragment file of the asset folder or from
// source text, with the vertex attributes bound at fixed locations, named int and float
// uniforms, and a cache by name holding the default sprite program.
//
// What a program sees: attribute a_position (vec4; x and y are already in clip space, the
// renderer projects vertices on the CPU, so `gl_Position = a_position;` is the whole transform;
// a program that declares `uniform mat4 u_MVPMatrix` gets the identity there), a_color (vec4,
// premultiplied RGBA 0..1) and a_texCoord (vec2); the texture is the sampler u_texture, unit 0.
// A program that samples several textures in one draw (the default sprite program) declares the
// sampler array u_textures[N], units 0..N-1, and reads the unit of each vertex from the
// attribute a_textureUnit (float); its textureUnits() is N.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/render_resource.h"

namespace lv {

class Program : public RenderResource {
  public:
    enum Attribute : unsigned { kPosition = 0, kColor = 1, kTexCoord = 2, kTextureUnit = 3 };

    // From two asset files; the files are read now and built by a backend on first use.
    // Null (and one log line) when a file cannot be read.
    static RefPtr<Program> createFromFiles(const std::string& vertexFile,
                                           const std::string& fragmentFile);
    static RefPtr<Program> createFromSource(std::string vertexSource, std::string fragmentSource,
                                            std::string name = "");
    // Values are kept by name and given to the backend's program whenever it is next used to
    // draw, so they may be set at any time, in a custom render command too.
    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    int uniformInt(const std::string& name, int fallback = 0) const;
    float uniformFloat(const std::string& name, float fallback = 0) const;
    // A new number, never given to another program, whenever a uniform takes a new value: two
    // draws of the same state id shade alike.
    uint64_t stateId() const { return stateId_; }
    struct Uniform {
        bool isInt = true;
        int i = 0;
        float f = 0;
    };
    // Every uniform set, by name.
    const std::map<std::string, Uniform>& uniforms() const { return uniforms_; }

    // How many textures one draw of this program samples (u_textures[N] picked by
    // a_textureUnit); 1 for a program of the one sampler u_texture.
    int textureUnits() const { return textureUnits_; }
    void setTextureUnits(int units) { textureUnits_ = units < 1 ? 1 : units; }
    // The program that draws a batch of one texture the same way without choosing a unit per
    // pixel (cheaper to fill), or null; used in this program's place for such batches.
    Program* oneTextureForm() const { return oneTextureForm_.get(); }
    void setOneTextureForm(RefPtr<Program> program) { oneTextureForm_ = std::move(program); }
    // The program that draws such a batch whose vertices are all opaque white the same way,
    // without the colour, or null: used then in the one-texture form's place.
    Program* untintedForm() const { return untintedForm_.get(); }
    void setUntintedForm(RefPtr<Program> program) { untintedForm_ = std::move(program); }

    // True for a program whose colour is the texel times the vertex colour (the default sprite
    // program, its one-texture form, the vertex-colour program): with an opaque texture at full
    // vertex alpha it draws opaque pixels, which need no blending.
    bool isPlain() const { return plain_; }
    void setPlain(bool plain) { plain_ = plain; }

    const std::string& name() const { return name_; }
    const std::string& vertexSource() const { return vertexSource_; }
    const std::string& fragmentSource() const { return fragmentSource_; }

  private:
    Program() = default;

    std::string name_, vertexSource_, fragmentSource_;
    std::map<std::string, Uniform> uniforms_;
    int textureUnits_ = 1;
    bool plain_ = false;
    RefPtr<Program> oneTextureForm_, untintedForm_;
    uint64_t stateId_ = newStateId();
    static uint64_t newStateId();
};

class ProgramCache {
  public:
    // Name of the default sprite program (position, texture, colour; modulate the texture by the
    // vertex colour). Always present.
    static constexpr const char* kDefaultSprite = "position_texture_color";
    // Position and colour only (untextured shapes: veils, bars).
    static constexpr const char* kPositionColor = "position_color";

    static ProgramCache& getInstance();
    // Looked up without making a string of the name: nodes ask for theirs every frame.
    RefPtr<Program> getProgram(std::string_view name);
    void addProgram(const std::string& name, RefPtr<Program> program);

  private:
    ProgramCache();
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, RefPtr<Program>, NameHash, std::equal_to<>> programs_;
};

}  // namespace lv
