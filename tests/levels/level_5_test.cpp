// The passport check played with injected touches on virtual time: the desk as built, each
// sheet's opening at its times, places found by taps in either picture (and two at once where
// their areas overlap), the hint with its cool-down and input block, the changeover and the
// ending each once, the countdown running out in every stage, leaving during the kiss, and the
// routes into and out of the level.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "common/globals.h"
#include "common/level_routes.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/skeleton/skeleton_animation.h"
#include "levels/common_class.h"
#include "levels/level_5.h"
#include "levels/level_complate.h"
#include "levels/level_feild.h"
#include "screens/level_screen.h"
#include "tests/support/level_test.h"
#include "ui/hand_indication.h"

namespace {

using lv::test::LevelTest;

constexpr float kHint[2] = {100, 38};
constexpr const char* kSpot = "spot the diiference.mp3";
// Trace times are written to the millisecond.
constexpr double kTraceTolerance = 1e-3;

// A point of the girl's sheet inside the tap areas of both place 2 and place 3 (left picture).
constexpr float kOverlap23[2] = {357, 410};

// A stand-in for level 6: its class name tells that the route reached slot 6.
class test_level_6 : public lv::Layer {
  public:
    LV_CREATE_FUNC(test_level_6)
    const char* typeName() const override { return "test_level_6"; }
    static lv::Scene* createScene() {
        lv::Scene* scene = lv::Scene::create();
        scene->addChild(create());
        return scene;
    }
};

class Level5Test : public LevelTest {
  protected:
    // The level with its overlay closed; opened() is the frame its opening began (the first
    // frame that found the overlay's backdrop hidden).
    Level_5* play() {
        Level_5* level = LevelTest::play<Level_5>();
        frames(1);
        opened_ = now();
        return level;
    }
    // The frame a tap that has just returned was delivered in (its touch began a frame earlier).
    double tapped() const { return now() - kFrame; }
    // Waits until `seconds` after `from` (to the frame).
    void until(double from, double seconds) { wait(from + seconds - now()); }

    static const float* place(bool her, bool right, int n) {
        const auto& table = her ? (right ? Level_5::kGirlRight : Level_5::kGirlLeft)
                                : (right ? Level_5::kBoyRight : Level_5::kBoyLeft);
        return table[n - 1];
    }
    void tapPlace(bool her, bool right, int n) {
        const float* p = place(her, right, n);
        tap(p[0], p[1]);
    }
    static bool isFound(Level_5* level, bool her, int n) {
        return level->marker(her, false, n)->getOpacity() == 254;
    }
    static int foundCount(Level_5* level, bool her) {
        int count = 0;
        for (int n = 1; n <= 5; ++n) count += isFound(level, her, n);
        return count;
    }
    // The sparkles a sheet holds (the finds' particle systems).
    static std::vector<lv::ParticleSystem*> sparkles(lv::Node* sheet) {
        std::vector<lv::ParticleSystem*> out;
        for (lv::Node* child : sheet->getChildren()) {
            if (auto* p = dynamic_cast<lv::ParticleSystem*>(child)) out.push_back(p);
        }
        return out;
    }
    // His sheet from the start of the opening to five places and the changeover: returns the
    // time of the changeover (2 s after his fifth place).
    double playHisSheet() {
        until(opened_, 5.5);
        for (int n = 1; n <= 5; ++n) tapPlace(false, n % 2 == 0, n);
        const double fifth = tapped();
        until(fifth, 2.0);
        return now();
    }
    // To her pictures with the counter and the hint button up.
    double playToHerSheet() {
        const double changeover = playHisSheet();
        until(changeover, 5.0);
        return changeover;
    }
    // The id of the first effect played as `play`, e.g. "id=7".
    std::string effectId(const std::string& play) const {
        for (const std::string& line : traced("effect"))
            if (line.find(play) != std::string::npos) return line.substr(line.find("id="));
        return "";
    }

