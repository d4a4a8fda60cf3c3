// OpenGL ES 2 drawing for the renderer's queue: frame buffers for the frame and render targets,
// lazy texture upload and program building (with the fixed attribute locations) into this
// backend's records of the resources, one streamed vertex
// and index buffer per batch, the batch's textures bound to units 0..n-1, and a colourless form
// of the one-texture sprite program for batches whose vertices are all opaque white.
#include "engine/render/gl/gl_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/program.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace lv {

namespace {

// The renderer made last: GL objects are deleted in its context, the current one. Objects of an
// older context are simply forgotten, since that context takes them with it.
const GlRenderer* g_contextOwner = nullptr;

// Handles of 0 are skipped, so a record that was entered but not yet given its GL objects can be
// passed as it is. The caller must have checked that the current context is the one the handles
// were made in.
void deleteTextureRecord(unsigned handle, unsigned framebuffer) {
    if (framebuffer) {
        GLuint f = framebuffer;
        glDeleteFramebuffers(1, &f);
    }
    if (handle) {
        GLuint t = handle;
        glDeleteTextures(1, &t);
    }
}

// Leaves the new texture bound to the active unit, so a caller that cares which unit changes must
// choose it first; saveUnderlay() relies on this binding to set the filters afterwards. With
// `pixels` null only the storage is made, and its content is undefined until something is drawn or
// copied into it.
GLuint makeTexture(int w, int h, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // There are no mipmaps, and GL's default minifying filter needs them: without this line the
    // texture would count as incomplete and sample as black. Clamping is needed too, since ES 2
    // does not promise repeat for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return t;
}

// Returns 0 when the source does not compile, after logging the driver's message under the
// program's name; useProgram() takes the 0 as the sign to give the program up.
GLuint compile(GLenum type, const std::string& source, const std::string& name) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log("shader \"%s\": %s shader does not compile: %s", name.c_str(),
            type == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Allows for float error in scaled coordinates: 12.00005 counts as whole, 12.001 does not.
bool nearWhole(float v) {
    return std::fabs(v - std::round(v)) < 1e-4f;
}

// True for one quad that lies texel for pixel: axis-aligned, its corners on whole pixels and
// whole texels, one texel a pixel (mirrored or not). Every pixel centre then falls on a texel
// centre, where linear filtering reads that texel alone: nearest reads the same, for less.
bool texelForPixel(const Vertex* v, size_t count, const Texture& t, float fx, float fy) {
    // The vertices are still in world coordinates, with `fx` and `fy` the pixels in one world
    // unit. For example, a quad 32 units wide at fx = 2 covers 64 pixels; texture x from 0.25 to
    // 0.5 of a 256-texel width is 64 texels, so the widths agree.
    if (count != 4) return false;
    // Bottom left, bottom right, top right, top left.
    if (v[0].pos.y != v[1].pos.y || v[2].pos.y != v[3].pos.y || v[0].pos.x != v[3].pos.x ||
        v[1].pos.x != v[2].pos.x || v[0].tex.y != v[1].tex.y || v[2].tex.y != v[3].tex.y ||
        v[0].tex.x != v[3].tex.x || v[1].tex.x != v[2].tex.x) {
        return false;
    }
    const float w = static_cast<float>(t.getPixelsWide()),
                h = static_cast<float>(t.getPixelsHigh());
    const float pw = (v[1].pos.x - v[0].pos.x) * fx, ph = (v[3].pos.y - v[0].pos.y) * fy;
    const float tw = (v[1].tex.x - v[0].tex.x) * w, th = (v[3].tex.y - v[0].tex.y) * h;
    // Absolute values let a mirrored quad pass, its texture span being negative. Testing the first
    // corner for whole numbers is enough: with equal spans, a step of one pixel is a step of one
    // texel all the way across.
    return std::fabs(std::fabs(pw) - std::fabs(tw)) < 1e-4f &&
           std::fabs(std::fabs(ph) - std::fabs(th)) < 1e-4f && nearWhole(v[0].pos.x * fx) &&
           nearWhole(v[0].pos.y * fy) && nearWhole(v[0].tex.x * w) && nearWhole(v[0].tex.y * h);
}

}  // namespace

// Needs a current GL context, as makeOwnObjects() creates objects at once. Sizes below 1 are
// raised to 1, because a framebuffer with an attachment of no size is incomplete.
GlRenderer::GlRenderer(int width, int height) {
    frameW_ = std::max(width, 1);
    frameH_ = std::max(height, 1);
    makeOwnObjects();
}

GlRenderer::~GlRenderer() {
    // Both steps ask ownsContext() before g_contextOwner is cleared. When a newer renderer has
    // taken over, or the context was forgotten, only the records go: the same numbers could name
    // another context's objects.
    dropRecords(ownsContext());
    if (ownsContext()) {
        GLuint buffers[4] = {vertices_.buffer, indices_.buffer, blitVbo_, blitIbo_};
        glDeleteBuffers(4, buffers);
        GLuint textures[3] = {white_, frameTex_, underlayTex_};
        // The underlay is made on demand and stands last in the array, so a count of 2 leaves it
        // out.
        glDeleteTextures(underlayTex_ ? 3 : 2, textures);
        glDeleteFramebuffers(1, &frameFbo_);
        g_contextOwner = nullptr;
    }
}

// Run for the first context and again by remakeContext(). The object members must be 0 or stale
// numbers already forgotten, since makeFrameBuffer() deletes whatever frameFbo_ and frameTex_
// still name.
void GlRenderer::makeOwnObjects() {
    // Taking ownership here makes any earlier renderer stop deleting GL objects, its destructor
    // included.
    g_contextOwner = this;
    GLuint buffers[4] = {};
    glGenBuffers(4, buffers);
    vertices_ = {GL_ARRAY_BUFFER, buffers[0], 1 << 20};
    indices_ = {GL_ELEMENT_ARRAY_BUFFER, buffers[1], 1 << 18};
    blitVbo_ = buffers[2];
    blitIbo_ = buffers[3];
    // The frame texture's rows run bottom-up, so v follows y.
    const Vertex quad[4] = {
        {{-1, -1}, {}, {0, 0}}, {{1, -1}, {}, {1, 0}}, {{1, 1}, {}, {1, 1}}, {{-1, 1}, {}, {0, 1}}};
    // Two triangles over the corners above, which are already in clip space from -1 to 1: the quad
    // fills whatever viewport is set and needs no projection.
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    glBindBuffer(GL_ARRAY_BUFFER, blitVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, blitIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STATIC_DRAW);
    const uint8_t white[4] = {255, 255, 255, 255};
    // Stands in wherever a texture is null or a sampler is left free; sampling it gives 1 in every
    // channel.
    white_ = makeTexture(1, 1, white);
    makeFrameBuffer();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
}

const RenderTuning& GlRenderer::tuning() const {
    // Made with its default values on the first call and shared by all callers, so the returned
    // reference stays valid.
    static const RenderTuning softwareMesa;
    return softwareMesa;
}

bool GlRenderer::ownsContext() const {
    return g_contextOwner == this;
}

// `contextAlive` must be true only while the context that made the objects is current. With false,
// the records are emptied and no GL call is made.
void GlRenderer::dropRecords(bool contextAlive) {
    if (contextAlive) {
        for (const auto& [id, r] : textures_) deleteTextureRecord(r.handle, r.framebuffer);
        for (const auto& [id, r] : programs_) {
            if (r.handle) glDeleteProgram(r.handle);
        }
    }
    textures_.clear();
    programs_.clear();
    // A later program may be given the number that was bound; with the old value kept,
    // useProgram() would take it for current and skip glUseProgram.
    boundProgram_ = 0;
}

// Textures and programs are looked up by the same kind of id, textures first. An id with no record
// does nothing, as for a resource that was never drawn with. A texture's framebuffer goes together
// with it.
void GlRenderer::forgetResource(uint64_t resourceId) {
    const bool deletes = ownsContext();
    if (auto t = textures_.find(resourceId); t != textures_.end()) {
        if (deletes) deleteTextureRecord(t->second.handle, t->second.framebuffer);
        textures_.erase(t);
    } else if (auto p = programs_.find(resourceId); p != programs_.end()) {
        if (deletes && p->second.handle) glDeleteProgram(p->second.handle);
        // GL may hand the freed number to the next program, which useProgram() would then mistake
        // for the one already bound.
        if (boundProgram_ == p->second.handle) boundProgram_ = 0;
        programs_.erase(p);
    }
}

void GlRenderer::forgetContext() {
    // Its objects went with it: none is given back, to this context or the next (whose new
    // objects may well carry the same numbers).
    dropRecords(false);
    // Another renderer may have become the owner since; its claim must stand.
    if (ownsContext()) g_contextOwner = nullptr;
    // Emptying the streams also drops their capacity and offset, which described storage in the
    // lost context. The zeros on the next line keep makeFrameBuffer() from deleting by old numbers
    // and make saveUnderlay() create its texture anew.
    vertices_ = {};
    indices_ = {};
    blitVbo_ = blitIbo_ = white_ = frameFbo_ = frameTex_ = underlayTex_ = 0;
}

// Expects forgetContext() to have run and the new context to be current. Textures and programs are
// not rebuilt here: their records are empty, so textureRecord() and useProgram() make each one
// again when it is next drawn with.
void GlRenderer::remakeContext() {
    makeOwnObjects();
    // A fresh context has GL's defaults: what is kept of its state is set again on next use.
    boundBlend_.reset();
    passClip_.reset();
    // The new context writes every channel until told otherwise. applyColorMask() returns early
    // while contextLost() holds, so the mask takes effect only if the context already counts as
    // back.
    applyColorMask();
}

void GlRenderer::setFrameSize(int width, int height) {
    frameW_ = std::max(width, 1);
    frameH_ = std::max(height, 1);
    // Lost, the frame is made at this size when the context is back.
    if (!contextLost()) makeFrameBuffer();
}

// Replaces the frame texture and its framebuffer at the current frame size and leaves the new
// framebuffer bound. An incomplete one is logged and kept; the renderer goes on with it.
void GlRenderer::makeFrameBuffer() {
    if (frameFbo_) {
        glDeleteFramebuffers(1, &frameFbo_);
        glDeleteTextures(1, &frameTex_);
    }
    frameTex_ = makeTexture(frameW_, frameH_, nullptr);
    glGenFramebuffers(1, &frameFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTex_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("gl: the %dx%d frame buffer is incomplete", frameW_, frameH_);
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The new framebuffer is the one bound now, and readPixels() limits its reads by these sizes.
    pixelW_ = frameW_;
    pixelH_ = frameH_;
    // The previous frame's pixels went with the old texture, so nothing may count on them when the
    // next frame is drawn.
    forgetFrame();
}

// Only notes the wish in the frame's pass; the clearing itself is done by beginPass() when it is
// given that pass.
void GlRenderer::beginFrame(Color4F clear) {
    framePass().clear = true;
    framePass().clearColor = clear;
}

// The target must have a texture, since its record is used without a null check. The framebuffer
// is kept in that record, made once, and deleted with the texture in forgetResource() or
// dropRecords().
unsigned GlRenderer::framebufferOf(RenderTarget* target) {
    TextureRecord& r = *textureRecord(target->getTexture());
    if (r.framebuffer == 0) {
        glGenFramebuffers(1, &r.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, r.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, r.handle, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log("gl: the %dx%d render target is incomplete", target->width(), target->height());
        }
    }
    return r.framebuffer;
}

// Sets the bound framebuffer, the world size and the pixel size together. drawBatch() projects by
// the world size, and applyScissor() scales by the ratio of the two, so both must describe the
// bound buffer.
void GlRenderer::beginPass(const PassTarget& pass) {
    if (pass.target) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebufferOf(pass.target));
        // In a render target one world unit is one pixel; in the frame the design size is
        // stretched over the frame's pixels.
        worldW_ = static_cast<float>(pass.target->width());
        worldH_ = static_cast<float>(pass.target->height());
        pixelW_ = pass.target->width();
        pixelH_ = pass.target->height();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
        worldW_ = designSize_.width;
        worldH_ = designSize_.height;
        pixelW_ = frameW_;
        pixelH_ = frameH_;
    }
    glViewport(0, 0, pixelW_, pixelH_);
    passClip_.reset();
    if (pass.clip) {
        // Outwards, and a pixel more: every pixel a draw inside the clip may touch is inside.
        const float fx = pixelW_ / worldW_, fy = pixelH_ / worldH_;
        // With a 1280-pixel frame over a 640-unit design, fx is 2. A clip from x 10.3 to 20.1
        // scales to 20.6 and 40.2, which gives x0 = 20 - 1 = 19 and x1 = 41 + 1 = 42, a box 23
        // pixels wide.
        const int x0 = std::max(0, static_cast<int>(std::floor(pass.clip->minX() * fx)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(pass.clip->minY() * fy)) - 1);
        const int x1 = std::min(pixelW_, static_cast<int>(std::ceil(pass.clip->maxX() * fx)) + 1);
        const int y1 = std::min(pixelH_, static_cast<int>(std::ceil(pass.clip->maxY() * fy)) + 1);
        // A clip wholly outside the buffer makes x1 - x0 negative, and glScissor refuses negative
        // sizes; such a box becomes empty instead.
        passClip_ = PixelBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        // The extra pixel on each side would give an empty clip some width: at x = 10 and fx = 2
        // it would span 19 to 21. Width 0 keeps it empty.
        if (pass.clip->size.width <= 0 || pass.clip->size.height <= 0) passClip_->w = 0;
    }
    if (pass.clear) {
        // A clear always clears every channel, whatever the draws may write.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // glClear obeys the scissor, so in a clipped pass the pixels outside the part keep what
        // they hold.
        applyScissor(std::nullopt);
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT);
        applyColorMask();
    }
}

