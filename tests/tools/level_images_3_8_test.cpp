// The generated pictures of the chat, packing, passport, love-meter and dress-up levels against
// the layouts that use them: wardrobe items carry red wherever they are opaque and have
// transparent outlines, each sliding door hides its whole half, the phone holds the bubble and
// the reply cards, the likeness tap areas have a finger's size, and the outfit lists fit their
// panels and scroll. Reads the asset folder named by LV_ASSETS, through SDL_image as the game does.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string assetPath(const std::string& name) {
    const char* a = std::getenv("LV_ASSETS");
    return (std::filesystem::path(a ? a : "") / name).string();
}

// A picture as straight RGBA, freed on scope exit.
struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const std::string& name) {
        if (SDL_Surface* raw = IMG_Load(assetPath(name).c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() { SDL_FreeSurface(s); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    int w() const { return s->w; }
    int h() const { return s->h; }
    const Uint8* px(int x, int y) const {
        return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    }
};

// A sprite's box in design space, centred on its position.
struct Box {
    double x0, y0, x1, y1;
    bool contains(const Box& o) const {
        return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1;
    }
    bool overlaps(const Box& o) const { return o.x0 < x1 && x0 < o.x1 && o.y0 < y1 && y0 < o.y1; }
};
Box boxOf(const std::string& name, double cx, double cy, double scale = 1) {
    Picture p(name);
    EXPECT_NE(p.s, nullptr) << name;
    if (!p.s) return {0, 0, 0, 0};
    const double hw = p.w() * scale / 2, hh = p.h() * scale / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

struct Item {
    std::string name;
    double x, y;
};

// The wardrobe as the packing level lays it out: items 1-26 in the left half, 27-56 in the right.
std::vector<Item> wardrobe() {
    const double pos[56][2] = {
        {213, 678}, {212, 599}, {214, 522}, {209, 457}, {209, 381}, {173, 312}, {226, 314},
        {320, 685}, {321, 605}, {321, 522}, {325, 452}, {323, 385}, {315, 320}, {420, 661},
        {455, 660}, {480, 662}, {509, 661}, {535, 666}, {428, 481}, {453, 479}, {478, 480},
        {505, 481}, {536, 483}, {422, 325}, {484, 324}, {541, 320}, {636, 659}, {658, 659},
        {682, 659}, {709, 659}, {730, 659}, {621, 512}, {652, 515}, {676, 521}, {702, 515},
        {730, 522}, {639, 408}, {710, 407}, {616, 384}, {681, 384}, {745, 383}, {609, 320},
        {647, 319}, {686, 320}, {725, 320}, {760, 320}, {834, 664}, {836, 581}, {834, 507},
        {839, 421}, {834, 336}, {946, 668}, {949, 587}, {947, 509}, {945, 426}, {950, 333}};
    const struct {
        const char* stem;
        int count;
    } kinds[] = {{"level_cap_", 5}, {"level_earring_", 3}, {"boy_shooes_", 5}, {"shuits_", 5},
                 {"boy_pents_", 5}, {"cloth_stack_", 3},   {"t_shirt_", 5},    {"short_", 5},
                 {"gogles_", 5},    {"purs_", 5},          {"neclesh_", 5},    {"girl_shooes_", 5}};
    std::vector<Item> items;
    for (const auto& k : kinds)
        for (int n = 1; n <= k.count; ++n) {
            const size_t i = items.size();
            items.push_back({k.stem + std::to_string(n) + ".png", pos[i][0], pos[i][1]});
        }
    return items;
}

TEST(LevelImages, WardrobeItemsCarryRedWhereOpaqueAndHaveTransparentOutlines) {
    const auto items = wardrobe();
    ASSERT_EQ(items.size(), 56u);
    for (const Item& it : items) {
        Picture p(it.name);
        ASSERT_NE(p.s, nullptr) << it.name << ": " << IMG_GetError();
        int opaque = 0, clear = 0, redless = 0;
        for (int y = 0; y < p.h(); ++y)
            for (int x = 0; x < p.w(); ++x) {
                const Uint8* c = p.px(x, y);
                if (c[3] == 0) {
                    ++clear;
                    continue;
                }
                ++opaque;
                if (c[0] == 0) ++redless;
            }
        EXPECT_EQ(redless, 0) << it.name << ": opaque pixels the red-channel hit test would miss";
        EXPECT_GT(opaque, p.w() * p.h() / 5) << it.name;
        // Irregular outlines: a good part of the box is see-through, so a neighbour shows there.
        EXPECT_GT(clear, p.w() * p.h() / 10) << it.name;
    }
}

TEST(LevelImages, EachSlidingDoorHidesItsWholeHalfOfTheWardrobe) {
    const Box right = boxOf("slader_glass_door.png", 800, 515);
    const Box left = boxOf("slader_glass_door.png", 363, 515);
    const auto items = wardrobe();
    for (size_t i = 0; i < items.size(); ++i) {
        const Box b = boxOf(items[i].name, items[i].x, items[i].y);
        EXPECT_TRUE((i < 26 ? left : right).contains(b)) << items[i].name;
    }
    // The overlapping rows do overlap, so the pixel test has to pick between neighbours.
    EXPECT_TRUE(boxOf("shuits_1.png", 420, 661).overlaps(boxOf("shuits_2.png", 455, 660)));
    EXPECT_TRUE(boxOf("purs_1.png", 609, 320).overlaps(boxOf("purs_2.png", 647, 319)));
}

TEST(LevelImages, ThePhoneHoldsTheBubbleAndTheFourReplyCards) {
    const Box phone = boxOf("level_3_Mobile.png", 519, 543);
    EXPECT_TRUE(phone.contains(boxOf("mobile_White_popup.png", 507, 644)));
    // The 200 x 55 message box sits on the bubble.
    EXPECT_TRUE(boxOf("mobile_White_popup.png", 507, 644).contains({411, 617.5, 611, 672.5}));
    const double ys[4] = {578, 518, 458, 398};
    for (int i = 0; i < 4; ++i) {
        for (const char* card :
             {"Answer_Green_Popup.png", "Level_3_Right_Ans.png", "level_3_Wrong_Ans.png"}) {
            const Box b = boxOf(card, 530, ys[i]);
            EXPECT_TRUE(phone.contains(b)) << card << " at " << ys[i];
            EXPECT_GE(b.x1 - b.x0, 200) << card << ": narrower than its 200 px reply text";
            if (i > 0) {
                EXPECT_FALSE(b.overlaps(boxOf(card, 530, ys[i - 1]))) << card;
            }
        }
    }
}

TEST(LevelImages, LikenessTapAreasAreFingerSizedAndApartInTheHusbandsSheet) {
    const Box area = boxOf("Article_dummy.png", 0, 0, 0.3);
    EXPECT_GE(area.x1 - area.x0, 20);
    EXPECT_LE(area.x1 - area.x0, 40);
    const double spots[10][2] = {{428, 423}, {339, 409}, {346, 347}, {339, 317}, {427, 316},
                                 {700, 424}, {612, 411}, {616, 348}, {609, 318}, {699, 318}};
    for (int i = 0; i < 10; ++i)
        for (int j = i + 1; j < 10; ++j)
            EXPECT_FALSE(boxOf("Article_dummy.png", spots[i][0], spots[i][1], 0.3)
                             .overlaps(boxOf("Article_dummy.png", spots[j][0], spots[j][1], 0.3)))
                << i + 1 << " and " << j + 1;
    // Every place lies on the sheet, which covers the centre of the screen.
    const Box sheet = boxOf("Passport_Verifications_boy.png", 512, 384);
    for (const auto& s : spots) EXPECT_TRUE(sheet.contains({s[0], s[1], s[0], s[1]}));
}

TEST(LevelImages, OutfitListsFitTheirPanelsAndScroll) {
    Picture panel("level_7_Panal.png");
    ASSERT_NE(panel.s, nullptr);
    const Box leftPanel = boxOf("level_7_Panal.png", 87, 341),
              rightPanel = boxOf("level_7_Panal.png", 937, 341);
    // Each list on its side of its level, with the x of its left edge.
    const struct {
        const char* stem;
        double listX;
        const Box& panel;
    } lists[] = {{"B_", 30, leftPanel},
                 {"D_", 873, rightPanel},
                 {"Boy_pant_", 25, leftPanel},
                 {"Boy_tshirt_", 865, rightPanel}};
    for (const auto& list : lists) {
        const char* stem = list.stem;
        Picture first(std::string(stem) + "1.png");
        ASSERT_NE(first.s, nullptr) << stem;
        for (int n = 2; n <= 10; ++n) {
            Picture p(stem + std::to_string(n) + ".png");
            ASSERT_NE(p.s, nullptr) << stem << n;
            EXPECT_EQ(p.w(), first.w()) << stem << n;
            EXPECT_EQ(p.h(), first.h()) << stem << n;
        }
        // Ten pictures are taller than the 600 px list, so it scrolls.
        EXPECT_GT(10 * first.h(), 600) << stem;
        // The lists centre their pictures at half a panel's width from their left edges; what
        // a picture shows lies on its panel.
        int shownFrom = first.w(), shownTo = -1;
        for (int y = 0; y < first.h(); ++y)
            for (int x = 0; x < first.w(); ++x)
                if (first.px(x, y)[3] > 0) {
                    shownFrom = std::min(shownFrom, x);
                    shownTo = std::max(shownTo, x + 1);
                }
        const double left = list.listX + panel.w() / 2.0 - first.w() / 2.0;
        EXPECT_TRUE(list.panel.contains({left + shownFrom, 341, left + shownTo, 341})) << stem;
    }
    const Box done = boxOf("btn_Done.png", 964, 713);
    EXPECT_TRUE(Box({0, 0, 1024, 768}).contains(done));
    EXPECT_FALSE(done.overlaps(rightPanel));
    // The love meter's fill lies inside its frame.
    EXPECT_TRUE(boxOf("level_6_Progress_Bar.png", 541, 32)
                    .contains(boxOf("level_6_Progress_Bar_up.png", 540, 32)));
}

TEST(LevelImages, BackgroundsFillTheScreen) {
    for (const char* name :
         {"level_3_bg.png", "level_3_bg_up.png", "level_4_bg.png", "level_5_Background.png",
          "level_5_Table.png", "level_6_bg.jpg", "Background_Up.png", "level_7_bg.jpg"}) {
        Picture p(name);
        ASSERT_NE(p.s, nullptr) << name;
        EXPECT_EQ(p.w(), 1024) << name;
        EXPECT_EQ(p.h(), 768) << name;
    }
    // The bank in front of the love-meter scene leaves the water and the sky open.
    Picture bank("Background_Up.png");
    EXPECT_EQ(bank.px(512, 768 - 500)[3], 0);
    EXPECT_EQ(bank.px(512, 768 - 200)[3], 255);
}

}  // namespace
