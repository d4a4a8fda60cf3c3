// The level-complete layer a level adds over itself at z 1200 when its goal is met: it falls in
// from the top, fills the star strip by the time that was left, and offers level list, replay
// and next. It reads TotalTime and which_level (Next advances which_level); the rest of the
// screen is the shared result layer (levels/result_layer.h).
#pragma once

#include "levels/result_layer.h"

namespace lv {
class Menu;
class MenuItemImage;
class ProgressTimer;
class Ref;
class Sprite;
}  // namespace lv

class Level_Complate : public ResultLayer {
  public:
    LV_CREATE_FUNC(Level_Complate)

    bool init() override;
    const char* typeName() const override { return "Level_Complate"; }

    // The star strip's target in percent for a level and the seconds left on its countdown.
    static float starTarget(int level, int totalTime);

    void NextAction(lv::Ref* sender);
    // The next level, in a 1.0 s fade; the next button goes away when that is level 8.
    void NextLevel();
    // Level list, replay and next.
    void disbleAllButton() override;
    void enableAllButton() override;

    // ---- what the layer shows, for tests ----------------------------------------------------
    lv::ProgressTimer* starFill() const { return starFill_; }
    lv::Menu* nextMenu() const { return nextMenu_; }
    lv::MenuItemImage* nextButton() const { return nextButton_; }
    lv::Sprite* starShadow() const { return starShadow_; }

    Level_Complate() = default;

  private:
    lv::ProgressTimer* starFill_ = nullptr;
    lv::Menu* nextMenu_ = nullptr;
    lv::MenuItemImage* nextButton_ = nullptr;
    lv::Sprite* starShadow_ = nullptr;
};
