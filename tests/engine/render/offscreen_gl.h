// Pixel tests on the gl backend: one offscreen context of the design size (1024 × 768) for a
// whole test suite, the running scene drawn into its frame and read back (one pixel per design
// point), and screenshots written to screenshots/ in the build folder. Relies on the Director
// and the gl backend's GraphicsContext.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/render/gl/graphics_context.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace lv::test {

// `Base` is the fixture the suite builds on otherwise (an asset folder, or plain ::testing::Test).
template <class Base = ::testing::Test>
class OffscreenGlSuite : public Base {
  protected:
    static void SetUpTestSuite() {
        context = GraphicsContext::open(1024, 768, true).release();
        ASSERT_NE(context, nullptr) << "no offscreen GL context";
    }
    // The director and the texture cache hold GL objects: they let go before the context closes.
    static void TearDownTestSuite() {
        Director::getInstance()->reset();
        TextureCache::getInstance().removeAllTextures();
        delete context;
        context = nullptr;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->step(1.0 / 60.0);
    }
    static void drawFrame(Node& root, Color4F clear = {0, 0, 0, 1}) {
        context->beginFrame(clear);
        root.visit(context->renderer(), Affine::identity());
        context->endFrame();
    }
    static Color4B pixel(int x, int y) {
        auto px = context->renderer().readPixels(x, y, 1, 1);
        EXPECT_TRUE(px);
        if (!px) return {0, 0, 0, 0};
        return {(*px)[0], (*px)[1], (*px)[2], (*px)[3]};
    }
    static void screenshot(const std::string& name) {
        const char* bin = std::getenv("LV_BINARY_DIR");
        const std::filesystem::path dir = std::filesystem::path(bin ? bin : ".") / "screenshots";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(context->renderer().saveScreenshot((dir / name).string()));
    }

    static inline GraphicsContext* context = nullptr;
};

}  // namespace lv::test
