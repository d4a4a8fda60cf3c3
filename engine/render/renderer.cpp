// The command queue shared by every backend: queuing, ordering by global z and arrival, batching
// consecutive triangles of the same texture, program and blend, scissor nesting and
// render-target passes. The backends only draw one batch or switch a frame buffer.
#include "engine/render/renderer.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/render/culling.h"
#include "engine/render/program.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace lv {

namespace {
Renderer* g_current = nullptr;
// Indices are 16-bit: a batch is cut before it would address more vertices.
constexpr size_t kMaxBatchVertices = std::numeric_limits<uint16_t>::max();
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
}  // namespace

Renderer* Renderer::current() {
    if (!g_current) {
        static std::unique_ptr<Renderer> fallback = createNullRenderer();
        return fallback.get();
    }
    return g_current;
}
void Renderer::setCurrent(Renderer* renderer) {
    g_current = renderer;
}

Renderer::Renderer() {
    passes_.emplace_back();
    passStack_.push_back(0);
}

Renderer::~Renderer() {
    if (g_current == this) {
        g_current = nullptr;
    }
}

void Renderer::addQuad(const Vertex (&quad)[4], Texture* texture, Program* program,
                       BlendFunc blend) {
    addTriangles(quad, 4, kQuadIndices, 6, texture, program, blend);
}

void Renderer::addTriangles(const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                            size_t indexCount, Texture* texture, Program* program,
                            BlendFunc blend) {
    if (vertexCount == 0 || indexCount < 3 || vertexCount > kMaxBatchVertices) {
        return;
    }
    if (drawsNothing(vertices, vertexCount, viewRect(), program, blend)) {
        return;
    }
    Command& c = queue(Command::Kind::Triangles, globalZ());
    c.firstVertex = static_cast<uint32_t>(vertices_.size());
    c.vertexCount = static_cast<uint32_t>(vertexCount);
    c.firstIndex = static_cast<uint32_t>(indices_.size());
    c.indexCount = static_cast<uint32_t>(indexCount - indexCount % 3);
    c.texture = texture;
    c.program = program;
    c.blend = blend;
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    indices_.insert(indices_.end(), indices, indices + c.indexCount);
}

Rect Renderer::viewRect() const {
    const RenderTarget* target = passes_[passStack_.back()].target;
    if (!target) {
        return Rect(0, 0, designSize_.width, designSize_.height);
    }
    return Rect(0, 0, static_cast<float>(target->width()), static_cast<float>(target->height()));
}

void Renderer::addCustom(std::function<void()> fn) {
    addCustom(globalZ(), std::move(fn));
}

void Renderer::addCustom(float globalZ, std::function<void()> fn) {
    queue(Command::Kind::Custom, globalZ).fn = std::move(fn);
}

Renderer::Command& Renderer::queue(Command::Kind kind, float z) {
    Command& c = passes_[passStack_.back()].commands.emplace_back();
    c.kind = kind;
    c.z = z;
    c.seq = seq_++;
    return c;
}

void Renderer::pushScissor(const Rect& world) {
    queue(Command::Kind::PushScissor, globalZ()).rect = world;
}

void Renderer::popScissor() {
    queue(Command::Kind::PopScissor, globalZ());
}

void Renderer::beginTarget(RenderTarget* target, bool clear, Color4F color) {
    Pass pass;
    pass.target = target;
    pass.clear = clear;
    pass.clearColor = color;
    passes_.push_back(std::move(pass));
    const int index = static_cast<int>(passes_.size()) - 1;
    queue(Command::Kind::Pass, globalZ()).pass = index;
    passStack_.push_back(index);
}

void Renderer::endTarget(RenderTarget* target) {
    if (passStack_.size() < 2 || passes_[passStack_.back()].target != target) {
        log("render target: end without a matching begin");
        return;
    }
    passStack_.pop_back();
}

void Renderer::setColorMask(bool red, bool green, bool blue, bool alpha) {
    colorMask_[0] = red;
    colorMask_[1] = green;
    colorMask_[2] = blue;
    colorMask_[3] = alpha;
    applyColorMask();
}

std::optional<std::vector<uint8_t>> Renderer::readPixels(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) {
        log("readPixels: empty block %dx%d", w, h);
        return std::nullopt;
    }
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    if (!readPixels(x, y, w, h, out.data())) {
        return std::nullopt;
    }
    return out;
}

bool Renderer::saveScreenshot(const std::string& fileName) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!readFrame(w, h, rgba)) {
        return false;
    }
    return savePng(fileName, w, h, rgba.data());
}

