// What the texture cache learns of an image without a drawing backend: the size and opaque box
// that the full decode's pixels give, for every kind of file the decoder takes or refuses (and
// for every picture the generators made); remembered while the file stays the same, learned
// again when it changes, forgotten with the cache; taken from the asset folder's decode index
// only for the very bytes the index was made from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/ref.h"
#include "engine/render/decode_index.h"
#include "engine/render/image_decode.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "tests/engine/render/render_fixture.h"

namespace lv {
namespace {

constexpr Color4B kClear{0, 0, 0, 0};

// What a decode tells: whether it worked, the size and the opaque box.
struct Told {
    bool decoded = false;
    int w = 0, h = 0;
    Rect box;
    bool operator==(const Told&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Told& t) {
    return out << (t.decoded ? "decoded " : "refused ") << t.w << "x" << t.h << " box ("
               << t.box.minX() << "," << t.box.minY() << " " << t.box.size.width << "x"
               << t.box.size.height << ")";
}

// The full decode, its box found in the premultiplied pixels as a drawing backend finds it.
Told fullDecode(const std::string& name) {
    Told t;
    std::vector<uint8_t> rgba;
    t.decoded = decodeImage(name, t.w, t.h, rgba);
    if (t.decoded) t.box = Texture::fromPixels(t.w, t.h, rgba.data())->getOpaqueRect();
    return t;
}

Told boxDecode(const std::string& name) {
    Told t;
    t.decoded = decodeImageBox(name, t.w, t.h, t.box);
    return t;
}

Told toldBy(const DecodeFacts& f) {
    return {f.decoded, f.width, f.height, f.opaque};
}

// An 8-bit palette image saved as PNG: `colors` gives the palette (with its alpha), `index(x, y)`
// each pixel's entry. The decoder gives back a palette without alpha as it is, one whose only
// transparent entry is fully so with that entry as colour key, any other in RGBA.
void writeIndexed(const std::string& name, int w, int h, const std::vector<SDL_Color>& colors,
                  int (*index)(int x, int y)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(s, nullptr);
    SDL_SetPaletteColors(s->format->palette, colors.data(), 0, static_cast<int>(colors.size()));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            static_cast<uint8_t*>(s->pixels)[y * s->pitch + x] = index(x, y);
    }
    ASSERT_EQ(IMG_SavePNG(s, files::assetPath(name).c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

void writeRgb(const std::string& name, int w, int h, bool jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w * 3; ++x) static_cast<uint8_t*>(s->pixels)[y * s->pitch + x] = x * 7;
    }
    const std::string path = files::assetPath(name);
    ASSERT_EQ(jpeg ? IMG_SaveJPG(s, path.c_str(), 90) : IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

std::string bytesOf(const std::string& name) {
    std::ifstream in(files::assetPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(files::assetPath(name), std::ios::binary | std::ios::trunc) << bytes;
}

class TextureMemory : public ::testing::Test {
  protected:
    void SetUp() override {
        test::makeTempAssets("memory");
        renderer = createNullRenderer();
        Renderer::setCurrent(renderer.get());
        TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override {
        AutoreleasePool::instance().drain();
        TextureCache::getInstance().removeAllTextures();
        Renderer::setCurrent(nullptr);
    }
    std::unique_ptr<Renderer> renderer;
};

TEST_F(TextureMemory, TheBoxDecodeTellsWhatTheFullDecodeTellsForEveryKindOfFile) {
    // Straight colours: a texel at alpha 0 with colour still premultiplies to nothing.
    test::writeImage("margins.png", 40, 20, [](int x, int y) {
        return x >= 10 && x < 30 && y >= 4 && y < 8 ? Color4B{255, 0, 0, 255}
                                                    : Color4B{90, 200, 30, 0};
    });
    test::writeImage("faint corner.png", 9, 7, [](int x, int y) {
        return x == 8 && y == 6 ? Color4B{0, 0, 0, 1} : kClear;
    });
    test::writeSolid("clear.png", 12, 12, {255, 255, 255, 0});
    writeRgb("rgb.png", 13, 5, false);
    writeRgb("photo.jpg", 16, 8, true);
    // Palettes: all opaque (kept indexed), one entry keyed out, entries of partial alpha.
    const std::vector<SDL_Color> opaque = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    const std::vector<SDL_Color> keyed = {{255, 0, 0, 0}, {0, 0, 255, 255}};
    const std::vector<SDL_Color> partial = {{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}};
    writeIndexed("palette.png", 8, 4, opaque, [](int x, int) { return x % 2; });
    writeIndexed("keyed.png", 8, 4, keyed, [](int x, int y) { return x > 2 && y > 0 ? 1 : 0; });
    writeIndexed("partial.png", 8, 4, partial, [](int x, int y) { return x < 3 ? 0 : 1 + y % 2; });
    // Refused: not an image, cut short in its pixel data, only a signature, missing.
    writeBytes("junk.png", "not an image at all");
    test::writeImage("whole.png", 64, 64, [](int x, int y) {
        return Color4B{uint8_t(x * 4), uint8_t(y * 4), 9, 255};
    });
    const std::string whole = bytesOf("whole.png");
    writeBytes("cut.png", whole.substr(0, whole.size() / 2));
    writeBytes("signature.png", whole.substr(0, 8));

    struct Case {
        const char* file;
        bool decoded;
    };
    const Case cases[] = {
        {"margins.png", true},  {"faint corner.png", true}, {"clear.png", true},
        {"rgb.png", true},      {"photo.jpg", true},        {"palette.png", true},
        {"keyed.png", true},    {"partial.png", true},      {"whole.png", true},
        {"junk.png", false},    {"cut.png", false},         {"signature.png", false},
        {"missing.png", false},
    };
    for (const Case& c : cases) {
        const Told full = fullDecode(c.file);
        EXPECT_EQ(full.decoded, c.decoded) << c.file;
        EXPECT_EQ(boxDecode(c.file), full) << c.file;
    }
    // The cases above reach every branch: a box inside the image, none at all, the whole image.
    EXPECT_EQ(boxDecode("margins.png").box, Rect(10, 4, 20, 4));
    EXPECT_EQ(boxDecode("clear.png").box, Rect());
    EXPECT_EQ(boxDecode("keyed.png").box, Rect(3, 1, 5, 3));
    EXPECT_EQ(boxDecode("partial.png").box, Rect(3, 0, 5, 4));
}

TEST_F(TextureMemory, TheBoxDecodeTellsWhatTheFullDecodeTellsForEveryGeneratedPicture) {
    const char* assets = std::getenv("LV_ASSETS");
    ASSERT_NE(assets, nullptr) << "the tests run with LV_ASSETS set";
    files::setAssetDir(assets);
    const DecodeIndex index = DecodeIndex::load(files::assetPath(DecodeIndex::kFileName));
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".png" && ext != ".jpg") continue;
        const std::string name = entry.path().filename().string();
        const Told full = fullDecode(name);
        EXPECT_TRUE(full.decoded) << name;
        EXPECT_EQ(boxDecode(name), full) << name;
        // The build's decode index holds the same, for the files as they are now.
        const DecodeFacts* indexed = index.find(name, *files::read(name));
        ASSERT_NE(indexed, nullptr) << name << " is not in the decode index, or not as it is";
        EXPECT_EQ(toldBy(*indexed), full) << name;
        ++pictures;
    }
    EXPECT_GT(pictures, 100);
    EXPECT_EQ(index.size(), static_cast<size_t>(pictures));
}

// The cache lets go of textures after scene changes as before; what it learned of their files
// stays, so a picture asked for again is not decoded again, unless its file changed since.
TEST_F(TextureMemory, AFileIsDecodedOnceWhileItStaysTheSameAndAgainWhenItChanges) {
    auto& cache = TextureCache::getInstance();
    test::writeImage("door.png", 30, 20, [](int x, int) {
        return x < 10 ? Color4B{9, 9, 9, 255} : kClear;
    });
    writeBytes("broken.png", "no picture");
    const size_t before = cache.decodes();
    auto shown = [&](const char* name) {
        Texture* t = cache.addImage(name);
        Told told{!t->isPlaceholder(), t->getPixelsWide(), t->getPixelsHigh(), t->getOpaqueRect()};
        cache.removeUnusedTextures();
        EXPECT_EQ(cache.getTextureForKey(name), nullptr) << name << " was let go of";
        return told;
    };
    const Told door{true, 30, 20, Rect(0, 0, 10, 20)};
    EXPECT_EQ(shown("door.png"), door);
    EXPECT_EQ(shown("door.png"), door);
    EXPECT_EQ(shown("door.png"), fullDecode("door.png"));
    EXPECT_EQ(cache.decodes(), before + 1);
    const Told placeholder{false, Texture::kPlaceholderSize, Texture::kPlaceholderSize,
                           Rect(0, 0, 64, 64)};
    EXPECT_EQ(shown("broken.png"), placeholder);
    EXPECT_EQ(shown("broken.png"), placeholder);
    EXPECT_EQ(cache.decodes(), before + 2);
    EXPECT_EQ(cache.rememberedFiles(), 2u);

    // A new picture in the same file, and a picture where the broken file was.
    test::writeImage("door.png", 50, 40, [](int x, int y) {
        return y == 39 ? Color4B{1, 1, 1, 1} : kClear;
    });
    test::writeSolid("broken.png", 5, 6, {1, 2, 3, 255});
    EXPECT_EQ(shown("door.png"), (Told{true, 50, 40, Rect(0, 39, 50, 1)}));
    EXPECT_EQ(shown("broken.png"), (Told{true, 5, 6, Rect(0, 0, 5, 6)}));
    EXPECT_EQ(cache.decodes(), before + 4);
    EXPECT_EQ(cache.rememberedFiles(), 2u);

    // A file that goes away is not answered from memory (nor handed to the decoder).
    std::filesystem::remove(files::assetPath("door.png"));
    EXPECT_EQ(shown("door.png"), placeholder);
    EXPECT_EQ(cache.decodes(), before + 4);

    // Clearing the cache forgets the files as well.
    cache.removeAllTextures();
    EXPECT_EQ(cache.rememberedFiles(), 0u);
    EXPECT_EQ(shown("broken.png"), (Told{true, 5, 6, Rect(0, 0, 5, 6)}));
    EXPECT_EQ(cache.decodes(), before + 5);
}

// The decode index answers in place of a decode for a file exactly as it was indexed; a file
// changed since (even to bytes of the same length) is decoded, and an index that cannot be read
// through, or that another decoder made, is not used at all.
TEST_F(TextureMemory, TheDecodeIndexAnswersOnlyForTheBytesItWasMadeFrom) {
    auto& cache = TextureCache::getInstance();
    test::writeImage("door.png", 30, 20, [](int x, int) {
        return x < 10 ? Color4B{9, 9, 9, 255} : kClear;
    });
    writeRgb("photo.jpg", 16, 8, true);
    writeBytes("broken.png", "no picture");
    const std::string indexPath = files::assetPath(DecodeIndex::kFileName);
    ASSERT_TRUE(DecodeIndex::build(files::assetDir()).save(indexPath));
    EXPECT_EQ(DecodeIndex::load(indexPath).size(), 3u);
    cache.removeAllTextures();  // reads the new index

    auto shown = [&](const char* name) {
        Texture* t = cache.addImage(name);
        Told told{!t->isPlaceholder(), t->getPixelsWide(), t->getPixelsHigh(), t->getOpaqueRect()};
        cache.removeUnusedTextures();
        return told;
    };
    const size_t before = cache.decodes();
    const Told door{true, 30, 20, Rect(0, 0, 10, 20)};
    const Told placeholder{false, Texture::kPlaceholderSize, Texture::kPlaceholderSize,
                           Rect(0, 0, 64, 64)};
    EXPECT_EQ(shown("door.png"), door);
    EXPECT_EQ(shown("photo.jpg"), (Told{true, 16, 8, Rect(0, 0, 16, 8)}));
    EXPECT_EQ(shown("broken.png"), placeholder);
    EXPECT_EQ(cache.decodes(), before);

    // One byte of the pixel data changed: the same length, another picture (a broken one).
    std::string bytes = bytesOf("door.png");
    bytes[bytes.size() / 2] ^= 0x5a;
    writeBytes("door.png", bytes);
    cache.removeAllTextures();
    EXPECT_EQ(shown("door.png"), placeholder);
    EXPECT_EQ(shown("photo.jpg"), (Told{true, 16, 8, Rect(0, 0, 16, 8)}));
    EXPECT_EQ(cache.decodes(), before + 1);

    // Indexes not to be read: a line cut short, a line without its name, another decoder's.
    const std::string made = [&] {
        std::ifstream in(indexPath);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    }();
    const std::string header = made.substr(0, made.find('\n') + 1);
    const std::string spoilt[] = {
        header + "0123 4318 1 96",
        header + "0123456789abcdef 10 1 2 2 0 0 2 2\n",
        "lumivale decode index 2, SDL_image 0.0.1\n" + made.substr(header.size()),
    };
    for (const std::string& index : spoilt) {
        writeBytes(DecodeIndex::kFileName, index);
        EXPECT_TRUE(DecodeIndex::load(indexPath).empty()) << index;
        cache.removeAllTextures();
        const size_t decodes = cache.decodes();
        EXPECT_EQ(shown("photo.jpg"), (Told{true, 16, 8, Rect(0, 0, 16, 8)}));
        EXPECT_EQ(cache.decodes(), decodes + 1);
    }
}

}  // namespace
}  // namespace lv
