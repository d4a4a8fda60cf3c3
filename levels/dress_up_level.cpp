// The dress-up scenes' layout and motions (clouds, birds, ducks, trees, water, sun), the two
// outfit lists in their scroll views, the outfit choice with its burst, praise throttle and
// reaction, and Done with the panels and lists sliding away under the complete layer. Worn
// outfits are read from the skeleton's slot alphas; the praise throttle from its opacity.
#include "levels/dress_up_level.h"

#include <cstdio>

#include "common/design.h"
#include "common/layout.h"
#include "common/markers.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/scroll_view.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/skeleton/skeleton_animation.h"
#include "ui/hand_indication.h"

using namespace lv;

namespace {

// The list frames: their size and where Done sends them and the panels.
constexpr float kListW = 200, kListH = 600;
constexpr float kPanelY = 341;
// Index 0 is the left side and 1 the right, here and in the arrays and loops over side below.
constexpr float kPanelsAt[2] = {87, 937};
constexpr float kPanelsOut[2] = {-187, 1137};
constexpr float kListsOut[2] = {-230, 1073};

// The pattern is a printf format that must take exactly one int. A result longer than 63
// characters is cut off.
std::string numbered(const char* pattern, int n) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

}  // namespace

DressUpLevel::DressUpLevel(const DressUp& dressUp) : LevelBase(dressUp.level), dressUp_(dressUp) {}

// The scenery comes first because layOutList centres the pictures on the width of panels_[0].
bool DressUpLevel::buildLevel() {
    addScenery();
    addLists();
    done_ = addDesignSprite(this, "btn_Done.png", 964, 713, 3);
    after(1.5f, [this] { audio().playEffect(dressUp_.sound); });
    return true;
}

void DressUpLevel::addScenery() {
    WatersideLook look;
    look.background = "level_7_bg.jpg";
    look.waterTimeScale = 0.3f;
    addWaterside(this, look);
    chair_ = addDesignSprite(this, "level_7_Chair.png", 502, 370, 2);

    dresser_ = addDesignSkeleton(this, dressUp_.skeleton, 330, 29, 3, "Animation_1");
    undress(0);
    undress(1);

    for (int side = 0; side < 2; ++side) {
        panels_[side] = addDesignSprite(this, "level_7_Panal.png", kPanelsAt[side], kPanelY, 3);
    }
}

void DressUpLevel::addLists() {
    const float mean = meanDesignScale();
    const DressUp::List* rows[2] = {&dressUp_.left, &dressUp_.right};
    const int firstTags[2] = {kLeftFirstTag, kRightFirstTag};
    for (int side = 0; side < 2; ++side) {
        ScrollView* list = ScrollView::create();
        list->setDirection(ScrollView::Direction::VERTICAL);
        list->setBounceEnabled(true);
        list->setTouchEnabled(true);
        list->setScrollBarOpacity(0);
        list->setContentSize({kListW, kListH});
        list->setPosition(designPoint(rows[side]->at.x, rows[side]->at.y));
        list->setScale(mean);
        addChild(list, 4);
        lists_[side] = list;

        for (int n = 1; n <= kPictures; ++n) {
            Button* picture = Button::create(numbered(rows[side]->pictures, n));
            picture->setEnabled(true);
            // Gives 11 to 20 on the left and 21 to 30 on the right; onButtonClick works out side
            // and picture from this number alone.
            picture->setTag(firstTags[side] + n - 1);
            picture->setScale(mean);
            picture->addTouchEventListener(
                [this](Ref* sender, Button::TouchEventType type) { onButtonClick(sender, type); });
            list->addChild(picture, 3);
            pictures_[side][n - 1] = picture;
        }
        layOutList(side);
    }
}

