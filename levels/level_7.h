// The first dress-up scene: blouses on the left, skirts on the right, on the "Level_7"
// character. Its row of differences is level_7::row(); everything else is DressUpLevel.
#pragma once

#include "levels/dress_up_level.h"

class level_7 : public DressUpLevel {
  public:
    // The level's row (built on first use, so that level 8's can start from level 7's).
    static const DressUp& row();

    LV_CREATE_FUNC(level_7)
    static lv::Scene* createScene() { return sceneWith<level_7>(); }
    const char* typeName() const override { return "level_7"; }

    level_7() : DressUpLevel(row()) {}
};
