// The story overlay's layout, narration and the two continue buttons. The buttons are guarded by
// markers in the nodes (opacity 254 once used, no press while their panel moves) rather than
// flags; the back key reaches the settings panel the overlay holds.
#include "levels/common_class.h"

#include <cstdio>
#include <string_view>

#include "common/design.h"
#include "common/globals.h"
#include "common/level_texts.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/easing.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"
#include "screens/setting_panel.h"

using namespace lv;

namespace {

const Color4B kStoryRed{160, 0, 7, 255};

std::string numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

Sprite* addSprite(Node* parent, const char* file, Vec2 at, float scale, int z) {
    auto* sprite = Sprite::create(file);
    sprite->setPosition(at);
    sprite->setScale(scale * designScaleX(), scale * designScaleY());
    parent->addChild(sprite, z);
    return sprite;
}

// Made with no box, left / top, then centred; wrapping labels get a width and no fixed height.
Label* addLabel(Node* parent, const std::string& text, float size, Color4B color, Vec2 at,
                float wrapWidth, int z) {
    Label* label = Label::createWithTTF(text, "segoepr.ttf", size, Size(), TextHAlignment::Left,
                                        TextVAlignment::Top);
    // With no usable font at all the label is left out (the engine has said so); the panels
    // still open and close.
    if (!label) return nullptr;
    label->setHorizontalAlignment(TextHAlignment::Center);
    if (wrapWidth > 0) label->setDimensions(wrapWidth, 0);
    label->setTextColor(color);
    label->setPosition(at);
    label->setScale(designScaleX(), designScaleY());
    parent->addChild(label, z);
    return label;
}

// A full-screen layer at the layer origin that grows from nothing about the screen centre.
Layer* addPanel(Node* parent) {
    Layer* panel = Layer::create();
    panel->setScale(0);
    parent->addChild(panel, 1100);
    return panel;
}

// The complete or the failed layer is up in the level that holds the overlay.
bool levelShowsResult(const Node* level) {
    if (!level) return false;
    for (const Node* child : level->getChildren()) {
        const std::string_view name = child->typeName();
        if (name == "Level_Complate" || name == "Level_Feild") return true;
    }
    return false;
}

}  // namespace

const LevelTexts& common_class::levelTexts() {
    constexpr int kRows = sizeof kLevelTexts / sizeof kLevelTexts[0];
    return kLevelTexts[which_level >= 0 && which_level < kRows ? which_level : 0];
}

bool common_class::init() {
    if (!Layer::init()) return false;
    setTraceName("common_class");
    isExitPopupVisible = false;

    panel_ = setting_panel::create();
    addChild(panel_, 10000);
    comman_setting = panel_;

    const LevelTexts& texts = levelTexts();
    const float sx = designScaleX(), sy = designScaleY();
    const Vec2 center = windowCenter();

    backdrop_ = addSprite(this, "black_screen.png", designPoint(512, 384), 1, 0);
    ray_ = addSprite(this, "level_Ray.png", designPoint(512, 384), 1, 0);
    ray_->runAction(Repeat::create(RotateBy::create(4.0, 180), kRepeatForever));

    storyPanel_ = addPanel(this);
    panelPicture_ = addSprite(storyPanel_, "Object_Panal.png", center, 1, 0);
    storyLabel_ =
        addLabel(storyPanel_, texts.story, 25, kStoryRed, designPoint(522, 376), 680, 5000);
    titleLabel_ = addLabel(storyPanel_, texts.title, 45, {255, 255, 255, 255},
                           designPoint(526, 620), 0, 5000);
    // The two long titles would run over the panel's edge at the normal size.
    if (titleLabel_ && (which_level == 5 || which_level == 6)) titleLabel_->setSystemFontSize(35);
    continue1_ = addSprite(storyPanel_, "popup_Contunie.png", designPoint(516, 143), 1, 5000);

    instructionPanel_ = addPanel(this);
    instructionPicture_ = addSprite(instructionPanel_, "hint_object_Tap.png", center, 0.8f, 5000);
    instructionLabel_ = addLabel(instructionPanel_, texts.instruction, 38, kStoryRed,
                                 designPoint(528, 362), 580, 50000);
    continue2_ =
        addSprite(instructionPanel_, "popup_Contunie.png", designPoint(526, 191), 0.8f, 5000);

    sparkle_ = ParticleSystem::create("Complete_Particle.plist");
    sparkle_->setPosition(designPoint(384, 1200));
    sparkle_->setScale(1.1f * sx, sy);
    sparkle_->stopSystem();
    addChild(sparkle_, 50000);

    audio().stopBackgroundMusic();
    audio().playBackgroundMusic(numbered("Start_Vocal_%d.mp3", which_level), false);

    listenToTouches();

    show_start_instruction(1.0f);
    return true;
}

