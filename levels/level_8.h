// The second and last dress-up scene: trousers on the left, T-shirts on the right, on the
// "Level_8" character. Its row is level 7's with the differences in level_8.cpp.
#pragma once

#include "levels/dress_up_level.h"

class level_8 : public DressUpLevel {
  public:
    // The level's row (built on first use, so that level 8's can start from level 7's).
    static const DressUp& row();

    LV_CREATE_FUNC(level_8)
    static lv::Scene* createScene() { return sceneWith<level_8>(); }
    const char* typeName() const override { return "level_8"; }

    level_8() : DressUpLevel(row()) {}
};
