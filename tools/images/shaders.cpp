// The solid-colour shader pair that the pixel hit test draws sprites with: every covered pixel
// becomes one flat colour whose red and blue come from the integer uniforms u_color_red and
// u_color_blue (0-255), keeping the texture's alpha (times the vertex alpha, so a sprite at
// opacity 0 covers nothing). GLSL ES 1.00; attributes a_position, a_color, a_texCoord are bound
// by the engine at 0, 1, 2; the projection is u_MVPMatrix and the texture u_texture.
#include "tools/images/registry.h"

namespace art {

namespace {

const char* kVertex =
    R"(// Solid-colour pass: positions through the projection, texture coordinates passed on.
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform mat4 u_MVPMatrix;

varying lowp float v_alpha;
varying mediump vec2 v_texCoord;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_alpha = a_color.a;
    v_texCoord = a_texCoord;
}
)";

// Two literals for the first line only to keep the source within its column limit.
const char* kFragment =
    R"(// Solid-colour pass: one flat colour from u_color_red and u_color_blue (0-255), )"
    R"(no green, and
// the coverage of the texture's alpha. The colour is straight (not premultiplied): the hit test
// blends it with source-alpha, one.
precision mediump float;

varying lowp float v_alpha;
varying mediump vec2 v_texCoord;

uniform sampler2D u_texture;
uniform int u_color_red;
uniform int u_color_blue;

void main()
{
    float alpha = texture2D(u_texture, v_texCoord).a * v_alpha;
    gl_FragColor = vec4(float(u_color_red) / 255.0, 0.0, float(u_color_blue) / 255.0, alpha);
}
)";

void writeShaders(Output& out) {
    out.text("SolidColorShader.vsh", kVertex);
    out.text("SolidColorShader.fsh", kFragment);
}

}  // namespace

REGISTER_ART("shaders", writeShaders);

}  // namespace art