void common_class::show_start_instruction(float) {
    const float sx = designScaleX(), sy = designScaleY();
    storyPanel_->runAction(EaseBackOut::create(ScaleTo::create(1.0, sx, sy)));
    continue1_->runAction(Repeat::create(
        Sequence::create(ScaleTo::create(0.5, 1.1f * sx, sy), ScaleTo::create(0.5, sx, sy)),
        kRepeatForever));
}

void common_class::show_end_instruction(float delay) {
    const float sx = designScaleX(), sy = designScaleY();
    storyPanel_->runAction(
        Sequence::create(DelayTime::create(1.0), EaseBackIn::create(ScaleTo::create(0.2, 0))));
    instructionPanel_->runAction(Sequence::create(
        DelayTime::create(1.2), EaseBackOut::create(ScaleTo::create(1.0, sx, sy))));
    continue2_->runAction(
        Repeat::create(Sequence::create(ScaleTo::create(0.5, 0.8f * sx, 0.8f * sy),
                                        ScaleTo::create(0.5, 0.7f * sx, 0.8f * sy)),
                       kRepeatForever));
    scheduleOnce(&common_class::End_Vocal, delay);
    scheduleOnce(&common_class::KeyBackOn, 2.0f);
}

void common_class::End_Vocal(float) {
    audio().stopBackgroundMusic();
    audio().playBackgroundMusic(numbered("EndVocal_%d.mp3", which_level), false);
}

void common_class::start_sound(float) {
    audio().playEffect(numbered("sound_%d.mp3", which_level));
}

void common_class::start_particle() {
    sparkle_->resetSystem();
}

void common_class::open_setting() {
    panel_->OpenSetting_Pannal();
}

bool common_class::onTouchBegan(Touch*, Event*) {
    const Vec2 p = touchPoint_;
    const float sx = designScaleX(), sy = designScaleY();

    if (continue1_->getBoundingBox().containsPoint(p) && continue1_->getOpacity() == 255 &&
        storyPanel_->getNumberOfRunningActions() == 0) {
        continue1_->stopAllActions();
        continue1_->runAction(
            Sequence::create(ScaleTo::create(0.2, 1.1f * sx, sy), ScaleTo::create(0.2, sx, sy)));
        audio().stopAllEffects();
        audio().stopBackgroundMusic();
        continue1_->setOpacity(254);
        Tap_Sound();
        show_end_instruction(1.0f);
        return true;
    }
    // The instruction panel must have been shown: at scale 0 its continue spot coincides with
    // the story panel's and would close the overlay over the story.
    if (continue2_->getBoundingBox().containsPoint(p) && continue2_->getOpacity() == 255 &&
        instructionPanel_->getNumberOfRunningActions() == 0 &&
        instructionPanel_->getScaleX() != 0) {
        audio().stopAllEffects();
        audio().stopBackgroundMusic();
        audio().playBackgroundMusic("bg_wedding_game.mp3", true);
        continue2_->stopAllActions();
        continue2_->setOpacity(254);
        Tap_Sound();
        instructionPanel_->runAction(EaseBackIn::create(ScaleTo::create(0.5, 0)));
        backdrop_->runAction(Sequence::create(DelayTime::create(0.5), Hide::create(),
                                              CallFunc::create([this] { start_sound(); })));
        ray_->stopAllActions();
        ray_->runAction(FadeTo::create(0.5, 0));
    }
    return true;
}

void common_class::onExit() {
    if (comman_setting == panel_) comman_setting = nullptr;
    GameLayer::onExit();
}

void common_class::onKeyReleased(int keyCode, Event*) {
    if (keyCode != kKeyBack) return;
    // Under the complete or failed layer the popup would open out of reach.
    if (levelShowsResult(getParent())) return;
    if (!isExitPopupVisible) {
        panel_->levelAction();
    } else {
        panel_->HideExitPopup();
    }
}
