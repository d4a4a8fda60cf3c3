// View: the game's handle on the window the platform opened (or the headless frame): its title,
// its frame size in real pixels and the design resolution mapped onto it. The director holds
// the installed view; setting sizes here sets them on the director.
#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace lv {

// How the design area maps onto the frame. Stretch: each axis by its own factor, no borders,
// no cropping (the only policy the game uses).
enum class ResolutionPolicy { Stretch };

class View : public Ref {
  public:
    static View* create(const std::string& title);
    bool init(const std::string& title) {
        title_ = title;
        return true;
    }
    const std::string& getTitle() const { return title_; }
    Size getFrameSize() const;
    void setFrameSize(float width, float height);
    void setDesignResolutionSize(float width, float height,
                                 ResolutionPolicy policy = ResolutionPolicy::Stretch);
    Size getDesignResolutionSize() const;

  private:
    std::string title_;
};

}  // namespace lv
