// The level-failed layer a timed level adds over itself at z 1100 when its countdown runs out:
// it falls in from the top and offers level list and replay. It changes no game state; all of
// it but its title is the shared result layer (levels/result_layer.h).
#pragma once

#include "levels/result_layer.h"

class Level_Feild : public ResultLayer {
  public:
    LV_CREATE_FUNC(Level_Feild)

    bool init() override;
    const char* typeName() const override { return "Level_Feild"; }

    Level_Feild() = default;
};
