// The packing level's layout, its door rules, the pick-up in drawing order, the drag into the
// bag, the requests in the thought bubble and the hints that come by themselves. A packed item
// is marked done in its opacity and is out of play from its match on.
#include "levels/level_4.h"

#include <vector>

#include "common/design.h"
#include "common/globals.h"
#include "common/layout.h"
#include "common/markers.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/core/touch.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/skeleton/skeleton_animation.h"
#include "ui/hand_indication.h"
#include "ui/pixel_collision.h"

using namespace lv;

// The row number is the item number used throughout the level: it becomes the sprite's tag, and
// halfOpen() compares it with kLeftItems, so rows 1..26 must lie behind the left door. Rows of one
// kind must stay together, because kKindRows names them as a range. The z values run from 5 to 9,
// above the bag at 3 and below the doors at 10; in an overlapping row such as the five shuits, the
// leftmost has 9 and lies on top.
const Level_4::Cloth Level_4::kClothes[kItems + 1] = {
    {"", 0, 0, 0, 0},
    {"level_cap_1.png", 213, 678, 5, 1},
    {"level_cap_2.png", 212, 599, 5, 1},
    {"level_cap_3.png", 214, 522, 5, 1},
    {"level_cap_4.png", 209, 457, 5, 1},
    {"level_cap_5.png", 209, 381, 5, 1},
    {"level_earring_1.png", 173, 312, 5, 2},
    {"level_earring_2.png", 226, 314, 5, 2},
    {"level_earring_3.png", 320, 685, 5, 2},
    {"boy_shooes_1.png", 321, 605, 5, 3},
    {"boy_shooes_2.png", 321, 522, 5, 3},
    {"boy_shooes_3.png", 325, 452, 5, 3},
    {"boy_shooes_4.png", 323, 385, 5, 3},
    {"boy_shooes_5.png", 315, 320, 5, 3},
    {"shuits_1.png", 420, 661, 9, 4},
    {"shuits_2.png", 455, 660, 8, 4},
    {"shuits_3.png", 480, 662, 7, 4},
    {"shuits_4.png", 509, 661, 6, 4},
    {"shuits_5.png", 535, 666, 5, 4},
    {"boy_pents_1.png", 428, 481, 9, 5},
    {"boy_pents_2.png", 453, 479, 8, 5},
    {"boy_pents_3.png", 478, 480, 7, 5},
    {"boy_pents_4.png", 505, 481, 6, 5},
    {"boy_pents_5.png", 536, 483, 5, 5},
    {"cloth_stack_1.png", 422, 325, 5, 6},
    {"cloth_stack_2.png", 484, 324, 5, 6},
    {"cloth_stack_3.png", 541, 320, 5, 6},
    {"t_shirt_1.png", 636, 659, 9, 7},
    {"t_shirt_2.png", 658, 659, 8, 7},
    {"t_shirt_3.png", 682, 659, 7, 7},
    {"t_shirt_4.png", 709, 659, 6, 7},
    {"t_shirt_5.png", 730, 659, 5, 7},
    {"short_1.png", 621, 512, 9, 8},
    {"short_2.png", 652, 515, 8, 8},
    {"short_3.png", 676, 521, 7, 8},
    {"short_4.png", 702, 515, 6, 8},
    {"short_5.png", 730, 522, 5, 8},
    {"gogles_1.png", 639, 408, 5, 9},
    {"gogles_2.png", 710, 407, 5, 9},
    {"gogles_3.png", 616, 384, 5, 9},
    {"gogles_4.png", 681, 384, 5, 9},
    {"gogles_5.png", 745, 383, 5, 9},
    {"purs_1.png", 609, 320, 9, 10},
    {"purs_2.png", 647, 319, 8, 10},
    {"purs_3.png", 686, 320, 7, 10},
    {"purs_4.png", 725, 320, 6, 10},
    {"purs_5.png", 760, 320, 5, 10},
    {"neclesh_1.png", 834, 664, 5, 11},
    {"neclesh_2.png", 836, 581, 5, 11},
    {"neclesh_3.png", 834, 507, 5, 11},
    {"neclesh_4.png", 839, 421, 5, 11},
    {"neclesh_5.png", 834, 336, 5, 11},
    {"girl_shooes_1.png", 946, 668, 5, 12},
    {"girl_shooes_2.png", 949, 587, 5, 12},
    {"girl_shooes_3.png", 947, 509, 5, 12},
    {"girl_shooes_4.png", 945, 426, 5, 12},
    {"girl_shooes_5.png", 950, 333, 5, 12},
};

