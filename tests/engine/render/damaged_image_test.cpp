// Damaged pictures: whatever a file's bytes say, the texture cache gives a placeholder and one
// log line naming the file and what is wrong, on the full decode (a drawing backend's) and on
// the box decode (no backend), and the decoder is never handed a picture bigger than
// kMaxImageSide a side. A damaged chunk used to keep the decoder reading stale bytes for ever,
// so a fault here shows as a test that never ends.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/ref.h"
#include "engine/render/image_decode.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/trace/trace.h"
#include "tests/engine/render/render_fixture.h"

namespace lv {
namespace {

std::string bytesOf(const std::string& name) {
    std::ifstream in(files::assetPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(files::assetPath(name), std::ios::binary | std::ios::trunc) << bytes;
}

std::string bigEndian(uint32_t v, int bytes = 4) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(v >> (8 * i) & 0xFF);
    return out;
}

// A PNG chunk with its right check value, so that only what a case changes is wrong.
std::string chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return bigEndian(static_cast<uint32_t>(data.size())) + body +
           bigEndian(SDL_crc32(0, body.data(), body.size()));
}

// A PNG as SDL_image writes it, with its header chunk's sides replaced (check value mended).
std::string withSides(const std::string& png, uint32_t width, uint32_t height) {
    const std::string header = png.substr(16, 13);  // the header chunk's data
    return png.substr(0, 8) +
           chunk("IHDR", bigEndian(width) + bigEndian(height) + header.substr(8)) + png.substr(33);
}

class DamagedImage : public ::testing::Test {
  protected:
    void SetUp() override {
        test::makeTempAssets("damaged");
        trace::setCapture(true);
        trace::clear();
        TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override {
        AutoreleasePool::instance().drain();
        TextureCache::getInstance().removeAllTextures();
        Renderer::setCurrent(nullptr);
        trace::clear();
    }
};

TEST_F(DamagedImage, IsRefusedWithOneLineAndAPlaceholderOnEitherDecode) {
    test::writeImage("whole.png", 64, 64, [](int x, int y) {
        return Color4B{uint8_t(x * 4), uint8_t(y * 4), 9, 255};
    });
    const std::string png = bytesOf("whole.png");
    ASSERT_EQ(png.substr(12, 4), "IHDR");
    ASSERT_EQ(chunk("IHDR", png.substr(16, 13)), png.substr(8, 25)) << "the check value is PNG's";
    // A text chunk after the header: the decoder skips such chunks by their length.
    const std::string text =
        chunk("tEXt", "Comment" + std::string(1, '\0') + std::string(100, 'x'));
    const std::string withText = png.substr(0, 33) + text + png.substr(33);
    std::string longText = withText;
    longText[33] = 0x7F;  // the text chunk's length, now far past the end
    std::string longData = png;
    const size_t data = png.find("IDAT") - 4;
    longData[data] = 0x10;  // the pixel data's length

    // A JPEG the same way: written by SDL_image, then its segments spoilt.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SaveJPG(s, files::assetPath("photo.jpg").c_str(), 90), 0);
    SDL_FreeSurface(s);
    const std::string jpeg = bytesOf("photo.jpg");
    const size_t frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    std::string hugeJpeg = jpeg;
    hugeJpeg.replace(frame + 5, 4, bigEndian(30000, 2) + bigEndian(30000, 2));  // height, width
    std::string longSegment = jpeg;
    longSegment[4] = '\xFF';  // the first segment's length, past the end

    struct Case {
        const char* file;
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"long text.png", longText, "a chunk runs past the end of the file"},
        {"cut in text.png", withText.substr(0, 33 + 50), "a chunk runs past the end of the file"},
        {"long data.png", longData, "a chunk runs past the end of the file"},
        {"cut in data.png", png.substr(0, data + 40), "a chunk runs past the end of the file"},
        {"no end.png", png.substr(0, png.size() - 12), "cut short between its chunks"},
        {"signature.png", png.substr(0, 8), "cut short between its chunks"},
        {"wide.png", withSides(png, 30000, 30000), "larger than 4096 x 4096"},
        {"widest.png", withSides(png, 65535, 65535), "larger than 4096 x 4096"},
        {"no texels.png", withSides(png, 0, 64), "a side of 0 texels"},
        {"claims more.png", withSides(png, 4000, 4000), "less pixel data than its header claims"},
        {"huge.jpg", hugeJpeg, "larger than 4096 x 4096"},
        {"long segment.jpg", longSegment, "a segment runs past the end of the file"},
        {"cut.jpg", jpeg.substr(0, frame), "cut short before its scan"},
        {"cut in scan.jpg", jpeg.substr(0, jpeg.size() - 4), "cut short in its scan"},
        {"bitmap.png", "BM" + std::string(60, '\0'), "neither PNG nor JPEG"},
    };
    auto renderer = createNullRenderer();
    Renderer::setCurrent(renderer.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeBytes(c.file, c.bytes);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        Rect box;
        std::string full, boxed;
        EXPECT_FALSE(decodeImage(c.file, w, h, rgba, &full));
        EXPECT_FALSE(decodeImageBox(c.file, w, h, box, &boxed));
        EXPECT_EQ(full, c.why);
        EXPECT_EQ(boxed, c.why);
        // The cache without a drawing backend takes the box decode; with one, the full decode,
        // and both log through the same lines.
        trace::clear();
        for (int again = 0; again < 2; ++again) {
            Texture* t = TextureCache::getInstance().addImage(c.file);
            EXPECT_TRUE(t->isPlaceholder());
            EXPECT_EQ(t->getPixelsWide(), Texture::kPlaceholderSize);
            TextureCache::getInstance().removeUnusedTextures();
        }
        EXPECT_EQ(
            trace::details("log"),
            std::vector<std::string>{trace::quote("texture: cannot load \"" + std::string(c.file) +
                                                  "\" (" + c.why + "), drawing a placeholder")});
    }
    // What they were made from decodes as ever, a text chunk included.
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(decodeImageBytes(png, w, h, rgba));
    EXPECT_TRUE(decodeImageBytes(withText, w, h, rgba));
    EXPECT_EQ(w, 64);
    EXPECT_TRUE(decodeImageBytes(jpeg, w, h, rgba));
    EXPECT_EQ(w, 16);
}

}  // namespace
}  // namespace lv