void Renderer::render() {
    if (executing_) {
        // A custom command asked for a flush: what it queued runs with the next render().
        return;
    }
    if (passStack_.size() > 1) {
        log("renderer: render() inside a render-target pass; closing it");
    }
    // The queue moves out first, so that commands queued while it executes (by a custom
    // command) wait for the next render() instead of changing the arrays being read.
    std::vector<Pass> passes;
    passes.swap(passes_);
    std::vector<Vertex> vertices;
    vertices.swap(vertices_);
    std::vector<uint16_t> indices;
    indices.swap(indices_);
    passes_.emplace_back();
    passStack_.assign(1, 0);
    seq_ = 0;

    stats_ = {};
    executing_ = true;
    executePass(passes, 0, vertices, indices);
    executing_ = false;
}

void Renderer::executePass(std::vector<Pass>& passes, int index,
                           const std::vector<Vertex>& vertices,
                           const std::vector<uint16_t>& indices) {
    Pass& pass = passes[index];
    beginPass(pass);
    std::vector<Rect> outerScissors;
    outerScissors.swap(scissorStack_);
    applyScissor(std::nullopt);

    std::vector<Command>& cmds = pass.commands;
    std::stable_sort(cmds.begin(), cmds.end(),
                     [](const Command& a, const Command& b) { return a.z < b.z; });
    for (Command& c : cmds) {
        ++stats_.commands;
        switch (c.kind) {
            case Command::Kind::Triangles: {
                Program* program = c.program;
                if (!program) {
                    program =
                        ProgramCache::getInstance().getProgram(ProgramCache::kDefaultSprite).get();
                }
                if (!batchVertices_.empty() &&
                    (c.texture != batchTexture_ || program != batchProgram_ ||
                     !(c.blend == batchBlend_) ||
                     batchVertices_.size() + c.vertexCount > kMaxBatchVertices)) {
                    flushBatch();
                }
                batchTexture_ = c.texture;
                batchProgram_ = program;
                batchBlend_ = c.blend;
                const auto base = static_cast<uint16_t>(batchVertices_.size());
                batchVertices_.insert(batchVertices_.end(), vertices.begin() + c.firstVertex,
                                      vertices.begin() + c.firstVertex + c.vertexCount);
                for (uint32_t i = 0; i < c.indexCount; ++i) {
                    const uint16_t idx = indices[c.firstIndex + i];
                    batchIndices_.push_back(
                        static_cast<uint16_t>(base + std::min<uint32_t>(idx, c.vertexCount - 1)));
                }
                break;
            }
            case Command::Kind::Custom:
                flushBatch();
                if (c.fn) {
                    c.fn();
                }
                break;
            case Command::Kind::PushScissor: {
                flushBatch();
                Rect r = c.rect;
                if (!scissorStack_.empty()) {
                    const Rect& o = scissorStack_.back();
                    const float x0 = std::max(r.minX(), o.minX()),
                                y0 = std::max(r.minY(), o.minY());
                    const float x1 = std::min(r.maxX(), o.maxX()),
                                y1 = std::min(r.maxY(), o.maxY());
                    r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
                }
                scissorStack_.push_back(r);
                applyScissor(r);
                break;
            }
            case Command::Kind::PopScissor:
                flushBatch();
                if (!scissorStack_.empty()) {
                    scissorStack_.pop_back();
                }
                applyScissor(scissorStack_.empty() ? std::nullopt
                                                   : std::optional<Rect>(scissorStack_.back()));
                break;
            case Command::Kind::Pass:
                flushBatch();
                executePass(passes, c.pass, vertices, indices);
                // Back to this pass's frame buffer, without clearing it again.
                {
                    Pass resume = pass;
                    resume.clear = false;
                    resume.commands.clear();
                    beginPass(resume);
                }
                applyScissor(scissorStack_.empty() ? std::nullopt
                                                   : std::optional<Rect>(scissorStack_.back()));
                break;
        }
    }
    flushBatch();
    scissorStack_.swap(outerScissors);
    applyScissor(std::nullopt);
    endPass(pass);
}

void Renderer::flushBatch() {
    if (batchVertices_.empty()) {
        return;
    }
    if (drawsPixels()) {
        ++stats_.drawCalls;
        stats_.vertices += static_cast<int>(batchVertices_.size());
    }
    drawTriangles(batchVertices_, batchIndices_, batchTexture_, batchProgram_, batchBlend_);
    batchVertices_.clear();
    batchIndices_.clear();
}

}  // namespace lv
