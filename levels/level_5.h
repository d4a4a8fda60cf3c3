// The passport check: the couple at the desk, his passport opened and then his verification
// sheet (the traveller and the passport photo side by side), five likenesses to tap in either
// picture; then the same for her sheet; then the couple turn to each other under the hearts,
// a kiss, falling stars and the level-complete layer. A hint finds the next likeness and then
// cools down for 5 s. Built on the shared level skeleton in levels/level_base.h; a found place
// is marked in its left marker (opacity 254).
#pragma once

#include "levels/level_base.h"

namespace lv {
class Layer;
class Label;
class Menu;
class MenuItemImage;
class ProgressTimer;
class Ref;
class SkeletonAnimation;
class Sprite;
}  // namespace lv

class Level_5 : public LevelBase {
  public:
    static constexpr int kPlaces = 5;
    // The five places of each sheet in its left and right picture (design points, in the sheet
    // layer's space), place 1 first.
    static constexpr float kBoyLeft[kPlaces][2] = {
        {428, 423}, {339, 409}, {346, 347}, {339, 317}, {427, 316}};
    static constexpr float kBoyRight[kPlaces][2] = {
        {700, 424}, {612, 411}, {616, 348}, {609, 318}, {699, 318}};
    static constexpr float kGirlLeft[kPlaces][2] = {
        {362, 467}, {353, 421}, {362, 399}, {390, 426}, {404, 397}};
    static constexpr float kGirlRight[kPlaces][2] = {
        {632, 463}, {622, 417}, {630, 392}, {657, 421}, {673, 391}};

    LV_CREATE_FUNC(Level_5)
    static lv::Scene* createScene() { return sceneWith<Level_5>(); }
    const char* typeName() const override { return "Level_5"; }

    bool onTouchBegan(lv::Touch* touch, lv::Event* event) override;

    // ---- the level's own steps -----------------------------------------------------------
    // Place boy_spot / girl_spot found in his / her sheet.
    void show_boy_hint();
    void show_girl_hint();
    // Two seconds after a place: the changeover to her sheet, or the ending, once five are found.
    void check_done_boy();
    void check_done_girl();

    // ---- what the desk shows, for tests ------------------------------------------------
    int foundTotal() const { return foundTotal_; }
    // His sheet (her = false) or hers: the layer, the passport, the two pictures, and the
    // marker of `place` (1..5) in the left or right picture.
    lv::Layer* sheetLayer(bool her) const { return sheet(her).layer; }
    lv::Sprite* passport(bool her) const { return sheet(her).passport; }
    lv::Sprite* pictures(bool her) const { return sheet(her).pictures; }
    lv::Sprite* marker(bool her, bool right, int place) const;
    lv::Label* foundLabel() const { return foundLabel_; }
    lv::Menu* hintButtonMenu() const { return hintMenu(); }
    lv::MenuItemImage* hintButtonItem() const { return hintButton(); }
    lv::ProgressTimer* hintCooldown() const { return hintTimer_; }
    lv::Sprite* computerPhoto() const { return computerPhoto_; }
    lv::SkeletonAnimation* wife() const { return wife_; }
    lv::SkeletonAnimation* husband() const { return husband_; }
    lv::SkeletonAnimation* hearts() const { return hearts_; }

    Level_5();

  protected:
    bool buildLevel() override;
    // The opening: his sheet, his passport, his pictures, the counter and the hint button.
    void countdownStarted() override;
    // The next unfound place of the open sheet, with the radial cool-down running down.
    void showHint() override;

  private:
    struct Sheet {
        lv::Layer* layer = nullptr;
        lv::Sprite* passport = nullptr;
        lv::Sprite* pictures = nullptr;
        lv::Sprite* left[kPlaces] = {};
        lv::Sprite* right[kPlaces] = {};
    };
    // Which sheet is being played; each check moves on once.
    enum class Stage { His, Hers, Ending };

    const Sheet& sheet(bool her) const { return her ? her_ : his_; }
    void buildSheet(Sheet& s, bool her);
    // Opens a sheet: its layer after `layerAt` s (in 0.2 s), its passport from `passportAt` for
    // 2.7 s, its pictures and the spot sound from `picturesAt`, the hint button from
    // `controlsAt`.
    void openSheet(Sheet& s, float layerAt, float passportAt, float picturesAt, float controlsAt);
    // The sheet's layer is fully open (scale exactly 1), neither opening nor closing.
    static bool standsOpen(const Sheet& s);
    // The sheet takes taps: its layer is not closed and its pictures are shown.
    static bool takesTaps(const Sheet& s);
    // The level layer's point in the sheet layer's own space.
    static lv::Vec2 inSheet(const Sheet& s, lv::Vec2 point);
    // The place's left or right marker is under the point (in the sheet's space).
    static bool placeUnder(const Sheet& s, int index, lv::Vec2 point);
    // The first unfound place (1..5) of the sheet, or 0.
    static int firstUnfound(const Sheet& s);
    // The common steps of show_boy_hint / show_girl_hint for place `spot` of `s`.
    void found(Sheet& s, int spot, bool her);

    Sheet his_, her_;
    Stage stage_ = Stage::His;
    int foundTotal_ = 0;
    int boy_spot = 0;
    int girl_spot = 0;
    unsigned kiss_sound = 0;

    lv::SkeletonAnimation* wife_ = nullptr;
    lv::SkeletonAnimation* husband_ = nullptr;
    lv::SkeletonAnimation* hearts_ = nullptr;
    lv::Sprite* computerPhoto_ = nullptr;
    lv::Label* foundLabel_ = nullptr;
    lv::ProgressTimer* hintTimer_ = nullptr;
};
