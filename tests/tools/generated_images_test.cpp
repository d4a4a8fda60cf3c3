// The image generator's output as the game will read it: every file in its manifest is there,
// pictures decode in the format their name says, fonts are real TrueType files that draw every
// character of the game's texts filled, particle lists parse and name textures that exist,
// screens get the sizes their layouts rely on, and a second run writes the same bytes.
#include <SDL.h>
#include <SDL_image.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/level_texts.h"
#include "levels/cooking_view.h"
#include "levels/level_3.h"

namespace {

namespace fs = std::filesystem;

fs::path assets() {
    const char* a = std::getenv("LV_ASSETS");
    return a ? fs::path(a) : fs::path();
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> manifest() {
    std::vector<std::string> names;
    std::istringstream in(slurp(assets() / "manifests" / "images.txt"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct Picture {
    int w = 0, h = 0;
    bool ok = false;
};

Picture load(const std::string& name) {
    Picture p;
    SDL_Surface* s = IMG_Load((assets() / name).string().c_str());
    if (!s) return p;
    p = {s->w, s->h, true};
    SDL_FreeSurface(s);
    return p;
}

TEST(GeneratedImages, ManifestFilesExistAndPicturesDecodeAsNamed) {
    auto names = manifest();
    ASSERT_GT(names.size(), 100u) << "no manifest in " << assets();
    for (const std::string& name : names) {
        fs::path p = assets() / name;
        ASSERT_TRUE(fs::exists(p)) << name;
        EXPECT_GT(fs::file_size(p), 0u) << name;
        if (endsWith(name, ".png") || endsWith(name, ".jpg")) {
            std::string head = slurp(p).substr(0, 4);
            if (endsWith(name, ".png"))
                EXPECT_EQ(head.substr(1, 3), "PNG") << name;
            else
                EXPECT_EQ(head.substr(0, 2), "\xFF\xD8") << name << " is not a JPEG";
            EXPECT_TRUE(load(name).ok) << name << ": " << IMG_GetError();
        }
    }
}

TEST(GeneratedImages, SizesTheLayoutsRelyOn) {
    struct Want {
        const char* name;
        int w, h;
    } wants[] = {
        // Full-screen pictures.
        {"bg_main.png", 1024, 768},
        {"Level_BG.jpg", 1024, 768},
        {"black_screen.png", 1024, 768},
        {"main_bg_level_1.png", 1024, 768},
        {"level_1_bg.png", 1024, 768},
        {"level_1_Bad.png", 1024, 768},
        {"temp_Room_UP.png", 1024, 768},
        {"Background.png", 1024, 768},
        {"Front_Table.png", 1024, 768},
        // The three door states and the wardrobe parts share one frame.
        {"Door_Open.png", 190, 384},
        {"Door_Close.png", 190, 384},
        {"Door_Full_Open.png", 190, 384},
        {"cabate_Close.png", 300, 440},
        {"cabate_Open.png", 300, 440},
        {"cabate_Door.png", 300, 440},
        // The star fill lines up with its shadow.
        {"Star_image.png", 340, 110},
        {"Star_Shadow.png", 340, 110},
        // The pan's rim covers the pan exactly.
        {"pan.png", 260, 110},
        {"pan_Front.png", 260, 110},
    };
    for (const Want& w : wants) {
        Picture p = load(w.name);
        ASSERT_TRUE(p.ok) << w.name;
        EXPECT_EQ(p.w, w.w) << w.name;
        EXPECT_EQ(p.h, w.h) << w.name;
    }
    // Settings buttons sit 96 px apart in their column: they must not touch.
    for (const char* b : {"Setting.png", "Btn_Menu.png", "Speaker_On.png", "Speaker_OFF.png",
                          "main_screen_More_Apps.png"}) {
        EXPECT_LT(load(b).h, 96) << b;
    }
}

// Alpha of the picture at a point given in design coordinates (y up) for a sprite centred at
// (cx, cy) with the default anchor.
int alphaAt(SDL_Surface* s, double cx, double cy, double x, double y) {
    int px = static_cast<int>(x - (cx - s->w / 2.0));
    int py = static_cast<int>((cy + s->h / 2.0) - y);
    if (px < 0 || py < 0 || px >= s->w || py >= s->h) return 0;
    Uint8 r, g, b, a;
    Uint32 v = static_cast<Uint32*>(s->pixels)[py * (s->pitch / 4) + px];
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return a;
}

SDL_Surface* loadRgba(const std::string& name) {
    SDL_Surface* raw = IMG_Load((assets() / name).string().c_str());
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return s;
}

TEST(GeneratedImages, ShapesWhereTheLevelsTouchThem) {
    // The hint hand's finger tip is on the top edge at 30 % of the width (its anchor).
    SDL_Surface* hand = loadRgba("Hand_Indication.png");
    ASSERT_NE(hand, nullptr);
    const int tipX = static_cast<int>(hand->w * 0.3);
    auto alpha = [&](SDL_Surface* s, int x, int y) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b,
                    &a);
        return a;
    };
    EXPECT_GT(alpha(hand, tipX, 3), 200);
    EXPECT_EQ(alpha(hand, hand->w - 3, 3), 0);  // nothing else reaches the top edge
    SDL_FreeSurface(hand);

    // The veil covers every pixel of the screen.
    SDL_Surface* veil = loadRgba("black_screen.png");
    ASSERT_NE(veil, nullptr);
    for (int y = 0; y < veil->h; y += 17)
        for (int x = 0; x < veil->w; x += 17) ASSERT_GT(alpha(veil, x, y), 0) << x << "," << y;
    SDL_FreeSurface(veil);

    // In the wedding-night room the phone (303, 286) and the milk glass (374, 285) stand apart.
    SDL_Surface* phone = loadRgba("Phone_On.png");
    SDL_Surface* milk = loadRgba("level_1_Milk_Glass.png");
    ASSERT_TRUE(phone && milk);
    EXPECT_LT(303 + phone->w / 2.0, 374 - milk->w / 2.0);
    SDL_FreeSurface(phone);
    SDL_FreeSurface(milk);

    // Dragged onto the camera, the towel's box holds the camera point (188, 141) when the
    // finger is on the camera picture; the camera picture is drawn at that point.
    SDL_Surface* cam = loadRgba("Table_1Camera.png");
    ASSERT_NE(cam, nullptr);
    EXPECT_GT(alphaAt(cam, 189, 139, 188, 141), 0);
    SDL_FreeSurface(cam);
}

// Code points of UTF-8 text (the game's texts are valid UTF-8).
std::u32string codePoints(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// The ink of a glyph as FreeType renders it at a pixel size: the sum of its coverage.
double inkOf(FT_Face face, char32_t ch, int size) {
    FT_Set_Pixel_Sizes(face, 0, size);
    FT_UInt glyph = FT_Get_Char_Index(face, ch);
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) return 0;
    const FT_Bitmap& b = face->glyph->bitmap;
    double sum = 0;
    for (unsigned y = 0; y < b.rows; ++y)
        for (unsigned x = 0; x < b.width; ++x) sum += b.buffer[y * b.pitch + x] / 255.0;
    return sum;
}

// Every text the game shows, in the font and at the smallest size it is shown: each character
// is in the font, and drawn filled. A face that outlines its capitals or punctuation inks a
// fraction of what a filled stroke does (the old chat face drew "I" and "?" at under a fifth of
// DejaVu Sans Bold's ink at 14 px, and read as empty boxes); the share below is a thin, light
// handwriting's, so a filled face passes at every size and an outlined one fails.
TEST(GeneratedImages, EveryTextIsDrawnFilledInItsFont) {
    constexpr double kMinInkShare = 0.25;
    FT_Library lib;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    FT_Face bold = nullptr;
    {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Bold"));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        FcChar8* file = nullptr;
        ASSERT_TRUE(match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch);
        ASSERT_EQ(FT_New_Face(lib, reinterpret_cast<const char*>(file), 0, &bold), 0);
        FcPatternDestroy(match);
        FcPatternDestroy(pat);
        FcFini();  // fontconfig's caches, which would otherwise outlive the test
    }

    struct Shown {
        const char* font;
        int size;
        std::vector<std::string> texts;
    };
    std::vector<Shown> shown = {
        {"BD_Cartoon_Shout_0.ttf", 50, {"Loading..."}},
        {"ERASBD_0.TTF", 30,
         {"0123456789:", CookingView::kOmeletHint, CookingView::kTeaHint,
          CookingView::kBreadHint}},
        {"debussy.ttf", 28, {"0123456789:"}},
        {"segoepr.ttf", 14, {}},  // the chat's messages
        {"segoepr.ttf", 18, {}},  // its reply cards
        {"segoepr.ttf", 25, {}},  // the story overlay (its story; title and instruction larger)
    };
    for (const char* m : level_3::kMessages) shown[3].texts.push_back(m);
    for (const auto& replies : level_3::kReplies)
        for (const char* r : replies)
            if (r) shown[4].texts.push_back(r);
    for (const LevelTexts& t : kLevelTexts)
        for (const char* s : {t.title, t.story, t.instruction}) shown[5].texts.push_back(s);

    for (const Shown& s : shown) {
        FT_Face face;
        ASSERT_EQ(FT_New_Face(lib, (assets() / s.font).string().c_str(), 0, &face), 0) << s.font;
        FT_ULong length = 0;
        // Real TrueType outlines: a glyf table, not CFF.
        EXPECT_EQ(FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &length), 0) << s.font;
        EXPECT_GT(length, 0u) << s.font;
        EXPECT_TRUE(fs::exists(assets() / (std::string(s.font) + ".copyright.txt"))) << s.font;
        std::map<char32_t, double> seen;
        for (const std::string& text : s.texts)
            for (char32_t ch : codePoints(text)) {
                if (ch == U' ' || seen.count(ch)) continue;
                double share = inkOf(face, ch, s.size) / inkOf(bold, ch, s.size);
                seen[ch] = share;
                EXPECT_NE(FT_Get_Char_Index(face, ch), 0u)
                    << s.font << " lacks U+" << std::hex << static_cast<unsigned>(ch);
                EXPECT_GE(share, kMinInkShare)
                    << s.font << " at " << s.size << " px draws U+" << std::hex
                    << static_cast<unsigned>(ch) << " with " << share << " of a bold glyph's ink";
            }
        FT_Done_Face(face);
    }
    FT_Done_Face(bold);
    FT_Done_FreeType(lib);
}

// A shape that runs into its picture's edge is cut flat there (a star's point, a frame's
// outline, a button's shadow): nothing but the pictures that fill or tile the screen may be
// more than half opaque on its border. JPEGs are such screen pictures by nature.
TEST(GeneratedImages, OnlyScreenPicturesReachTheirOwnBorder) {
    const std::set<std::string> screens = {
        // Backgrounds and the veil, edge to edge.
        "bg_main.png", "black_screen.png", "main_bg_level_1.png", "level_3_bg.png",
        "level_4_bg.png", "level_5_Background.png", "Background.png",
        // Layers laid over a background at the screen's size, which run off its edges: the
        // room's frame and front, the kitchen counter, the office wall, the check-in desk and
        // the waterside's near bank.
        "level_1_bg.png", "temp_Room_UP.png", "Front_Table.png", "level_3_bg_up.png",
        "level_5_Table.png", "Background_Up.png",
        // The packing level's bed, placed at x 115 and 260 wide: it runs on past the screen's
        // left edge, where its own edge is never seen.
        "level_4_bed.png"};
    std::vector<std::string> reaching;
    for (const std::string& name : manifest()) {
        if (!endsWith(name, ".png") || screens.count(name)) continue;
        SDL_Surface* raw = IMG_Load((assets() / name).string().c_str());
        ASSERT_NE(raw, nullptr) << name;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        auto alpha = [&](int x, int y) {
            return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3];
        };
        bool reaches = false;
        for (int x = 0; x < s->w && !reaches; ++x)
            reaches = alpha(x, 0) > 127 || alpha(x, s->h - 1) > 127;
        for (int y = 0; y < s->h && !reaches; ++y)
            reaches = alpha(0, y) > 127 || alpha(s->w - 1, y) > 127;
        if (reaches) reaching.push_back(name);
        SDL_FreeSurface(s);
    }
    std::string list;
    for (const std::string& name : reaching) list += " " + name;
    EXPECT_TRUE(reaching.empty()) << reaching.size() << " pictures reach their border:" << list;
}

TEST(GeneratedImages, ParticleListsParseAndNameTheirTextures) {
    for (const char* name :
         {"MV_ToolCompleteParticle.plist", "fallingstar.plist", "Complete_Particle.plist",
          "KitchenSmoke1.plist", "kissHearts.plist", "hint.plist"}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((assets() / name).string().c_str())) << name;
        pugi::xml_node dict = doc.child("plist").child("dict");
        ASSERT_TRUE(dict) << name;
        std::map<std::string, std::string> values;
        for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
            values[key.text().get()] = key.next_sibling().text().get();
        for (const char* required :
             {"maxParticles", "duration", "emitterType", "particleLifespan", "startParticleSize",
              "startColorRed", "blendFuncSource", "blendFuncDestination", "textureFileName"}) {
            EXPECT_EQ(values.count(required), 1u) << name << " lacks " << required;
        }
        EXPECT_GT(std::stoi(values["maxParticles"]), 0) << name;
        EXPECT_TRUE(load(values["textureFileName"]).ok)
            << name << ": " << values["textureFileName"];
    }
}

TEST(GeneratedImages, ASecondRunWritesTheSameBytes) {
    const char* bin = std::getenv("LV_BINARY_DIR");
    ASSERT_NE(bin, nullptr);
    fs::path tool = fs::path(bin) / "tools" / "images" / "lv_make_images";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    fs::path again = fs::temp_directory_path() / ("lv_images_again_" + std::to_string(::getpid()));
    fs::remove_all(again);
    // The tool keeps font caches to the end of the process; leaks there are not ours to judge.
    std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0 '" + tool.string() + "' '" + again.string() + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<std::string> differ;
    for (const std::string& name : manifest()) {
        if (slurp(assets() / name) != slurp(again / name)) differ.push_back(name);
    }
    fs::remove_all(again);
    EXPECT_TRUE(differ.empty()) << differ.size() << " files differ, first " << differ.front();
}

}  // namespace