// Each range must match the kind column of kClothes: kind 6 covers items 24..26, which are the
// cloth stacks. Kinds 1..6 end exactly at kLeftItems, so no kind is split between the two doors.
const Level_4::Kind Level_4::kKindRows[kKinds + 1] = {
    {0, 0, 1.0f},   {1, 5, 1.0f},   {6, 8, 1.0f},   {9, 13, 1.0f},  {14, 18, 0.5f},
    {19, 23, 0.4f}, {24, 26, 1.0f}, {27, 31, 0.7f}, {32, 36, 0.7f}, {37, 41, 1.0f},
    {42, 46, 1.0f}, {47, 51, 1.0f}, {52, 56, 1.0f},
};

Level_4::Level_4() : LevelBase(4) {}

bool Level_4::buildLevel() {
    // This is the number of the current request, not of the items packed: 1 means nothing is in
    // yet, and 13 means all twelve are.
    found_count_ = 1;
    addDesignSprite(this, "level_4_bg.png", 512, 384, 1);
    addDesignSprite(this, "level_4_bed.png", 115, 126, 2);
    wife_ = addDesignSkeleton(this, "couple_girl", -80, -20, 12, "Animation_1");
    bag_ = addDesignSprite(this, "open_bag.png", 564, 61, 3);
    addDesignSprite(this, "level_4_bg_shooes.png", 419, 61, 3);
    rightDoor_ = addDesignSprite(this, "slader_glass_door.png", kRightDoorX, kDoorY, 10);
    leftDoor_ = addDesignSprite(this, "slader_glass_door.png", kLeftDoorX, kDoorY, 10);
    // Both doors use the same picture; the negative x scale mirrors it for the left one.
    leftDoor_->setScale(-designScaleX(), designScaleY());

    // The loop below reads the arrays filled here, so this has to come first.
    get_cloth_name();
    for (int i = 1; i <= kItems; ++i) {
        cloth_[i] =
            addDesignSprite(this, cloth_name_[i], cloth_pos_[i].x, cloth_pos_[i].y, cloth_z_[i]);
        // The tag leads from a sprite back to its row; itemAt(), selected() and the match test in
        // onTouchMoved() rely on it.
        cloth_[i]->setTag(i);
    }
    addTimeDisplay();

    bubble_ = addDesignSprite(this, "level_4_PoPoup.png", 95, 393, 13);
    bubble_->setAnchorPoint(Vec2(0.6f, 0.0f));
    // The bubble stays invisible at scale 0 until the first request makes it grow.
    bubble_->setScale(0);
    bubbleItem_ = Sprite::create("level_cap_1.png");
    const Size b = bubble_->getContentSize();
    // This position is in the bubble's own space, so the picture moves and scales with the bubble.
    bubbleItem_->setPosition(b.width * 0.5f, b.height / 1.75f);
    bubble_->addChild(bubbleItem_, 3);

    pixColor = PixelCollision::getInstance();
    // The order must be drawn before countdownStarted() asks for the first request.
    randomNoGenerator();
    return true;
}

void Level_4::get_cloth_name() {
    for (int i = 1; i <= kItems; ++i) {
        cloth_name_[i] = kClothes[i].image;
        cloth_pos_[i] = designPoint(kClothes[i].x, kClothes[i].y);
        cloth_z_[i] = kClothes[i].z;
    }
}

// Fills the twelve slots with the kinds 1..12 in random order, each once. A kind already used is
// drawn again: with 4 and 9 taken, the third slot rejects both. The loop ends because there are as
// many kinds as slots.
void Level_4::randomNoGenerator() {
    for (bool& used : kind_used_) used = false;
    for (int& slot : kind_order_) {
        int kind;
        do {
            kind = random::randomInt(1, kKinds);
        } while (kind_used_[kind]);
        kind_used_[kind] = true;
        slot = kind;
    }
}

