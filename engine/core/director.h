// Director: the one instance that owns the clock, the running scene, the scheduler, the action
// manager and the event dispatcher, and steps a frame in a fixed order:
//   1. queued input (touch, key, background / foreground) is dispatched;
//   2. the scheduler runs due timers and updates;
//   3. the action manager steps every action;
//   4. a pending scene replacement takes effect (the old scene exits, the new one enters), and
//      when the running scene changed (a replacement, or a fade handing over to its scene) the
//      scene-change hooks run: the texture cache drops what no node holds any more;
//   5. the running scene is drawn through the FrameDrawer, if any;
// then the autorelease pool drains. Window size is the design size (stretched to the frame,
// each axis by its own factor); touches arrive in view pixels (y down) and are converted.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/action_manager.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "engine/core/view.h"

namespace lv {

class Node;
class Scene;
class TransitionFade;
class View;

// Draws one frame: the scene, then a full-window veil of colour veil.rgb at alpha veil.a (0: none).
class FrameDrawer {
  public:
    virtual ~FrameDrawer() = default;
    virtual void drawFrame(Node& scene, Color4B veil) = 0;
};

class Director {
  public:
    static Director* getInstance();

    // ---- window -------------------------------------------------------------------------
    // Real pixels of the frame the design is stretched onto (default 1024 x 768).
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_; }
    void setDesignResolutionSize(float width, float height);
    Size getDesignResolutionSize() const { return design_; }
    // The design size, whatever the frame.
    Size getWinSize() const { return design_; }
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // View pixels (origin top left, y down) to design coordinates (y up), and back.
    Vec2 convertViewToDesign(const Vec2& viewPixel) const;
    Vec2 convertDesignToView(const Vec2& design) const;
    Vec2 convertToGL(const Vec2& viewPixel) const { return convertViewToDesign(viewPixel); }

    // The installed view (nullptr until the platform or the game installs one); retained.
    View* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(View* view);

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // A stopped director's step advances nothing (only background / foreground are handled).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool on) { stats_ = on; }
    bool isDisplayStats() const { return stats_; }

    // ---- scenes -------------------------------------------------------------------------
    // The first scene: enters at once.
    void runWithScene(Scene* scene);
    // Takes effect at step 4 of the current frame (or of the next one, when asked between
    // frames). Traces `scene NAME`. A TransitionFade passed here is the same as
    // replaceSceneWithFade with its scene, duration and colour.
    void replaceScene(Scene* scene);
    // Through a fade of `duration` seconds via `colour`: traces `scene NAME fade D`; the new
    // scene enters at the fade's start, input is off until its end.
    void replaceSceneWithFade(Scene* scene, double duration, Color3B color = {0, 0, 0});
    // The running scene (during a fade, the transition itself).
    Scene* getRunningScene() const { return running_.get(); }
    // The scene the game sees: during a fade, the incoming scene.
    Scene* getActiveScene() const;
    // The name the `scene` line gives a scene: its first child's type name, else its own.
    static std::string sceneTraceName(const Node& scene);

    // ---- frame --------------------------------------------------------------------------
    void step(double dt);
    // Virtual seconds since start (or reset).
    double getTime() const { return time_; }
    uint64_t getFrameCount() const { return frameCount_; }
    // The dt of the frame being stepped (or of the last one).
    double getDeltaTime() const { return dt_; }
    // Step 5 alone: the running scene drawn as it stands, the clock and everything else left
    // as they are (a view whose pixels were lost while the game stands still, paused).
    void drawScene();
    void setFrameDrawer(FrameDrawer* drawer) { drawer_ = drawer; }
    FrameDrawer* getFrameDrawer() const { return drawer_; }
    // Runs `hook` at step 4 of every frame in which the running scene changed, after the change,
    // in the order added. Modules above core that keep per-scene resources register here (the
    // texture cache does on first use). Kept by reset().
    void addSceneChangeHook(std::function<void()> hook) { sceneHooks_.push_back(std::move(hook)); }

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actions_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }

    // ---- input, queued for the start of the next frame ----------------------------------
    void injectTouchDown(int finger, const Vec2& viewPixel);
    void injectTouchMove(int finger, const Vec2& viewPixel);
    void injectTouchUp(int finger, const Vec2& viewPixel);
    void injectTouchCancel(int finger, const Vec2& viewPixel);
    void injectKey(int keyCode, bool pressed);
    // The app leaves / returns to the foreground: calls the Application's handlers. Touches
    // and keys injected from leaving until the return are dropped (a cancel is kept).
    void injectBackground();
    void injectForeground();

    // Back to a blank state for tests: ends the scene, drops timers, actions, listeners and
    // queued input, time 0, input on, animating, pool drained. Window settings and the drawer
    // stay.
    void reset();

  private:
    Director() = default;
    struct Input {
        enum class Kind { Down, Move, Up, Cancel, Key, Background, Foreground } kind;
        int id = 0;
        Vec2 at;
        bool pressed = false;
    };
    void dispatchInput(bool lifecycleOnly);
    // True when the running scene changed.
    bool applyPendingScene();
    void setRunning(Scene* scene);
    void endScene(Scene* scene);

    Size frame_{1024, 768};
    Size design_{1024, 768};
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool background_ = false;  // since the last injectBackground, until injectForeground
    bool stats_ = false;
    double time_ = 0;
    double dt_ = 0;
    uint64_t frameCount_ = 0;
    FrameDrawer* drawer_ = nullptr;
    std::vector<std::function<void()>> sceneHooks_;
    RefPtr<View> view_;
    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    bool pendingFade_ = false;
    double pendingFadeDuration_ = 0;
    Color3B pendingFadeColor_{0, 0, 0};
    std::deque<Input> input_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher dispatcher_;
};

}  // namespace lv
