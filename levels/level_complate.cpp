// The level-complete layer: the shared panel with "Well_Done.png", the star strip between the
// title and the buttons, and the next button after level list and replay.
#include "levels/level_complate.h"

#include "common/design.h"
#include "common/globals.h"
#include "common/level_routes.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"

using namespace lv;

namespace {

// The quotient of the seconds left over the full 150 s, in whole percent.
int timeQuotient(int totalTime) {
    return totalTime * 100 / 150;
}

}  // namespace

float Level_Complate::starTarget(int level, int totalTime) {
    if (level == 7 || level == 8) return 100.0f;
    return static_cast<float>(timeQuotient(totalTime));
}

bool Level_Complate::init() {
    if (!layOutPanel("Well_Done.png", {510, 381})) return false;

    starShadow_ = addSprite(this, "Star_Shadow.png", 512, 474);

    starFill_ = ProgressTimer::create(Sprite::create("Star_image.png"));
    starFill_->setType(ProgressTimer::Type::BAR);
    starFill_->setMidpoint({0, 0.5f});
    starFill_->setBarChangeRate({1, 0});
    starFill_->setPercentage(0);
    starFill_->setPosition(designPoint(512, 474));
    addChild(starFill_);

    addLevelAndReplay({402, 278}, {515, 278});
    nextMenu_ = addButtonMenu(this, nextButton_, "Btn_Next.png", 628, 278,
                              [this](Ref* sender) { NextAction(sender); });
    // After level 8 there is nothing to go on to.
    if (which_level > 7) {
        nextMenu_->setVisible(false);
        nextMenu_->setEnabled(false);
    }

    const int quotient = timeQuotient(TotalTime);
    lv::log("ank is %d", quotient);
    starFill_->runAction(ProgressTo::create(3.0, starTarget(which_level, TotalTime)));

    fallIn();
    return true;
}

void Level_Complate::NextAction(Ref* sender) {
    press(sender, [this] { NextLevel(); });
}

void Level_Complate::NextLevel() {
    which_level += 1;
    lv::log("Next action is %d", which_level);
    if (which_level == 8) {
        nextMenu_->setVisible(false);
        nextMenu_->setEnabled(false);
    }
    if (replaceWithLevel(which_level)) return;
    // Nowhere to go on to: the screen stays as it was, every button usable again.
    which_level -= 1;
    nextMenu_->setVisible(true);
    enableAllButton();
}

void Level_Complate::disbleAllButton() {
    ResultLayer::disbleAllButton();
    nextMenu_->setEnabled(false);
}

void Level_Complate::enableAllButton() {
    ResultLayer::enableAllButton();
    // A hidden next button stays out of reach.
    nextMenu_->setEnabled(nextMenu_->isVisible());
}
