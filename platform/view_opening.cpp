// The GL context opened beside launch (view_opening.h).
#include "platform/view_opening.h"

#include <cstdlib>

#include "engine/render/gl/graphics_context.h"
#include "engine/render/renderer.h"
#include "engine/trace/trace.h"

using namespace lv;

namespace {

// Keeps launch's trace lines in memory and supplies a renderer that draws nothing for that time.
// holdTrace points the trace at a memory stream, releaseTrace points it back, and writeHeldTrace
// copies the kept lines to the real stream. If nothing could be held, the last two do nothing.
class LaunchRenderer final : public Renderer {
  public:
    bool drawsPixels() const override { return true; }
    bool readPixels(int, int, int, int, uint8_t*) override { return false; }

  protected:
    void beginPass(const PassTarget&) override {}
    void endPass(const PassTarget&) override {}
    void drawBatch(Batch&) override {}
    void applyScissor(const std::optional<Rect>&) override {}
    void applyColorMask() override {}
    bool readFrame(int&, int&, std::vector<uint8_t>&) override { return false; }
};

}  // namespace

std::unique_ptr<Renderer> createLaunchRenderer() {
    return std::make_unique<LaunchRenderer>();
}

OpeningView::~OpeningView() {
    // Joined first: destroying a std::thread that is still joinable ends the program.
    if (thread.joinable()) thread.join();
    if (held) std::fclose(held);
    std::free(buffer);
}

void OpeningView::holdTrace(std::FILE* stream) {
    if (!stream || !(held = open_memstream(&buffer, &size))) return;
    real = stream;
    trace::setStream(held);
}

void OpeningView::releaseTrace() {
    if (held) trace::setStream(real);
}

void OpeningView::writeHeldTrace() {
    if (!held) return;
    // Closing flushes the memory stream; only then are buffer and size final for the write below.
    std::fclose(held);
    held = nullptr;
    std::fwrite(buffer, 1, size, real);
}