// Places the pictures from the top down, the first one half its height below the upper edge. With
// pictures 100 high, picturesHigh 11 and a gap of 10, the inner height is 1100 and the centres lie
// at 1050, 940 and so on down to 60 for the tenth, before the design scale is applied.
void DressUpLevel::layOutList(int side) {
    ScrollView* list = lists_[side];
    const Size first = pictures_[side][0]->getContentSize();
    list->setInnerContainerSize({first.width, float(double(first.height) * dressUp_.picturesHigh)});

    const float x = panels_[0]->getContentSize().width / 2;
    int cursor = int(double(list->getInnerContainerSize().height) - double(first.height) / 2);
    for (Button* picture : pictures_[side]) {
        picture->setPosition(x, designScaleY() * float(cursor));
        cursor = int(double(cursor) - (double(picture->getContentSize().height) + dressUp_.gap));
    }
    list->scrollToBottom(1.0f);
}

std::string DressUpLevel::slotName(int side, int n) const {
    return numbered(side == 0 ? dressUp_.left.slots : dressUp_.right.slots, n);
}

// Nothing remembers which outfit is worn, so all slots of the side are cleared, not just one. The
// slot names must exist in the dresser's skeleton.
void DressUpLevel::undress(int side) {
    for (int n = 1; n <= kPictures; ++n) dresser_->findSlot(slotName(side, n))->color.a = 0.0f;
}

// ---- the outfit choice ---------------------------------------------------------------------

void DressUpLevel::onButtonClick(Ref* sender, Button::TouchEventType type) {
    // A picture pressed before the exit popup came and let go under it dresses nobody.
    if (type != Button::TouchEventType::ENDED || exitPopupComing()) return;
    const int tag = static_cast<Node*>(sender)->getTag();
    Tap_Sound();
    const int n = tag % 10 == 0 ? 10 : tag % 10;
    lv::log("tag is %d", n);

    // Tags 11..20 belong to the left list, 21..30 to the right one.
    const int side = (tag - kLeftFirstTag) / kPictures;
    if (tag < kLeftFirstTag || side > 1) return;
    const DressUp::List& row = side == 0 ? dressUp_.left : dressUp_.right;
    undress(side);
    hand()->Particle(designPoint(row.burstAt.x, row.burstAt.y), 0.2f, false);
    dresser_->findSlot(slotName(side, n))->color.a = 1.0f;
    praise();
}

void DressUpLevel::praise() {
    // While the dresser is marked, outfits still change but bring no praise or reaction. The mark
    // is her opacity, so any other fade on her would upset the throttle.
    if (!isOpen(dresser_)) return;
    appriciation();
    markDone(dresser_);
    // After the rest, a fade of length 0 sets the opacity back in one step and praise is open
    // again.
    dresser_->runAction(
        Sequence::create(DelayTime::create(kPraiseRest), FadeTo::create(0, kMarkOpen)));
    const int reaction = random::randomInt(1, 5);
    dresser_->clearTracks();
    // Draws 1 to 5 and plays Animation_2 to Animation_6 once; Animation_1, the resting loop, is
    // queued to follow it.
    dresser_->setAnimation(0, "Animation_" + std::to_string(reaction + 1), false);
    dresser_->addAnimation(0, "Animation_1", true, 0);
}

// ---- Done ----------------------------------------------------------------------------------

// Under the exit popup (or on its way) the settings panel takes the touch before the level.
bool DressUpLevel::onTouchBegan(Touch*, Event*) {
    if (hits(done_, touchPoint_) && done_->isVisible()) done();
    return true;
}

void DressUpLevel::done() {
    Tap_Sound();
    // Hidden first, as this is what onTouchBegan checks against a repeat.
    done_->setVisible(false);
    for (int side = 0; side < 2; ++side) {
        const DressUp::List& row = side == 0 ? dressUp_.left : dressUp_.right;
        panels_[side]->runAction(MoveTo::create(1.0, designPoint(kPanelsOut[side], kPanelY)));
        // Each list keeps its own height and leaves sideways in the same 1.0 s as its panel. The
        // complete layer is called below without waiting for them.
        lists_[side]->runAction(Sequence::create(
            DelayTime::create(0), MoveTo::create(1.0, designPoint(kListsOut[side], row.at.y))));
    }
    call_level_complete();
    hand()->Particle(windowCenter(), 0.2f, true);
}