void Level_4::countdownStarted() {
    display_hint();
    // A touch in the frame the overlay went away may have opened a door already.
    if (right_door_open_ || left_door_open_) return;
    // Opening a door hides this hand, so starting it after a door has opened would leave it
    // blinking with that hide already past.
    hand()->Blink(designPoint(513, 475), 90, 0, 1.0f, kRepeatForever);
}

void Level_4::display_hint() {
    // After the twelfth match the count is 13, which would read past the end of kind_order_.
    if (found_count_ < 1 || found_count_ > kKinds) return;
    const int k = kind_order_[found_count_ - 1];
    if (k < 1 || k > kKinds) return;
    // One particular item of the kind is asked for, not just any of them: for kind 6 it is 24, 25
    // or 26, and the other two will not be accepted.
    wanted_ = random::randomInt(kKindRows[k].first, kKindRows[k].last);
    call_thinking_popup(1.0f, cloth_name_[wanted_]);
}

// The delay holds back only the bubble's growth; the picture changes at once. When the bubble
// already stands open, the new request therefore shows immediately. wanted_ must be set before the
// call, since the scale and the tag come from it.
void Level_4::call_thinking_popup(float delay, const std::string& image) {
    bubble_->runAction(Sequence::create(DelayTime::create(delay),
                                        ScaleTo::create(1.0, designScaleX(), designScaleY())));
    bubbleItem_->setTexture(image);
    bubbleItem_->setScale(kKindRows[kClothes[wanted_].kind].bubbleScale);
    bubbleItem_->setTag(wanted_);
}

// ---- touches ----------------------------------------------------------------------------

bool Level_4::onTouchBegan(Touch* touch, Event*) {
    if (resultShown()) return true;
    const Vec2 t = touchPoint_;
    // Doors react even while an item is held. The result is not needed: a half being closed no
    // longer counts as open, and halfOpen() refuses one whose door is still sliding.
    doorRules(t);
    // One thing in hand at a time.
    if (held()) return true;
    const int i = itemAt(t);
    if (i == 0) return true;
    // Only the first pick-up of the level points the hand at the bag.
    if (!bag_hint_shown_) {
        hand()->HideHand();
        hand()->Blink(designPoint(568, 101), 90, 0, 1.0f, kRepeatForever);
        bag_hint_shown_ = true;
    }
    Tap_Sound();
    pickUp(cloth_[i], touch, 1000);
    return true;
}

// A door opens only when both are shut, so the two are never open together. An open door covers
// the other one: with the right door at x 363, a tap there hits both, and the second rule closes
// the right door.
bool Level_4::doorRules(Vec2 t) {
    const bool inRight = hits(rightDoor_, t), inLeft = hits(leftDoor_, t);
    if (inRight && !right_door_open_ && !left_door_open_) {
        hand()->HideHand();
        right_door_open_ = true;
        slideDoor(rightDoor_, kLeftDoorX, "laundery_open_door.mp3");
    } else if (inRight && right_door_open_ && !left_door_open_) {
        right_door_open_ = false;
        slideDoor(rightDoor_, kRightDoorX, "laundery_close_door.mp3");
    } else if (inLeft && !left_door_open_ && !right_door_open_) {
        hand()->HideHand();
        left_door_open_ = true;
        slideDoor(leftDoor_, kRightDoorX, "laundery_open_door.mp3");
    } else if (inLeft && left_door_open_ && !right_door_open_) {
        left_door_open_ = false;
        slideDoor(leftDoor_, kLeftDoorX, "laundery_close_door.mp3");
    } else {
        return false;
    }
    return true;
}

void Level_4::slideDoor(Sprite* door, float toX, const char* sound) {
    audio().playEffect(sound);
    door->runAction(MoveTo::create(1.0, designPoint(toX, kDoorY)));
    // Touches stay off for 1.1 s, a little longer than the 1 s slide.
    Touch_Disable();
    scheduleOnce(&LevelBase::Touch_Enable, 1.1f);
}