// Nothing to undo: beginPass() sets the framebuffer, viewport and pass clip afresh for the next
// pass.
void GlRenderer::endPass(const PassTarget&) {}

// Finds or makes the GL side of a texture, uploading only when its content id differs from the one
// last uploaded. A null texture gives null. An upload binds the texture to the active unit, but
// the early returns bind nothing, so callers must bind the handle themselves.
GlRenderer::TextureRecord* GlRenderer::textureRecord(Texture* t) {
    if (!t) {
        return nullptr;
    }
    TextureRecord& r = textures_[t->resourceId()];
    const bool made = r.handle != 0;
    // Its content comes from drawing, not from pixels in memory: storage is made once, and the
    // content id is not compared.
    if (t->source() == Texture::Source::Drawn) {
        if (!made) r.handle = makeTexture(t->getPixelsWide(), t->getPixelsHigh(), nullptr);
        return &r;
    }
    if (made && r.content == t->contentId()) {
        return &r;
    }
    const std::vector<uint8_t>& pixels = t->pixels();
    if (!made) {
        r.handle = makeTexture(t->getPixelsWide(), t->getPixelsHigh(), pixels.data());
    } else {
        // The same handle gets new storage, so a changed size is fine, and the filter set on the
        // texture stays in step with the record's `nearest`.
        glBindTexture(GL_TEXTURE_2D, r.handle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->getPixelsWide(), t->getPixelsHigh(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
    }
    r.content = t->contentId();
    // Called last, after GL has copied the pixels; the reference taken above is not read again.
    t->pixelsUploaded();
    return &r;
}

unsigned GlRenderer::textureHandle(Texture* t) {
    const TextureRecord* r = textureRecord(t);
    return r ? r->handle : white_;
}

// Makes `p` current, building it on first use, and returns false when it cannot be built. A
// failure is remembered in the record, so a broken shader is logged once and not compiled again at
// every draw, until the record is dropped.
bool GlRenderer::useProgram(Program* p) {
    ProgramRecord& r = programs_[p->resourceId()];
    if (r.failed) {
        return false;
    }
    if (r.handle == 0) {
        const GLuint vs = compile(GL_VERTEX_SHADER, p->vertexSource(), p->name());
        const GLuint fs = compile(GL_FRAGMENT_SHADER, p->fragmentSource(), p->name());
        if (!vs || !fs) {
            // One of the two may have compiled; glDeleteShader ignores the 0 of the other.
            glDeleteShader(vs);
            glDeleteShader(fs);
            r.failed = true;
            return false;
        }
        const GLuint prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        // Locations take effect only at linking, so these calls must come before it.
        // setAttributes() relies on the same four numbers for every program.
        glBindAttribLocation(prog, Program::kPosition, "a_position");
        glBindAttribLocation(prog, Program::kColor, "a_color");
        glBindAttribLocation(prog, Program::kTexCoord, "a_texCoord");
        glBindAttribLocation(prog, Program::kTextureUnit, "a_textureUnit");
        glLinkProgram(prog);
        // The shaders are only marked here; GL keeps them for as long as the program they are
        // attached to.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &ok);
        if (!ok) {
            char info[1024] = {};
            glGetProgramInfoLog(prog, sizeof info, nullptr, info);
            log("shader \"%s\": does not link: %s", p->name().c_str(), info);
            glDeleteProgram(prog);
            r.failed = true;
            return false;
        }
        r.handle = prog;
        // glUniform calls act on the current program, so it must be in use before the samplers are
        // set. A location of -1 means the program has no such active uniform.
        glUseProgram(prog);
        const GLint sampler = glGetUniformLocation(prog, "u_texture");
        if (sampler >= 0) {
            glUniform1i(sampler, 0);
        }
        const GLint samplers = glGetUniformLocation(prog, "u_textures");
        if (samplers >= 0) {
            GLint units[kMaxBatchTextures];
            // Element i of the sampler array reads unit i, matching the order in which drawBatch()
            // binds textures. The program's textureUnits() must not exceed kMaxBatchTextures, the
            // length of this array.
            for (int i = 0; i < kMaxBatchTextures; ++i) units[i] = i;
            glUniform1iv(samplers, p->textureUnits(), units);
        }
        // Vertices arrive projected already; a program written with a projection matrix gets
        // the identity.
        const GLint mvp = glGetUniformLocation(prog, "u_MVPMatrix");
        if (mvp >= 0) {
            const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            glUniformMatrix4fv(mvp, 1, GL_FALSE, identity);
        }
        // Makes the comparison below fail, so that the new handle is recorded as bound.
        boundProgram_ = 0;
    }
    if (boundProgram_ != r.handle) {
        glUseProgram(r.handle);
        boundProgram_ = r.handle;
    }
    // The uniforms' values whenever one of them changed since this program was last given them.
    if (r.state != p->stateId()) {
        // Locations are looked up once by name and kept, -1 included, so a uniform the shader
        // lacks costs one query and is then passed over.
        for (const auto& [name, u] : p->uniforms()) {
            auto it = r.locations.find(name);
            if (it == r.locations.end()) {
                it = r.locations.emplace(name, glGetUniformLocation(r.handle, name.c_str())).first;
            }
            if (it->second >= 0) {
                // GL rejects a float call for an int uniform and the reverse, hence the two forms.
                if (u.isInt) {
                    glUniform1i(it->second, u.i);
                } else {
                    glUniform1f(it->second, u.f);
                }
            }
        }
        r.state = p->stateId();
    }
    return true;
}

// Hands out the next free range of a stream and leaves its buffer bound for the caller's
// glBufferSubData. When the rest is too short, fresh storage replaces the old, so draws still
// reading the old bytes are not waited for. With capacity 1048576 and offset 1048000, a request
// for 1000 bytes starts again at 0.
size_t GlRenderer::reserve(Stream& s, size_t bytes) {
    glBindBuffer(s.target, s.buffer);
    if (s.offset + bytes > s.capacity) {
        s.capacity = std::max({s.capacity, bytes, s.least});
        glBufferData(s.target, static_cast<GLsizeiptr>(s.capacity), nullptr, GL_STREAM_DRAW);
        s.offset = 0;
    }
    const size_t at = s.offset;
    // Rounds up to a multiple of 4, so 13 bytes advance the offset by 16 and the next batch's
    // floats and indices start aligned.
    s.offset += (bytes + 3) & ~size_t{3};
    return at;
}

// Projects and flips the vertices in place, so a batch can be drawn only once. The framebuffer,
// world size and scissor must be set already.
void GlRenderer::drawBatch(Batch& batch) {
    Program* program = batch.program;
    if (!program) {
        return;
    }
    for (int i = 0; i < batch.textureCount; ++i) {
        flippedUnit_[i] = batch.textures[i] && batch.textures[i]->isFlippedY();
    }
    // Whether a lone quad lies texel for pixel: asked of its world coordinates, before they
    // are projected.
    const RenderTuning& tune = tuning();
    Texture* lone = batch.textureCount == 1 ? batch.textures[0] : nullptr;
    const bool exact = lone && tune.nearestTexelForPixel &&
                       texelForPixel(batch.vertices.data(), batch.vertices.size(), *lone,
                                     pixelW_ / worldW_, pixelH_ / worldH_);
    // Maps 0 to the world's width onto -1 to 1: in a world 640 wide, x = 160 becomes 160 * 2 / 640
    // - 1 = -0.5.
    const float sx = 2.0f / worldW_, sy = 2.0f / worldH_;
    bool white = true;
    for (size_t i = 0; i < batch.vertices.size(); ++i) {
        Vertex& v = batch.vertices[i];
        v.pos = {v.pos.x * sx - 1.0f, v.pos.y * sy - 1.0f};
        // Each vertex follows its own texture, named by its unit; a v of 0.25 becomes 0.75 where
        // that texture is flipped.
        if (flippedUnit_[batch.units[i]]) {
            v.tex.y = 1.0f - v.tex.y;
        }
        white = white && v.color == Color4B{};
    }
    if (batch.textureCount == 1 && program->oneTextureForm()) {
        // The untinted form is right only if every vertex is opaque white; a single tinted or
        // faded vertex keeps the form that reads the colour.
        program = white && tune.untintedForm && program->untintedForm() ? program->untintedForm()
                                                                        : program->oneTextureForm();
    }
    if (!useProgram(program)) {
        return;
    }
    // Units the batch leaves free get the white texture: every sampler of the program counts,
    // and a stale one could be the target being drawn into (WebGL refuses such a draw).
    for (int i = program->textureUnits() - 1; i >= batch.textureCount; --i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, white_);
    }
    // A texture's first upload binds it to the active unit, so each unit is made active before
    // its texture is asked for; from the last down, so that unit 0 is the active one after.
    TextureRecord* first = nullptr;
    for (int i = batch.textureCount - 1; i >= 0; --i) {
        glActiveTexture(GL_TEXTURE0 + i);
        first = textureRecord(batch.textures[i]);
        glBindTexture(GL_TEXTURE_2D, first ? first->handle : white_);
    }
    if (lone && first->nearest != exact) {
        // Unit 0 is the active one and holds it.
        const GLint filter = exact ? GL_NEAREST : GL_LINEAR;
        // Filters belong to the texture and outlast this draw, so the record notes the last choice
        // and GL is called only when it changes. A texture drawn exactly once and scaled later
        // goes back to linear here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        first->nearest = exact;
    }
    if (!boundBlend_ || !(*boundBlend_ == batch.blend)) {
        // (one, zero) replaces what is there: the same as no blending, which costs less.
        if (batch.blend == BlendFunc::disabled()) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(batch.blend.src, batch.blend.dst);
        }
        boundBlend_ = batch.blend;
    }
    const bool units = program->textureUnits() > 1;
    const size_t vbytes = batch.vertices.size() * sizeof(Vertex);
    const size_t ubytes = units ? batch.units.size() : 0;
    const size_t ibytes = batch.indices.size() * sizeof(uint16_t);
    // Vertices and units share one reservation: with two, the second might replace the storage and
    // lose the vertices just written. At 20 bytes a vertex, four vertices fill bytes 0 to 79 of
    // the range and their units 80 to 83.
    const size_t vat = reserve(vertices_, vbytes + ubytes);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vat), static_cast<GLsizeiptr>(vbytes),
                    batch.vertices.data());
    if (units) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vat + vbytes),
                        static_cast<GLsizeiptr>(ubytes), batch.units.data());
    }
    // Attribute pointers take the buffer bound at this moment and the range's offset, so they are
    // set again for every batch, after reserve() has bound the vertex stream.
    setAttributes(vat, units ? std::optional<size_t>(vat + vbytes) : std::nullopt);
    const size_t iat = reserve(indices_, ibytes);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(iat),
                    static_cast<GLsizeiptr>(ibytes), batch.indices.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(iat));
}

