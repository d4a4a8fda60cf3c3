// The command queue shared by every backend: queuing, ordering by global z and arrival, batching
// consecutive triangles of the same program and blend (of up to eight textures, each vertex
// naming its texture's unit, where the program picks per vertex), scissor nesting and
// render-target passes. The backends only draw one batch or switch a frame buffer.
#include "engine/render/renderer.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/render/culling.h"
#include "engine/render/frame_damage.h"
#include "engine/render/program.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace lv {

namespace {
Renderer* g_current = nullptr;
// Every renderer alive, told when a resource goes. Never destroyed: resources held by statics
// may go at exit after it would have.
std::vector<Renderer*>& liveRenderers() {
    static auto* live = new std::vector<Renderer*>();
    return *live;
}
// Indices are 16-bit: a batch is cut before it would address more vertices.
constexpr size_t kMaxBatchVertices = std::numeric_limits<uint16_t>::max();
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// A clip within the clip around it: nested clips intersect. Where they do not overlap the clip
// keeps the corner where the overlap would start, with no size (recorded clips are compared as
// they are, so this is not intersection()'s empty Rect at the origin).
Rect nestedClip(const Rect& r, const Rect& outer) {
    const Bounds o = overlapBox(r, outer);
    return Rect(o.lo.x, o.lo.y, std::max(0.0f, o.width()), std::max(0.0f, o.height()));
}

}  // namespace

void Renderer::sortCommands(std::vector<Command>& cmds) {
    // Sequence numbers are unique, so an unstable sort keeps arrival order among equal z (and,
    // unlike a stable sort, needs no buffer).
    if (!std::is_sorted(cmds.begin(), cmds.end(),
                        [](const Command& a, const Command& b) { return a.z < b.z; })) {
        std::sort(cmds.begin(), cmds.end(), [](const Command& a, const Command& b) {
            return a.z != b.z ? a.z < b.z : a.seq < b.seq;
        });
    }
}

Renderer* Renderer::current() {
    return g_current;
}
void Renderer::setCurrent(Renderer* renderer) {
    g_current = renderer;
}

const RenderTuning& Renderer::tuning() const {
    static const RenderTuning gl;
    return gl;
}

void Renderer::resourceGone(uint64_t resourceId) {
    for (Renderer* r : liveRenderers()) r->forgetResource(resourceId);
}

Renderer::Renderer() {
    for (Queue& q : queues_) q.reset();
    passStack_.push_back(0);
    liveRenderers().push_back(this);
}

Renderer::~Renderer() {
    for (RenderTarget* target : targets_) target->renderer_ = nullptr;
    if (g_current == this) {
        g_current = nullptr;
    }
    std::erase(liveRenderers(), this);
}

void Renderer::Queue::reset() {
    if (passes.empty()) passes.emplace_back();
    for (size_t i = 0; i < passCount; ++i) passes[i].commands.clear();
    passes[0].where = {};
    passCount = 1;
    vertices.clear();
    indices.clear();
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
    if (hidesWhatIsUnder(vertices, vertexCount, texture, program, blend)) {
        // The same pixels without blending, and the driver need not read what it covers.
        blend = BlendFunc::disabled();
    }
    Queue& q = filling();
    Command& c = queue(Command::Kind::Triangles, globalZ());
    c.firstVertex = static_cast<uint32_t>(q.vertices.size());
    c.vertexCount = static_cast<uint32_t>(vertexCount);
    c.firstIndex = static_cast<uint32_t>(q.indices.size());
    c.indexCount = static_cast<uint32_t>(indexCount - indexCount % 3);
    c.texture = texture;
    c.program = program;
    c.blend = blend;
    q.vertices.insert(q.vertices.end(), vertices, vertices + vertexCount);
    q.indices.insert(q.indices.end(), indices, indices + c.indexCount);
}

bool Renderer::hidesWhatIsUnder(const Vertex* vertices, size_t vertexCount, const Texture* texture,
                                const Program* program, BlendFunc blend) const {
    const float divisor = tuning().unblendedAreaDivisor;
    if (divisor <= 0 ||
        !(blend == BlendFunc::alphaPremultiplied() ||
          blend == BlendFunc::alphaNonPremultiplied()) ||
        (program && !program->isPlain()) || (texture && !texture->isSolid())) {
        return false;
    }
    if (!std::all_of(vertices, vertices + vertexCount,
                     [](const Vertex& v) { return v.color.a == 255; })) {
        return false;
    }
    // Only big draws: a small one would cut the batches it shares for little gain.
    const Bounds box = vertexBox(vertices, vertexCount);
    const Rect view = viewRect();
    return box.width() * box.height() > view.size.width * view.size.height / divisor;
}