bool Level_4::halfOpen(int i) const {
    Sprite* door = i <= kLeftItems ? leftDoor_ : rightDoor_;
    const bool open = i <= kLeftItems ? left_door_open_ : right_door_open_;
    return open && door->getNumberOfRunningActions() == 0;
}

int Level_4::itemAt(Vec2 point) {
    // Top-most first: the layer's children in reverse drawing order, so that among equal z the
    // one drawn later (on top) is asked first.
    std::vector<Sprite*> pile;
    const std::vector<Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const int i = (*it)->getTag();
        // The range test keeps the index inside cloth_, and the pointer test rejects another child
        // that happens to carry the same tag.
        if (i < 1 || i > kItems || *it != cloth_[i]) continue;
        if (!isOpen(cloth_[i]) || !halfOpen(i)) continue;
        pile.push_back(cloth_[i]);
    }
    if (pile.empty()) return 0;
    // The answer is an index into pile, negative for no hit, so the order of pile decides which
    // overlapping item wins.
    const int hit = PixelCollision::getInstance()->firstCollidingSprite(pile, point);
    return hit < 0 ? 0 : pile[size_t(hit)]->getTag();
}

void Level_4::onTouchMoved(Touch* touch, Event*) {
    if (!holds(touch)) return;
    followFinger();
    // The centres of the item and the bag at most 30 apart on each axis.
    const Rect item = held()->getBoundingBox(), bag = bag_->getBoundingBox();
    // Each square starts at a centre and extends 30 to the right and up. At scale 1, with the
    // bag's centre at x 564, an item at 590 overlaps it (590..620 against 564..594) and one at 600
    // does not.
    const Rect a(item.midX(), item.midY(), 30 * designScaleX(), 30 * designScaleY());
    const Rect b(bag.midX(), bag.midY(), 30 * designScaleX(), 30 * designScaleY());
    // A wrong item is not refused here; it simply stays in the hand until the finger lifts.
    if (a.intersectsRect(b) && held()->getTag() == bubbleItem_->getTag()) packHeld();
}

// The item is remembered before it leaves the hand, because the later steps still need it. The
// count must rise before display_hint(), which uses it to find the next slot.
void Level_4::packHeld() {
    Node* item = held();
    dropHeld();
    markDone(item);  // out of play from here: the hit test skips it while it shrinks
    audio().playEffect("phase2_put sound.mp3");
    hand()->HideHand();
    item->runAction(Spawn::create(MoveTo::create(0.5, designPoint(kPackX, kPackY)),
                                  RotateBy::create(0.5, 180), ScaleTo::create(0.5, 0)));
    found_count_ += 1;
    hand()->Particle(designPoint(kPackX, kPackY), 1.0f, false);
    // The lowest random bit works as a coin toss, so about half the matches bring praise.
    if (random::random32() & 1u) appriciation();
    // 13 here means the twelfth item has just gone in; the ending replaces the next request.
    if (found_count_ == kKinds + 1) {
        hand()->Particle(windowCenter(), 0, true);
        scheduleOnce(&LevelBase::call_level_complete, 1.0f);
    } else {
        display_hint();
    }
    lv::log("Match,,,,, %d", found_count_);
}

// Handles an item released without being packed, whether it was the wrong one or the right one let
// go too far from the bag. It goes back, and the request stays as it was.
void Level_4::onTouchEnded(Touch* touch, Event*) {
    if (!holds(touch)) return;
    if (random::random32() & 1u) wrong_appriciation();
    hand()->HideHand();
    putBackHeld();
}

// ---- for tests ---------------------------------------------------------------------------

Sprite* Level_4::cloth(int i) const {
    return i >= 1 && i <= kItems ? cloth_[i] : nullptr;
}

// Slots count from 0 while kinds count from 1, so 0 can stand for a slot out of range.
int Level_4::kindOrder(int slot) const {
    return slot >= 0 && slot < kKinds ? kind_order_[slot] : 0;
}

int Level_4::selected() const {
    return held() ? held()->getTag() : 0;
}
