// The null backend: the queue is ordered and custom commands run as on the gl backend, but
// nothing is drawn and there are no pixels to read back (a logged error, never an empty answer).
#include "engine/render/null/null_renderer.h"

#include "engine/core/log.h"

namespace lv {

namespace {

class NullRenderer final : public Renderer {
  public:
    bool drawsPixels() const override { return false; }
    // Nothing is rasterised: no batch is cut, no blend switched off, for a rasteriser's sake.
    const RenderTuning& tuning() const override {
        static const RenderTuning none = [] {
            RenderTuning t;
            t.shareAreaDivisor = 0;
            t.shareRun = 0;
            t.unblendedAreaDivisor = 0;
            t.cover.block = 0;
            t.nearestTexelForPixel = false;
            t.untintedForm = false;
            return t;
        }();
        return none;
    }

    bool readPixels(int x, int y, int w, int h, uint8_t* out) override {
        log("readPixels(%d, %d, %d, %d): the null renderer has no pixels", x, y, w, h);
        return false;
    }

  protected:
    void beginPass(const PassTarget&) override {}
    void endPass(const PassTarget&) override {}
    void drawBatch(Batch&) override {}
    void applyScissor(const std::optional<Rect>&) override {}
    void applyColorMask() override {}
    bool readFrame(int&, int&, std::vector<uint8_t>&) override {
        log("screenshot: the null renderer draws no frame");
        return false;
    }
};

}  // namespace

std::unique_ptr<Renderer> createNullRenderer() {
    return std::make_unique<NullRenderer>();
}

}  // namespace lv