// Describes vertices starting at `byteOffset` in the bound array buffer. Colour bytes are
// normalised, 255 arriving as 1.0.
void GlRenderer::setAttributes(size_t byteOffset, std::optional<size_t> unitOffset) {
    glEnableVertexAttribArray(Program::kPosition);
    glEnableVertexAttribArray(Program::kColor);
    glEnableVertexAttribArray(Program::kTexCoord);
    glVertexAttribPointer(Program::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(byteOffset + offsetof(Vertex, pos)));
    glVertexAttribPointer(Program::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(byteOffset + offsetof(Vertex, color)));
    glVertexAttribPointer(Program::kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(byteOffset + offsetof(Vertex, tex)));
    if (unitOffset) {
        glEnableVertexAttribArray(Program::kTextureUnit);
        // One byte a vertex, tightly packed and not normalised: unit 3 reaches the shader as 3.0.
        glVertexAttribPointer(Program::kTextureUnit, 1, GL_UNSIGNED_BYTE, GL_FALSE, 0,
                              reinterpret_cast<const void*>(*unitOffset));
    } else {
        // Left enabled, the array would go on reading unit bytes of an earlier batch. Disabled,
        // every vertex gets the constant 0, the first unit.
        glDisableVertexAttribArray(Program::kTextureUnit);
        glVertexAttrib1f(Program::kTextureUnit, 0);
    }
}

