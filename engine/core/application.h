// Application: the game's entry object. The platform layer (desktop runner, phone entry) creates
// exactly one subclass instance and drives it: GL context attributes first, then launch, then
// background / foreground as the app leaves and returns.
#pragma once

namespace lv {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one live instance (nullptr when none).
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Forwards to the director's frame interval.
    virtual void setAnimationInterval(float seconds);
    // Subclasses call setGLContextAttrs with what they need; the platform reads it back.
    virtual void initGLContextAttrs() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
};

}  // namespace lv