    double opened_ = 0;
};

// The places as the level's table gives them, by place 1..5: left and right picture of his
// sheet, then of hers.
constexpr float kPlaces[5][4][2] = {
    {{428, 423}, {700, 424}, {362, 467}, {632, 463}},
    {{339, 409}, {612, 411}, {353, 421}, {622, 417}},
    {{346, 347}, {616, 348}, {362, 399}, {630, 392}},
    {{339, 317}, {609, 318}, {390, 426}, {657, 421}},
    {{427, 316}, {699, 318}, {404, 397}, {673, 391}},
};

TEST_F(Level5Test, TheDeskIsLaidOutAsItsTableSaysWithTheSheetsClosed) {
    Level_5* level = start<Level_5>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(TotalTime, 150);
    EXPECT_EQ(level_5_hand, level->hand());
    EXPECT_EQ(level_5_comman, level->overlay());
    EXPECT_LT(lineOf("add", "Hand_Indication z=1000"), lineOf("add", "common_class z=1000"));

    // The layout table: asset, position, z, and whether it shows at first.
    struct Row {
        const char* what;
        const lv::Node* node;
        const char* asset;  // a sprite's picture; "" for the others
        lv::Vec2 at;
        int z;
        bool visible;
    };
    const lv::Node* background = spriteOf(level, "level_5_Background.png");
    const lv::Node* desk = spriteOf(level, "level_5_Table.png");
    const lv::Node* hisBackdrop = spriteOf(level->sheetLayer(false), "black_screen.png");
    const lv::Node* herBackdrop = spriteOf(level->sheetLayer(true), "black_screen.png");
    const char* hisPictures = "Passport_Verifications_boy.png";
    const char* herPictures = "Passport_Verifications_girl.png";
    const Row rows[] = {
        {"background", background, "level_5_Background.png", {512, 384}, 0, true},
        {"wife", level->wife(), "", {414, 135}, 0, true},
        {"husband", level->husband(), "", {363, 192}, 0, true},
        {"hearts", level->hearts(), "", {469, 22}, 0, false},
        {"desk", desk, "level_5_Table.png", {512, 384}, 0, true},
        {"computer photo", level->computerPhoto(), "boy_photo_pc.png", {176, 230}, 0, true},
        {"his sheet layer", level->sheetLayer(false), "", {0, 0}, 2, true},
        {"her sheet layer", level->sheetLayer(true), "", {0, 0}, 2, true},
        {"his backdrop", hisBackdrop, "black_screen.png", {512, 384}, 0, true},
        {"his passport", level->passport(false), "Boy_Passport.png", {512, 384}, 0, false},
        {"his pictures", level->pictures(false), hisPictures, {512, 384}, 0, false},
        {"her backdrop", herBackdrop, "black_screen.png", {512, 384}, 0, true},
        {"her passport", level->passport(true), "Girl_Passport.png", {512, 384}, 0, false},
        {"her pictures", level->pictures(true), herPictures, {512, 384}, 0, false},
        {"time icon", level->timeIcon(), "txttime.png", {928, 40}, 5, true},
        {"time label", level->timeLabel(), "", {928, 40}, 6, true},
        {"found counter", level->foundLabel(), "", {716, 205}, 6, false},
        {"hint button menu", level->hintButtonMenu(), "", {100, 38}, 6, false},
        {"hint cool-down", level->hintCooldown(), "", {100, 38}, 7, true},
        {"hand", level->hand(), "", {0, 0}, 1000, true},
        {"overlay", level->overlay(), "", {0, 0}, 1000, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(row.node, nullptr);
        if (auto* sprite = dynamic_cast<const lv::Sprite*>(row.node)) {
            EXPECT_EQ(sprite->getFileName(), row.asset);
        }
        EXPECT_EQ(row.node->getPosition(), row.at);
        EXPECT_EQ(row.node->getLocalZOrder(), row.z);
        EXPECT_EQ(row.node->isVisible(), row.visible);
    }
    EXPECT_EQ(level->wife()->getCurrentAnimationName(), "Ideal");
    EXPECT_EQ(level->husband()->getCurrentAnimationName(), "Ideal");
    EXPECT_EQ(level->hearts()->getCurrentAnimationName(), "Animation");
    EXPECT_EQ(level->timeLabel()->getString(), "00:00");
    EXPECT_EQ(level->foundLabel()->getString(), "0");
    const lv::Color4B counter = level->foundLabel()->getTextColor();
    EXPECT_EQ(std::vector<int>({counter.r, counter.g, counter.b}), std::vector<int>({195, 95, 29}));
    EXPECT_EQ(level->hintButtonItem()->getOpacity(), 255);  // no starting 200
    EXPECT_EQ(level->hintCooldown()->getType(), lv::ProgressTimer::Type::RADIAL);
    EXPECT_EQ(level->hintCooldown()->getPercentage(), 0);
    EXPECT_EQ(level->hintButton(), level->hintButtonItem());  // the framework's, by its policy

    // Both sheets closed at scale 0, their pages opening sideways from width 0; the places
    // where the table puts them, invisible markers tagged by place.
    for (bool her : {false, true}) {
        SCOPED_TRACE(her ? "her sheet" : "his sheet");
        EXPECT_EQ(level->sheetLayer(her)->getScaleX(), 0);
        EXPECT_EQ(level->sheetLayer(her)->getScaleY(), 0);
        for (lv::Sprite* page : {level->passport(her), level->pictures(her)}) {
            EXPECT_EQ(page->getScaleX(), 0);
            EXPECT_EQ(page->getScaleY(), 1);
        }
        for (int n = 1; n <= 5; ++n) {
            for (bool right : {false, true}) {
                lv::Sprite* m = level->marker(her, right, n);
                const float* at = kPlaces[n - 1][(her ? 2 : 0) + (right ? 1 : 0)];
                EXPECT_EQ(m->getParent(), level->sheetLayer(her));
                EXPECT_EQ(m->getPosition(), lv::Vec2(at[0], at[1])) << n << right;
                EXPECT_EQ(m->getLocalZOrder(), -700);
                EXPECT_EQ(m->getTag(), n);
                EXPECT_FALSE(m->isVisible());
                EXPECT_EQ(m->getOpacity(), 255);
            }
        }
    }

    // One log line a marker, his before hers, the place number twice.
    std::vector<std::string> expected;
    for (const char* who : {"boy", "girl"})
        for (int n = 1; n <= 5; ++n)
            for (const char* side : {"l", "r"})
                expected.push_back(std::string("dummy_") + side + "_" + who + "[" +
                                   std::to_string(n) + "] is " + std::to_string(n));
    std::vector<std::string> markerLogs;
    for (const std::string& line : logLines())
        if (line.rfind("dummy_", 0) == 0) markerLogs.push_back(line);
    EXPECT_EQ(markerLogs, expected);
}

// What the player sees of each sheet once its pictures are up: the desk over the couple, the
// sheet over the desk, the counter, the hint and the time over the sheet; every place on the
// screen, on its own half of the pictures, and under nothing that is drawn over the sheet.
TEST_F(Level5Test, EachOpenSheetShowsItsPlacesOnItsPicturesUnderNothingElse) {
    Level_5* level = play();
    const lv::Sprite* desk = spriteOf(level, "level_5_Table.png");
    ASSERT_NE(desk, nullptr);
    EXPECT_TRUE(drawnOver(desk, level->wife()));
    EXPECT_TRUE(drawnOver(desk, level->husband()));
    EXPECT_TRUE(drawnOver(level->hearts(), level->husband()));
    EXPECT_TRUE(drawnOver(level->computerPhoto(), desk));
    const lv::Node* above[] = {level->foundLabel(), level->hintButtonItem(), level->hintCooldown(),
                               level->timeIcon(), level->timeLabel()};
    for (bool her : {false, true}) {
        SCOPED_TRACE(her ? "her sheet" : "his sheet");
        if (her) {
            playToHerSheet();
        } else {
            until(opened_, 5.5);
        }
        lv::Sprite* pictures = level->pictures(her);
        ASSERT_TRUE(pictures->isVisible());
        ASSERT_EQ(level->sheetLayer(her)->getScaleX(), 1);
        EXPECT_TRUE(drawnOver(level->sheetLayer(her), level->computerPhoto()));
        EXPECT_TRUE(drawnOver(pictures, spriteOf(level->sheetLayer(her), "black_screen.png")));
        const lv::Rect sheet = screenBox(pictures);
        EXPECT_TRUE(isOnScreen(sheet));
        EXPECT_TRUE(level->hintButtonMenu()->isVisible());
        for (const lv::Node* node : above) {
            EXPECT_TRUE(node->isVisible());
            EXPECT_TRUE(drawnOver(node, pictures)) << node->typeName();
        }
        for (int n = 1; n <= 5; ++n) {
            for (bool right : {false, true}) {
                SCOPED_TRACE(testing::Message() << "place " << n << (right ? " right" : " left"));
                const lv::Rect box = screenBox(level->marker(her, right, n));
                EXPECT_TRUE(isOnScreen(box));
                EXPECT_TRUE(sheet.containsPoint({box.minX(), box.minY()}) &&
                            sheet.containsPoint({box.maxX(), box.maxY()}));
                EXPECT_EQ(box.midX() > sheet.midX(), right);
                for (const lv::Node* node : above) {
                    EXPECT_FALSE(screenBox(node).intersectsRect(box)) << node->typeName();
                }
            }
        }
    }
    // The hint button is on the screen and nothing else of the level's lies over it.
    const lv::Rect hint = screenBox(level->hintButtonItem());
    EXPECT_TRUE(isOnScreen(hint));
    for (const lv::Node* node : {static_cast<const lv::Node*>(level->foundLabel()),
                                 static_cast<const lv::Node*>(level->timeIcon()),
                                 static_cast<const lv::Node*>(level->timeLabel())}) {
        EXPECT_FALSE(screenBox(node).intersectsRect(hint)) << node->typeName();
    }
}

TEST_F(Level5Test, EachPlaceCentreLiesInItsOwnTapAreaOnlyAndSomeAreasOverlap) {
    Level_5* level = start<Level_5>();
    int overlapping = 0;
    for (bool her : {false, true}) {
        for (bool right : {false, true}) {
            for (int n = 1; n <= 5; ++n) {
                SCOPED_TRACE(testing::Message() << her << right << n);
                const lv::Rect box = level->marker(her, right, n)->getBoundingBox();
                EXPECT_NEAR(box.size.width, 96 * 0.3, 1e-3);
                for (int k = 1; k <= 5; ++k) {
                    const float* c = place(her, right, k);
                    EXPECT_EQ(box.containsPoint({c[0], c[1]}), k == n) << "centre of " << k;
                    if (k > n) {
                        overlapping +=
                            box.intersectsRect(level->marker(her, right, k)->getBoundingBox());
                    }
                }
            }
        }
    }
    EXPECT_GT(overlapping, 0);
}

TEST_F(Level5Test, HisSheetOpensAtItsTimesAndTakesNoTapBeforeItsPictures) {
    Level_5* level = start<Level_5>();
    wait(1.1);
    tapPlace(false, false, 1);  // under the story overlay
    EXPECT_FALSE(isFound(level, false, 1));
    closeOverlay(level);
    frames(1);
    opened_ = now();
    lv::Layer* sheet = level->sheetLayer(false);

    until(opened_, 1.0 - 1.0 / 60);
    EXPECT_EQ(sheet->getScaleX(), 0);
    until(opened_, 1.1);
    EXPECT_GT(sheet->getScaleX(), 0);
    EXPECT_LT(sheet->getScaleX(), 1);
    until(opened_, 1.2);
    EXPECT_EQ(sheet->getScaleX(), 1);

    until(opened_, 2.0 - 1.0 / 60);
    EXPECT_FALSE(level->passport(false)->isVisible());
    until(opened_, 2.0);
    EXPECT_TRUE(level->passport(false)->isVisible());
    until(opened_, 2.7);
    EXPECT_EQ(level->passport(false)->getScaleX(), 1);

    // His passport is up, the pictures are not: his places find nothing yet.
    const int taps = countTraced("effect", "tap button.mp3");
    for (int n = 1; n <= 5; ++n) tapPlace(false, n % 2, n);
    EXPECT_EQ(level->foundTotal(), 0);
    EXPECT_EQ(countTraced("effect", "tap button.mp3"), taps);

    until(opened_, 4.7 - 1.0 / 60);
    EXPECT_TRUE(level->passport(false)->isVisible());
    EXPECT_FALSE(level->pictures(false)->isVisible());
    EXPECT_FALSE(wasTraced("effect", kSpot));
    until(opened_, 4.7);
    EXPECT_FALSE(level->passport(false)->isVisible());
    EXPECT_TRUE(level->pictures(false)->isVisible());
    ASSERT_EQ(times("effect", kSpot).size(), 1u);
    EXPECT_NEAR(times("effect", kSpot)[0], opened_ + 4.7, kTraceTolerance);

    until(opened_, 5.4 - 1.0 / 60);
    EXPECT_FALSE(level->foundLabel()->isVisible());
    EXPECT_FALSE(level->hintButtonMenu()->isVisible());
    until(opened_, 5.4);
    EXPECT_EQ(level->pictures(false)->getScaleX(), 1);
    EXPECT_TRUE(level->foundLabel()->isVisible());
    EXPECT_TRUE(level->hintButtonMenu()->isVisible());
    EXPECT_EQ(level->foundTotal(), 0);
    EXPECT_EQ(TotalTime, 145);  // the countdown started with the opening
}

TEST_F(Level5Test, APlaceTappedInEitherPictureMarksBothAndCountsOnce) {
    Level_5* level = play();
    until(opened_, 5.5);
    lv::Layer* sheet = level->sheetLayer(false);

    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const bool right = n % 2 == 0;
        const int taps = countTraced("effect", "tap button.mp3");
        const int praised = praises();
        lv::random::Engine copy = lv::random::engine();
        const bool praise = copy() & 1u;

        tapPlace(false, right, n);
        EXPECT_EQ(level->foundTotal(), n);
        EXPECT_TRUE(isFound(level, false, n));
        EXPECT_EQ(level->marker(false, true, n)->getOpacity(), 255);  // the left one marks it
        EXPECT_EQ(level->foundLabel()->getString(), std::to_string(n));
        EXPECT_EQ(countTraced("log", "\"" + std::to_string(n) + " total found\""), 1);
        EXPECT_EQ(countTraced("effect", "tap button.mp3"), taps + 1);
        EXPECT_EQ(praises(), praised + (praise ? 1 : 0));
        // A sparkle on the place in both pictures.
        const auto lit = sparkles(sheet);
        ASSERT_EQ(lit.size(), size_t(2 * n));
        for (int k = 0; k < 2; ++k) {
            lv::ParticleSystem* p = lit[lit.size() - 2 + k];
            EXPECT_EQ(p->getFile(), "hint.plist");
            EXPECT_EQ(p->getLocalZOrder(), 6);
            EXPECT_FLOAT_EQ(p->getScaleX(), 0.2f);
            EXPECT_EQ(p->getPosition(), level->marker(false, k == 1, n)->getPosition());
        }

        // Its twin, the same place again, a point on no place, her places: nothing.
        tapPlace(false, !right, n);
        tapPlace(false, right, n);
        tap(520, 600);
        tap(512, 250);
        tapPlace(true, false, n);
        EXPECT_EQ(level->foundTotal(), n);
        EXPECT_EQ(countTraced("effect", "tap button.mp3"), taps + 1);
        EXPECT_EQ(sparkles(sheet).size(), size_t(2 * n));
        EXPECT_EQ(foundCount(level, true), 0);
    }
    EXPECT_EQ(wrongs(), 0);
    EXPECT_EQ(countTraced("log", "total found"), 5);
}

TEST_F(Level5Test, AClosedSheetTakesNoTapsAndIsTestedInItsOwnSpace) {
    Level_5* level = play();
    until(opened_, 5.5);
    lv::Layer* sheet = level->sheetLayer(false);

    // Closed under its pictures: nothing there.
    sheet->setScale(0);
    tapPlace(false, false, 1);
    EXPECT_EQ(level->foundTotal(), 0);

    // Half open around the screen's centre: the place is where it is drawn now, not where it
    // lies in the sheet's own space.
    sheet->setScale(0.5f);
    const float* p = place(false, false, 3);
    const lv::Vec2 drawn = sheet->getNodeToParentTransform().apply({p[0], p[1]});
    tap(p[0], p[1]);
    EXPECT_EQ(level->foundTotal(), 0);
    tap(drawn.x, drawn.y);
    EXPECT_EQ(level->foundTotal(), 1);
    EXPECT_TRUE(isFound(level, false, 3));
    sheet->setScale(1);
}

TEST_F(Level5Test, TheChangeoverRunsOnce2sAfterTheFifthPlaceHoweverFastTheyCome) {
    Level_5* level = play();
    until(opened_, 5.5);
    // Four places in quick taps, the fifth 1.5 s later.
    for (int n = 1; n <= 4; ++n) tapPlace(false, false, n);
    const double first = tapped();
    wait(1.5);
    tapPlace(false, true, 5);
    const double fifth = tapped();
    until(first, 2.1);
    EXPECT_EQ(level->sheetLayer(false)->getScaleX(), 1);
    EXPECT_EQ(level->computerPhoto()->getFileName(), "boy_photo_pc.png");

    until(fifth, 2.0 - 1.0 / 60);
    EXPECT_EQ(level->foundTotal(), 5);
    EXPECT_TRUE(level->hintButtonMenu()->isVisible());
    until(fifth, 2.0);
    const double c = fifth + 2.0;
    EXPECT_EQ(level->computerPhoto()->getFileName(), "girl_photo_pc.png");
    EXPECT_FALSE(level->hintButtonMenu()->isVisible());
    EXPECT_FALSE(level->foundLabel()->isVisible());
    EXPECT_FALSE(level->hintCooldown()->isVisible());
    EXPECT_EQ(level->foundLabel()->getString(), "0");
    EXPECT_EQ(level->foundTotal(), 0);
    EXPECT_EQ(level->hintCooldown()->getPercentage(), 100);

    struct Check {
        double at;
        const char* what;
        bool (*holds)(Level_5*);
    };
    const Check checks[] = {
        {0.5 - 1.0 / 60, "his sheet still open",
         [](Level_5* l) { return l->sheetLayer(false)->getScaleX() == 1; }},
        {0.5, "his sheet closed",
         [](Level_5* l) { return l->sheetLayer(false)->getScaleX() == 0; }},
        {0.6, "her sheet not yet opening",
         [](Level_5* l) { return l->sheetLayer(true)->getScaleX() == 0; }},
        {0.7, "her sheet opening",
         [](Level_5* l) {
             float s = l->sheetLayer(true)->getScaleX();
             return s > 0 && s < 1;
         }},
        {0.8, "her sheet open", [](Level_5* l) { return l->sheetLayer(true)->getScaleX() == 1; }},
        {1.5 - 1.0 / 60, "her passport not yet",
         [](Level_5* l) { return !l->passport(true)->isVisible(); }},
        {1.5, "her passport", [](Level_5* l) { return l->passport(true)->isVisible(); }},
        {4.2 - 1.0 / 60, "her passport still, no pictures",
         [](Level_5* l) {
             return l->passport(true)->isVisible() && !l->pictures(true)->isVisible();
         }},
        {4.2, "her pictures",
         [](Level_5* l) {
             return !l->passport(true)->isVisible() && l->pictures(true)->isVisible();
         }},
        {4.9 - 1.0 / 60, "no counter or hint yet",
         [](Level_5* l) {
             return !l->foundLabel()->isVisible() && !l->hintButtonMenu()->isVisible() &&
                    !l->hintCooldown()->isVisible();
         }},
        {4.9, "counter, hint and its cool-down full",
         [](Level_5* l) {
             return l->foundLabel()->isVisible() && l->hintButtonMenu()->isVisible() &&
                    l->hintCooldown()->isVisible() && l->hintCooldown()->getPercentage() == 100 &&
                    l->foundLabel()->getString() == "0";
         }},
    };
    for (const Check& check : checks) {
        until(c, check.at);
        EXPECT_TRUE(check.holds(level)) << check.what << " at " << check.at;
    }
    ASSERT_EQ(times("effect", kSpot).size(), 2u);
    EXPECT_NEAR(times("effect", kSpot)[1], c + 4.2, kTraceTolerance);

    // Her places count from 0, and nothing runs the changeover again.
    tapPlace(true, false, 1);
    tapPlace(true, true, 4);
    wait(5);
    EXPECT_EQ(level->foundTotal(), 2);
    EXPECT_EQ(level->foundLabel()->getString(), "2");
    EXPECT_EQ(times("effect", kSpot).size(), 2u);
    EXPECT_EQ(level->sheetLayer(true)->getScaleX(), 1);
}

TEST_F(Level5Test, TheHintFindsTheFirstUnfoundPlaceCoolsDownAndBlocksInput) {
    Level_5* level = play();
    until(opened_, 5.5);
    tapPlace(false, false, 1);
    tapPlace(false, true, 2);
    const int taps = countTraced("effect", "tap button.mp3");

    tapAt(kHint);
    ASSERT_FALSE(times("input", "off").empty());
    const double pressed = times("input", "off").back();
    EXPECT_EQ(countTraced("effect", "tap button.mp3"), taps + 1);
    EXPECT_TRUE(isFound(level, false, 3));
    EXPECT_EQ(level->foundTotal(), 3);
    EXPECT_EQ(level->foundLabel()->getString(), "3");
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(level->hintButtonItem()->getOpacity(), 50);
    EXPECT_GT(level->hintCooldown()->getPercentage(), 99);

    until(pressed, 2.5);
    EXPECT_NEAR(level->hintCooldown()->getPercentage(), 50, 0.5);
    // Presses and taps while input is off do nothing.
    tapAt(kHint);
    tapPlace(false, false, 4);
    EXPECT_EQ(countTraced("effect", "tap button.mp3"), taps + 1);
    EXPECT_EQ(level->foundTotal(), 3);

    until(pressed, 5.0 - 1.0 / 60);
    EXPECT_EQ(level->hintButtonItem()->getOpacity(), 50);
    EXPECT_GT(level->hintCooldown()->getPercentage(), 0);
    until(pressed, 5.0);
    EXPECT_EQ(level->hintButtonItem()->getOpacity(), 255);
    EXPECT_EQ(level->hintCooldown()->getPercentage(), 0);
    until(pressed, 6.0 - 1.0 / 60);
    EXPECT_FALSE(inputOn());
    until(pressed, 6.0);
    EXPECT_TRUE(inputOn());
    ASSERT_FALSE(times("input", "on").empty());
    EXPECT_NEAR(times("input", "on").back() - pressed, 6.0, 1e-6);

    // The button cooling down ignores a press even with input on.
    level->hintButtonItem()->setOpacity(50);
    tapAt(kHint);
    EXPECT_EQ(countTraced("effect", "tap button.mp3"), taps + 1);
    EXPECT_TRUE(inputOn());
    level->hintButtonItem()->setOpacity(255);

    // Used twice more, the hint finds the fifth place; the changeover follows 2 s after it.
    tapAt(kHint);
    EXPECT_TRUE(isFound(level, false, 4));
    untilInputOn();
    tapAt(kHint);
    const double fifth = times("input", "off").back();
    EXPECT_EQ(level->foundTotal(), 5);
    EXPECT_EQ(countTraced("effect", "tap button.mp3"), taps + 3);
    until(fifth, 2.0 - 1.0 / 60);
    EXPECT_EQ(level->computerPhoto()->getFileName(), "boy_photo_pc.png");
    until(fifth, 2.0);
    EXPECT_EQ(level->computerPhoto()->getFileName(), "girl_photo_pc.png");
    EXPECT_EQ(level->foundTotal(), 0);
    until(fifth, 2.5);
    EXPECT_EQ(level->sheetLayer(false)->getScaleX(), 0);
    EXPECT_EQ(wrongs(), 0);
}

TEST_F(Level5Test, AHintWhileASheetOpensIsSpentAndHerHintStartsFromFull) {
    Level_5* level = play();
    const double c = playHisSheet();

    // Neither sheet stands open: the cool-down runs, input goes off, nothing is found.
    until(c, 0.7);
    ASSERT_GT(level->sheetLayer(true)->getScaleX(), 0);
    ASSERT_LT(level->sheetLayer(true)->getScaleX(), 1);
    level->hintAction(nullptr);
    EXPECT_EQ(level->hintButtonItem()->getOpacity(), 50);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(level->foundTotal(), 0);
    EXPECT_EQ(foundCount(level, true), 0);
    untilInputOn();
    EXPECT_EQ(foundCount(level, true), 0);

    // In her sheet the cool-down shows full until her first hint runs it down.
    until(c, 7.0);
    ASSERT_TRUE(level->hintButtonMenu()->isVisible());
    EXPECT_TRUE(level->hintCooldown()->isVisible());
    EXPECT_EQ(level->hintButtonItem()->getOpacity(), 255);
    tapPlace(true, false, 1);
    tapAt(kHint);
    EXPECT_TRUE(isFound(level, true, 2));
    EXPECT_EQ(level->foundTotal(), 2);
    wait(2.5);
    EXPECT_NEAR(level->hintCooldown()->getPercentage(), 50, 2);
    EXPECT_EQ(foundCount(level, false), 5);
}

TEST_F(Level5Test, HerFifthPlaceBringsTheEndingOnceAndTheCompleteLayer) {
    Level_5* level = play();
    playToHerSheet();
    // Places 1, 4, 5 one by one, then 2 and 3 with one tap where they overlap.
    tapPlace(true, false, 1);
    tapPlace(true, true, 4);
    tapPlace(true, false, 5);
    const int taps = countTraced("effect", "tap button.mp3");
    tap(kOverlap23[0], kOverlap23[1]);
    const double g = tapped();
    EXPECT_EQ(level->foundTotal(), 5);
    EXPECT_TRUE(isFound(level, true, 2));
    EXPECT_TRUE(isFound(level, true, 3));
    EXPECT_EQ(countTraced("effect", "tap button.mp3"), taps + 2);
    EXPECT_EQ(countTraced("log", "\"5 total found\""), 2);  // his fifth and hers
    EXPECT_EQ(sparkles(level->sheetLayer(true)).size(), 10u);

    until(g, 2.0 - 1.0 / 60);
    EXPECT_EQ(level->wife()->getCurrentAnimationName(), "Ideal");
    until(g, 2.0);
    const double e = g + 2.0;
    for (lv::SkeletonAnimation* who : {level->wife(), level->husband()}) {
        EXPECT_EQ(who->getCurrentAnimationName(), "Side_Ideal");
    }
    EXPECT_TRUE(level->hearts()->isVisible());
    EXPECT_FALSE(level->hintButtonMenu()->isVisible());
    EXPECT_FALSE(level->foundLabel()->isVisible());
    EXPECT_FALSE(level->hintCooldown()->isVisible());
    const int left = TotalTime;

    until(e, 0.5);
    EXPECT_EQ(level->sheetLayer(true)->getScaleX(), 0);
    const auto kiss = times("effect", "play \"Kiss.mp3\" loop");
    ASSERT_EQ(kiss.size(), 1u);
    EXPECT_NEAR(kiss[0], e + 0.5, kTraceTolerance);
    until(e, 2.3 - 1.0 / 60);
    EXPECT_TRUE(level->hearts()->isVisible());
    until(e, 2.3);
    EXPECT_FALSE(level->hearts()->isVisible());
    until(e, 3.5);
    const std::string id = effectId("play \"Kiss.mp3\" loop");
    ASSERT_EQ(times("effect", "stop " + id).size(), 1u);
    EXPECT_NEAR(times("effect", "stop " + id)[0], e + 3.5, kTraceTolerance);

    until(e, 4.0);
    ASSERT_NE(level->hand()->particle(), nullptr);
    EXPECT_EQ(level->hand()->particle()->getFile(), "fallingstar.plist");
    EXPECT_NEAR(times("effect", "tool_particle.mp3").back(), e + 4.0, kTraceTolerance);

    until(e, 6.0 - 1.0 / 60);
    EXPECT_EQ(level->completeLayer(), nullptr);
    until(e, 6.0);
    ASSERT_NE(level->completeLayer(), nullptr);
    EXPECT_EQ(level->completeLayer()->getLocalZOrder(), 1200);
    ASSERT_EQ(times("add", "Level_Complate z=1200").size(), 1u);
    EXPECT_NEAR(times("add", "Level_Complate z=1200")[0], e + 6.0, kTraceTolerance);

    // The label stays where the countdown stopped; the strip fills from the time left.
    const std::string label = level->timeLabel()->getString();
    wait(4);
    EXPECT_EQ(TotalTime, left);
    EXPECT_EQ(level->timeLabel()->getString(), label);
    EXPECT_FLOAT_EQ(level->completeLayer()->starFill()->getPercentage(),
                    Level_Complate::starTarget(5, left));
    // The couple turn back to the front after one side loop.
    EXPECT_EQ(level->wife()->getCurrentAnimationName(), "Ideal");
    EXPECT_EQ(level->failedLayer(), nullptr);
    EXPECT_EQ(countTraced("add", "Level_Complate"), 1);
}

// Where the countdown runs out: in his sheet, in the 2 s after his fifth place, in hers, or in
// the 2 s after her fifth place.
enum TimeOutStage { kHis, kAfterHisFifth, kHers, kAfterHerFifth };

class Level5TimeOutTest : public Level5Test, public testing::WithParamInterface<TimeOutStage> {};

TEST_P(Level5TimeOutTest, TheFailedLayerComesAndUnderItTheLevelTakesNoTap) {
    const TimeOutStage stage = GetParam();
    which_level = 5;
    Level_5* level = play();
    if (stage == kHis || stage == kAfterHisFifth) {
        until(opened_, 5.5);
        tapPlace(false, false, 1);
        if (stage == kAfterHisFifth) {
            for (int n = 2; n <= 4; ++n) tapPlace(false, false, n);
            until(opened_, 150 - 1.0);
            tapPlace(false, false, 5);
        }
    } else {
        playToHerSheet();
        tapPlace(true, false, 1);
        if (stage == kAfterHerFifth) {
            tapPlace(true, false, 4);
            tapPlace(true, false, 5);
            // Her fifth place one second before the end.
            until(opened_, 150 - 1.0);
            tap(kOverlap23[0], kOverlap23[1]);
        }
    }
    until(opened_, 150);
    ASSERT_NE(level->failedLayer(), nullptr);
    EXPECT_EQ(level->failedLayer()->getLocalZOrder(), 1100);
    EXPECT_EQ(countTraced("add", "Level_Feild z=1100"), 1);
    EXPECT_EQ(level->timeLabel()->getString(), "00 : 00");

    if (stage == kAfterHisFifth) {
        // The lost level does not go on to her sheet.
        until(opened_, 150 + 8.0);
        EXPECT_EQ(level->foundTotal(), 5);
        EXPECT_EQ(level->computerPhoto()->getFileName(), "boy_photo_pc.png");
        EXPECT_EQ(level->sheetLayer(true)->getScaleX(), 0);
        EXPECT_EQ(countTraced("effect", kSpot), 1);
        return;
    }
    if (stage == kAfterHerFifth) {
        // The ending still comes, and the complete layer over the failed one.
        until(opened_, 150 - 1.0 + 2.0 + 6.0 + 0.1);
        ASSERT_NE(level->completeLayer(), nullptr);
        EXPECT_GT(lineOf("add", "Level_Complate z=1200"), lineOf("add", "Level_Feild"));
        return;
    }
    // Under the failed layer no place counts and the hint does nothing.
    wait(1.1);
    const int taps = countTraced("effect", "tap button.mp3");
    const int found = level->foundTotal();
    tapPlace(stage == kHers, false, 2);
    tapAt(kHint);
    EXPECT_EQ(level->foundTotal(), found);
    EXPECT_EQ(countTraced("effect", "tap button.mp3"), taps);
    EXPECT_TRUE(inputOn());

    if (stage == kHis) {
        // Replay: a fresh level 5.
        tap(603, 305);
        wait(2.0);
        EXPECT_TRUE(wasTraced("scene", "Level_5 fade 1"));
        Level_5* fresh = find<Level_5>();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->foundTotal(), 0);
        EXPECT_FALSE(isFound(fresh, false, 1));
        EXPECT_EQ(fresh->sheetLayer(false)->getScaleX(), 0);
        EXPECT_EQ(TotalTime, 150);
        EXPECT_TRUE(fresh->overlayOpen());
        EXPECT_EQ(level_5_hand, fresh->hand());
        EXPECT_EQ(level_5_comman, fresh->overlay());
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, Level5TimeOutTest,
                         testing::Values(kHis, kAfterHisFifth, kHers, kAfterHerFifth));

TEST_F(Level5Test, UnderTheExitPopupNoPlaceCountsAndLeavingStopsTheKiss) {
    Level_5* level = play();
    playToHerSheet();
    // The gear, then level list: the exit popup.
    tap(61, 704);
    wait(2);
    tap(61, 608);
    wait(1);
    ASSERT_TRUE(isExitPopupVisible);
    tapPlace(true, false, 1);
    tapAt(kHint);
    EXPECT_EQ(level->foundTotal(), 0);
    EXPECT_TRUE(inputOn());
    tap(812, 384);  // no
    wait(1);
    ASSERT_FALSE(isExitPopupVisible);
    tap(61, 704);  // the gear folds the buttons away
    wait(2);

    for (int n : {1, 4, 5}) tapPlace(true, false, n);
    tap(kOverlap23[0], kOverlap23[1]);
    ASSERT_EQ(level->foundTotal(), 5);
    wait(2.0 + 1.0);  // the kiss started 0.5 s ago
    ASSERT_EQ(countTraced("effect", "play \"Kiss.mp3\" loop"), 1);
    EXPECT_EQ(countTraced("effect", "stop id="), 0);

    tap(61, 704);
    wait(2);
    tap(61, 608);
    wait(1);
    tap(812, 544);  // yes
    frames(2);
    EXPECT_TRUE(wasTraced("scene", "Level_Screen"));
    EXPECT_EQ(countTraced("effect", "stop id="), 1);
    wait(5);
    EXPECT_EQ(find<Level_5>(), nullptr);
    EXPECT_EQ(countTraced("effect", "Kiss.mp3"), 1);
    EXPECT_EQ(countTraced("add", "Level_Complate"), 0);
}

TEST_F(Level5Test, LevelSelectAndTheNextButtonsRouteThroughLevel5) {
    // Level select, centred on level 5.
    which_level = 5;
    run(Level_Screen::createScene());
    wait(1.1);
    tap(512, 384);
    wait(2.5);
    EXPECT_TRUE(wasTraced("scene", "Level_5 fade 1"));
    ASSERT_NE(find<Level_5>(), nullptr);

    // Level 4's Next.
    which_level = 4;
    run(lv::Scene::create());
    scene()->addChild(Level_Complate::create(), 1200);
    wait(1.1);
    tap(628, 278);
    wait(2.5);
    EXPECT_EQ(which_level, 5);
    EXPECT_EQ(countTraced("scene", "Level_5 fade 1"), 2);
    ASSERT_NE(find<Level_5>(), nullptr);

    // Level 5's Next leads to level 6.
    setLevelSceneFactory(6, &test_level_6::createScene);
    Level_5* level = find<Level_5>();
    level->call_level_complete();
    wait(1.1);
    tap(628, 278);
    wait(2.5);
    EXPECT_EQ(which_level, 6);
    EXPECT_TRUE(wasTraced("log", "\"Next action is 6\""));
    EXPECT_TRUE(wasTraced("scene", "test_level_6 fade 1"));
    EXPECT_NE(find<test_level_6>(), nullptr);

    // And the complete layer's replay starts level 5 again.
    which_level = 5;
    run(Level_5::createScene());
    find<Level_5>()->call_level_complete();
    wait(1.1);
    tap(515, 278);
    wait(2.5);
    EXPECT_EQ(countTraced("scene", "Level_5 fade 1"), 3);
    EXPECT_NE(find<Level_5>(), nullptr);
}

}  // namespace