// Sets the scissor to the world clip within the pass clip, or turns it off when there is neither.
// An empty overlap leaves the test on with a box of no size, so nothing is drawn.
void GlRenderer::applyScissor(const std::optional<Rect>& world) {
    if (!world && !passClip_) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    PixelBox box = passClip_ ? *passClip_ : PixelBox{0, 0, pixelW_, pixelH_};
    if (world) {
        const float fx = pixelW_ / worldW_, fy = pixelH_ / worldH_;
        // Rounded to the nearest pixel, unlike the pass clip: at fx = 2, x from 10.3 to 20.1 gives
        // 21 to 40, which lies inside the 19 to 42 that beginPass() makes of the same span.
        const int x0 = std::max(box.x, static_cast<int>(std::lround(world->minX() * fx)));
        const int y0 = std::max(box.y, static_cast<int>(std::lround(world->minY() * fy)));
        const int x1 = std::min(box.x + box.w, static_cast<int>(std::lround(world->maxX() * fx)));
        const int y1 = std::min(box.y + box.h, static_cast<int>(std::lround(world->maxY() * fy)));
        box = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.w, box.h);
}

void GlRenderer::applyColorMask() {
    if (contextLost()) return;  // set again when the context is back
    glColorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
}

// Reads from the framebuffer bound now, with `out` holding at least w * h * 4 bytes. A block
// wholly outside the buffer succeeds and is all zeros; a lost context fails but still leaves zeros
// in `out`.
bool GlRenderer::readPixels(int x, int y, int w, int h, uint8_t* out) {
    if (w <= 0 || h <= 0) {
        log("readPixels: empty block %dx%d", w, h);
        return false;
    }
    std::memset(out, 0, static_cast<size_t>(w) * h * 4);
    if (contextLost()) {
        log("readPixels(%d, %d, %d, %d): the graphics context is lost", x, y, w, h);
        return false;
    }
    // Only the part inside the bound buffer is read; the rest stays transparent black.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, pixelW_), y1 = std::min(y + h, pixelH_);
    if (x0 >= x1 || y0 >= y1) {
        return true;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (x0 == x && y0 == y && x1 - x0 == w && y1 - y0 == h) {
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
        return true;
    }
    std::vector<uint8_t> part(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, part.data());
    // Each row goes to its place in the requested block: with x = -2 and y = -1, buffer row 0
    // lands in row 1 of `out`, starting at its third pixel.
    for (int row = y0; row < y1; ++row) {
        std::memcpy(out + (static_cast<size_t>(row - y) * w + (x0 - x)) * 4,
                    part.data() + static_cast<size_t>(row - y0) * (x1 - x0) * 4,
                    static_cast<size_t>(x1 - x0) * 4);
    }
    return true;
}

// Sets the same state as beginPass() does for the frame, but clears nothing.
void GlRenderer::bindFrame() {
    if (contextLost()) return;
    passClip_.reset();
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, frameW_, frameH_);
    pixelW_ = frameW_;
    pixelH_ = frameH_;
    worldW_ = designSize_.width;
    worldH_ = designSize_.height;
}

