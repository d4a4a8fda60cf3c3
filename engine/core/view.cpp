// View: forwards its sizes to the director, which does the mapping.
#include "engine/core/view.h"

#include "engine/core/director.h"

namespace lv {

View* View::create(const std::string& title) {
    return createAutoreleased<View>(title);
}
Size View::getFrameSize() const {
    return Director::getInstance()->getFrameSize();
}
void View::setFrameSize(float width, float height) {
    Director::getInstance()->setFrameSize(width, height);
}
void View::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    Director::getInstance()->setDesignResolutionSize(width, height);
}
Size View::getDesignResolutionSize() const {
    return Director::getInstance()->getDesignResolutionSize();
}

}  // namespace lv
