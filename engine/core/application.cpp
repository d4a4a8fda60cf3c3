// Application: the one live instance and the GL attributes the platform reads.
#include "engine/core/application.h"

#include "engine/core/director.h"

namespace lv {
namespace {
Application* g_app = nullptr;
GLContextAttrs g_attrs;
}  // namespace

Application::Application() {
    g_app = this;
}
Application::~Application() {
    if (g_app == this) g_app = nullptr;
}
Application* Application::getInstance() {
    return g_app;
}
void Application::setAnimationInterval(float seconds) {
    Director::getInstance()->setAnimationInterval(seconds);
}
void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_attrs = attrs;
}
GLContextAttrs Application::getGLContextAttrs() {
    return g_attrs;
}

}  // namespace lv