// Rows come bottom first, as glReadPixels gives them. On a lost context `w`, `h` and `rgba` are
// left untouched.
bool GlRenderer::readFrame(int& w, int& h, std::vector<uint8_t>& rgba) {
    if (contextLost()) {
        log("screenshot: the graphics context is lost, there is no frame");
        return false;
    }
    w = frameW_;
    h = frameH_;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

// Copies the bound framebuffer into a texture of the frame's size, so the frame's own must be
// bound. The texture is reused until the frame size changes or the context is lost.
bool GlRenderer::saveUnderlay() {
    glActiveTexture(GL_TEXTURE0);
    if (!underlayTex_ || underlayW_ != frameW_ || underlayH_ != frameH_) {
        if (underlayTex_) glDeleteTextures(1, &underlayTex_);
        underlayTex_ = makeTexture(frameW_, frameH_, nullptr);
        // It is drawn back at one texel a pixel, so nearest filtering returns the saved pixels
        // exactly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        underlayW_ = frameW_;
        underlayH_ = frameH_;
    } else {
        glBindTexture(GL_TEXTURE_2D, underlayTex_);
    }
    // From the frame buffer bound now, the frame's; a copy ignores the scissor.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, frameW_, frameH_);
    return glGetError() == GL_NO_ERROR;
}

void GlRenderer::drawUnderlay() {
    if (!underlayTex_) return;
    Program* p = ProgramCache::getInstance().getProgram(ProgramCache::kDefaultSprite).get();
    // White vertices and one texture: the plainest form of the sprite program.
    if (p && p->oneTextureForm()) p = p->untintedForm() ? p->untintedForm() : p->oneTextureForm();
    if (!useProgram(p)) return;
    // Goes downwards so that unit 0 ends as the active one; the white texture fills the other
    // samplers of the program.
    for (int i = p->textureUnits() - 1; i >= 0; --i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, i == 0 ? underlayTex_ : white_);
    }
    // Copied as it is, into the frame's viewport under the part's scissor.
    drawWholeViewport();
}

// Draws the fixed quad with the program and textures the caller has bound, over the current
// viewport and scissor.
void GlRenderer::drawWholeViewport() {
    glDisable(GL_BLEND);
    // Blending was switched off behind drawBatch()'s back; forgetting the kept blend makes the
    // next batch set its own again.
    boundBlend_.reset();
    glBindBuffer(GL_ARRAY_BUFFER, blitVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, blitIbo_);
    setAttributes(0, std::nullopt);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
}

// Draws the frame texture into the window's framebuffer, stretched to w by h pixels by its linear
// filter. The window stays bound afterwards, so bindFrame() or beginPass() must come before
// anything is drawn into the frame again.
void GlRenderer::blitFrame(int w, int h) {
    if (contextLost()) return;
    passClip_.reset();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    // A scissor left from the last batch is in that buffer's pixels and would cut the window's
    // picture.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Program* p = ProgramCache::getInstance().getProgram(ProgramCache::kDefaultSprite).get();
    if (!useProgram(p)) {
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frameTex_);
    drawWholeViewport();
    applyColorMask();
}

}  // namespace lv