Rect Renderer::viewRect() const {
    const RenderTarget* target = filling().passes[passStack_.back()].where.target;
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
    Command& c = filling().passes[passStack_.back()].commands.emplace_back();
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
    Queue& q = filling();
    if (q.passCount == q.passes.size()) q.passes.emplace_back();
    const int index = static_cast<int>(q.passCount++);
    Pass& pass = q.passes[index];
    pass.where = {target, clear, color, std::nullopt};
    pass.commands.clear();
    queue(Command::Kind::Pass, globalZ()).pass = index;
    passStack_.push_back(index);
}

void Renderer::endTarget(RenderTarget* target) {
    if (passStack_.size() < 2 || filling().passes[passStack_.back()].where.target != target) {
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
    // The queues take turns, so that commands queued while this one executes (by a custom
    // command) wait for the next render() instead of changing the arrays being read.
    Queue& q = filling();
    filling_ ^= 1;
    passStack_.assign(1, 0);
    seq_ = 0;

    stats_ = {};
    if (contextLost_) {
        // Nothing to draw into, nor to read: a custom command would only read what is not there.
        q.reset();
        return;
    }
    Program* defaultProgram =
        ProgramCache::getInstance().getProgram(ProgramCache::kDefaultSprite).get();
    // Render-target passes change what their textures show, for whatever samples them now.
    for (size_t i = 1; i < q.passCount; ++i) {
        if (q.passes[i].where.target) q.passes[i].where.target->getTexture()->contentChanged();
    }
    Pass& frame = q.passes[0];
    frame.where.clip.reset();
    executing_ = true;
    if (frame.where.clear && partialRedraw_ && keepsFrame()) {
        executeFrame(q, defaultProgram);
    } else {
        if (frame.where.clear) {
            stats_.redrawn = 1;
        } else if (std::any_of(frame.commands.begin(), frame.commands.end(), [](const Command& c) {
                       return c.kind == Command::Kind::Triangles || c.kind == Command::Kind::Custom;
                   })) {
            // Drawn over the frame outside a recorded frame.
            damage_.forget();
        }
        executePass(q, 0, defaultProgram);
    }
    executing_ = false;
    // Emptied now, keeping its memory: what the commands hold goes with the frame.
    q.reset();
}

void Renderer::executePass(Queue& queue, int index, Program* defaultProgram, size_t from,
                           size_t saveAt) {
    Pass& pass = queue.passes[index];
    beginPass(pass.where);
    // This pass's clips start above those of the pass that queued it, which do not apply here.
    const size_t scissorBase = scissorStack_.size();
    applyScissor(std::nullopt);

    std::vector<Command>& cmds = pass.commands;
    sortCommands(cmds);
    if (from > 0) drawUnderlay();
    for (size_t at = from; at < cmds.size(); ++at) {
        if (at == saveAt) {
            flushBatch();
            underlay_.valid = saveUnderlay();
        }
        Command& c = cmds[at];
        ++stats_.commands;
        switch (c.kind) {
            case Command::Kind::Triangles:
                addToBatch(queue, cmds, at, pass.where, c.program ? c.program : defaultProgram);
                break;
            case Command::Kind::Custom:
                flushBatch();
                if (c.fn) {
                    c.fn();
                }
                break;
            case Command::Kind::PushScissor: {
                flushBatch();
                const Rect r = scissorStack_.size() > scissorBase
                                   ? nestedClip(c.rect, scissorStack_.back())
                                   : c.rect;
                scissorStack_.push_back(r);
                applyScissor(r);
                break;
            }
            case Command::Kind::PopScissor:
                flushBatch();
                if (scissorStack_.size() > scissorBase) {
                    scissorStack_.pop_back();
                }
                applyInnerScissor(scissorBase);
                break;
            case Command::Kind::Pass: {
                flushBatch();
                executePass(queue, c.pass, defaultProgram);
                // Back to this pass's frame buffer, without clearing it again.
                PassTarget resume = pass.where;
                resume.clear = false;
                beginPass(resume);
                applyInnerScissor(scissorBase);
                break;
            }
        }
    }
    flushBatch();
    scissorStack_.resize(scissorBase);
    applyScissor(std::nullopt);
    endPass(pass.where);
}

void Renderer::executeFrame(Queue& queue, Program* defaultProgram) {
    Pass& frame = queue.passes[0];
    sortCommands(frame.commands);
    const FrameDamage::Parts parts = recordFrame(frame, queue, defaultProgram);
    const Rect view = viewRect();
    stats_.redrawn = parts.area() / (view.size.width * view.size.height);
    // Each part is a pass over every draw, so what must run once (a custom command, a render
    // target's pass) makes one part of all.
    const bool once =
        std::any_of(frame.commands.begin(), frame.commands.end(), [](const Command& c) {
            return c.kind == Command::Kind::Custom || c.kind == Command::Kind::Pass;
        });
    const bool whole = parts.count == 1 && parts.rects[0] == view;
    // The underlay holds while the frame begins with its draws; a frame that has to run
    // everything once (a render target's pass among the draws it would leave out) drops it.
    const size_t shared = damage_.sharedStart();
    if (once || shared < underlay_.draws) underlay_ = {};
    // Kept anew where the frame is drawn whole and more of its start has stood still for
    // three frames than the underlay holds: saved on the way, once those draws are drawn.
    const size_t still = std::min(shared, lastShared_);
    lastShared_ = shared;
    size_t from = 0, saveAt = kNoCommand;
    if (!once && whole && still >= kUnderlayLeast && still > underlay_.draws &&
        (saveAt = underlayEnd(frame.commands, still)) != kNoCommand) {
        underlay_ = {false, still};
    } else if (underlay_.valid && parts.count > 0) {
        from = underlayEnd(frame.commands, underlay_.draws);
        if (from == kNoCommand) from = 0;
        stats_.underlaid = from > 0 ? static_cast<int>(underlay_.draws) : 0;
    }
    if (whole) {
        executePass(queue, 0, defaultProgram, from, saveAt);
        if (saveAt != kNoCommand && !underlay_.valid) underlay_ = {};
        return;
    }
    if (parts.count <= 1 || once) {
        Rect all = parts.count > 0 ? parts.rects[0] : Rect();
        for (int i = 1; i < parts.count; ++i) all = unionOf(all, parts.rects[i]);
        // Nothing changed: still one pass, clipped to nothing, so that what the frame queued
        // runs as ever (render targets, custom commands) and nothing is drawn.
        frame.where.clip = all;
        executePass(queue, 0, defaultProgram, from);
        return;
    }
    for (int i = 0; i < parts.count; ++i) {
        frame.where.clip = parts.rects[i];
        executePass(queue, 0, defaultProgram, from);
    }
}

size_t Renderer::underlayEnd(const std::vector<Command>& cmds, size_t draws) const {
    // The first command after the last of those draws where no clip is open, before the next
    // draw: the scissor is the pass's own there, as it is where the underlay is drawn.
    const RecordedDraw& last = recordDraws_[draws - 1];
    const size_t next = draws < recordDraws_.size() ? recordDraws_[draws].command : cmds.size();
    size_t depth = last.clips;
    for (size_t at = last.command + 1; at <= next; ++at) {
        if (depth == 0) return at;
        if (at == cmds.size()) break;
        if (cmds[at].kind == Command::Kind::PushScissor) ++depth;
        if (cmds[at].kind == Command::Kind::PopScissor) --depth;
    }
    return kNoCommand;
}

FrameDamage::Parts Renderer::recordFrame(const Pass& frame, const Queue& queue,
                                         Program* defaultProgram) {
    FrameDamage::Setting setting;
    setting.design = designSize_;
    setting.clear = frame.where.clearColor;
    std::copy(std::begin(colorMask_), std::end(colorMask_), setting.mask);
    damage_.begin(setting, viewRect());
    recordClips_.clear();
    recordDraws_.clear();
    for (size_t at = 0; at < frame.commands.size(); ++at) {
        const Command& c = frame.commands[at];
        switch (c.kind) {
            case Command::Kind::Triangles: {
                // As the damage tracker counts draws: one with no vertices is none.
                if (c.vertexCount > 0) recordDraws_.push_back({at, recordClips_.size()});
                const Program* p = c.program ? c.program : defaultProgram;
                damage_.addTriangles(
                    &queue.vertices[c.firstVertex], c.vertexCount, &queue.indices[c.firstIndex],
                    c.indexCount, c.texture ? c.texture->contentId() : 0, p ? p->stateId() : 0,
                    c.blend, recordClips_.empty() ? std::nullopt : recordClips_.back());
                break;
            }
            case Command::Kind::Custom:
                recordDraws_.push_back({at, recordClips_.size()});
                damage_.addUnknown();
                break;
            case Command::Kind::PushScissor:
                recordClips_.push_back(recordClips_.empty() || !recordClips_.back()
                                           ? c.rect
                                           : nestedClip(c.rect, *recordClips_.back()));
                break;
            case Command::Kind::PopScissor:
                if (!recordClips_.empty()) recordClips_.pop_back();
                break;
            case Command::Kind::Pass:
                break;  // draws into its target; what samples that is recorded by content id
        }
    }
    return damage_.finish();
}

void Renderer::setPartialRedraw(bool on) {
    partialRedraw_ = on;
    damage_.forget();
}

void Renderer::forgetFrame() {
    damage_.forget();
}

void Renderer::loseContext() {
    if (contextLost_) return;
    contextLost_ = true;
    forgetContext();
}

void Renderer::restoreContext() {
    if (!contextLost_) return;
    contextLost_ = false;
    ++contextRestores_;
    remakeContext();
    // The pixels the damage record describes went with the context.
    forgetFrame();
}

void Renderer::applyInnerScissor(size_t base) {
    applyScissor(scissorStack_.size() > base ? std::optional<Rect>(scissorStack_.back())
                                             : std::nullopt);
}

bool Renderer::mayShare(const Queue& queue, const std::vector<Command>& cmds, size_t at,
                        const PassTarget& where) const {
    const Command& c = cmds[at];
    const RenderTuning& t = tuning();
    if (t.shareAreaDivisor > 0) {
        const Bounds box = vertexBox(&queue.vertices[c.firstVertex], c.vertexCount);
        const float passArea = where.target ? static_cast<float>(where.target->width()) *
                                                  static_cast<float>(where.target->height())
                                            : designSize_.width * designSize_.height;
        if (box.width() * box.height() > passArea / t.shareAreaDivisor) return false;
    }
    if (t.shareRun <= 0) return true;
    // The start of a run of one texture.
    int run = 1;
    for (size_t k = at + 1; k < cmds.size() && run < t.shareRun; ++k, ++run) {
        const Command& n = cmds[k];
        if (n.kind != Command::Kind::Triangles || n.texture != c.texture ||
            n.program != c.program || !(n.blend == c.blend)) {
            break;
        }
    }
    return run < t.shareRun;
}

void Renderer::addToBatch(const Queue& queue, const std::vector<Command>& cmds, size_t at,
                          const PassTarget& where, Program* program) {
    const Command& c = cmds[at];
    const int units = program ? std::clamp(program->textureUnits(), 1, kMaxBatchTextures) : 1;
    // The unit of the command's texture in the open batch, when it can join it: same program
    // and blend, room for its vertices, and its texture bound already or (the batch and the
    // command both sharing) a unit free for it.
    int unit = -1;
    if (!batch_.vertices.empty() && program == batch_.program && c.blend == batch_.blend &&
        batch_.vertices.size() + c.vertexCount <= kMaxBatchVertices) {
        for (int i = 0; i < batch_.textureCount && unit < 0; ++i) {
            if (batch_.textures[i] == c.texture) unit = i;
        }
        if (unit < 0 && batchShares_ && batch_.textureCount < units &&
            mayShare(queue, cmds, at, where)) {
            unit = batch_.textureCount++;
            batch_.textures[unit] = c.texture;
        }
    }
    if (unit < 0) {
        flushBatch();
        batch_.program = program;
        batch_.blend = c.blend;
        batch_.textures[0] = c.texture;
        batch_.textureCount = 1;
        batchShares_ = units > 1 && mayShare(queue, cmds, at, where);
        unit = 0;
    }
    const auto base = static_cast<uint16_t>(batch_.vertices.size());
    batch_.vertices.insert(batch_.vertices.end(), queue.vertices.begin() + c.firstVertex,
                           queue.vertices.begin() + c.firstVertex + c.vertexCount);
    batch_.units.insert(batch_.units.end(), c.vertexCount, static_cast<uint8_t>(unit));
    for (uint32_t i = 0; i < c.indexCount; ++i) {
        const uint16_t idx = queue.indices[c.firstIndex + i];
        batch_.indices.push_back(
            static_cast<uint16_t>(base + std::min<uint32_t>(idx, c.vertexCount - 1)));
    }
}

void Renderer::flushBatch() {
    if (batch_.vertices.empty()) {
        return;
    }
    if (drawsPixels()) {
        ++stats_.drawCalls;
        stats_.vertices += static_cast<int>(batch_.vertices.size());
    }
    drawBatch(batch_);
    batch_.vertices.clear();
    batch_.units.clear();
    batch_.indices.clear();
    batch_.textureCount = 0;
}

}  // namespace lv
