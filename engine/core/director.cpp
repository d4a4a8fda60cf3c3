// Director: the frame loop on virtual time, scene replacement and the fade, input queueing and
// the view-to-design mapping.
#include "engine/core/director.h"

#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "engine/trace/trace.h"

namespace lv {

// Input and scene requests are only queued when they arrive; step() is where they take effect, so
// handlers and timers never see the running scene swapped beneath them by replaceScene(). A frame
// passes from queued input through timers and actions to applyPendingScene(), then to drawing and
// the pool drain. During a fade running_ holds the transition while the incoming scene is already
// entered, which is why several methods here look through a TransitionFade to the scene inside it.
Director* Director::getInstance() {
    // Never destroyed: nodes alive at exit still reach it from their destructors.
    static Director* director = new Director();
    return director;
}

void Director::setOpenGLView(View* view) {
    view_ = view;
}

void Director::setFrameSize(float width, float height) {
    // A zero or negative size is ignored and the previous one stays, which keeps the divisors in
    // the two conversions below nonzero.
    if (width > 0 && height > 0) frame_ = {width, height};
}

void Director::setDesignResolutionSize(float width, float height) {
    if (width > 0 && height > 0) design_ = {width, height};
}

// Each axis scales by its own factor and y flips. With a 2048 x 1536 frame and a 1024 x 768
// design, view pixel (512, 384) gives x = 512 * 1024 / 2048 = 256 and y = 768 - 384 * 768 / 1536 =
// 576.
Vec2 Director::convertViewToDesign(const Vec2& p) const {
    return {p.x * design_.width / frame_.width,
            design_.height - p.y * design_.height / frame_.height};
}

Vec2 Director::convertDesignToView(const Vec2& p) const {
    return {p.x * frame_.width / design_.width,
            (design_.height - p.y) * frame_.height / design_.height};
}

std::string Director::sceneTraceName(const Node& scene) {
    const auto& kids = scene.getChildren();
    if (const auto* t = dynamic_cast<const TransitionFade*>(&scene); t && t->getIncoming()) {
        return sceneTraceName(*t->getIncoming());
    }
    // The first child added, whatever its z: the layer the scene was built around.
    const Node* first = nullptr;
    for (const Node* k : kids)
        if (!first || k->getOrderOfArrival() < first->getOrderOfArrival()) first = k;
    return first ? first->typeName() : scene.typeName();
}

Scene* Director::getActiveScene() const {
    if (auto* t = dynamic_cast<TransitionFade*>(running_.get())) return t->getIncoming();
    return running_.get();
}

// ---- scenes ---------------------------------------------------------------------------------

void Director::setRunning(Scene* scene) {
    running_ = scene;
    Node* root = scene;
    // Events are rooted at the incoming scene during a fade, not at the transition that wraps it.
    if (auto* t = dynamic_cast<TransitionFade*>(scene)) root = t->getIncoming();
    dispatcher_.setSceneRoot(root);
}

void Director::endScene(Scene* scene) {
    if (!scene) return;
    // onExit() runs only for a scene that is still running, while cleanup() runs either way.
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    trace::emit("scene", sceneTraceName(*scene));
    // The scene is installed before onEnter(), so code called from there already finds it through
    // getRunningScene().
    setRunning(scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // A transition that has not started is only unpacked for its scene, duration and colour;
    // applyPendingScene() builds the one that really runs.
    if (auto* t = dynamic_cast<TransitionFade*>(scene); t && !t->isRunning() && t->getIncoming()) {
        replaceSceneWithFade(t->getIncoming(), t->getDuration(), t->getColor());
        return;
    }
    trace::emit("scene", sceneTraceName(*scene));
    // One request is held at a time: a second one before step 4 replaces the first, though both
    // have been traced.
    pending_ = scene;
    pendingFade_ = false;
}

void Director::replaceSceneWithFade(Scene* scene, double duration, Color3B color) {
    if (!scene) return;
    char d[32];
    // Rounding affects the trace text only: 0.75 is written as 0.8, while the fade itself still
    // lasts 0.75 seconds.
    std::snprintf(d, sizeof d, "%.1f", duration);
    trace::emit("scene", sceneTraceName(*scene) + " fade " + d);
    pending_ = scene;
    pendingFade_ = true;
    pendingFadeDuration_ = duration;
    pendingFadeColor_ = color;
}

bool Director::applyPendingScene() {
    bool changed = false;
    // A finished fade hands over to its incoming scene, which is already running.
    if (auto* t = dynamic_cast<TransitionFade*>(running_.get());
        t && (t->isFinished() || pending_)) {
        changed = true;
        // setRunning() below drops running_'s reference to the transition, and t is still used
        // after that.
        RefPtr<Scene> keep = running_;
        endScene(t);
        setRunning(t->getIncoming());
        t->setOutgoing(nullptr);
        if (!pending_ || !pendingFade_) dispatcher_.setEnabled(true);
        // A fade cut short by another replacement skips this call, since its incoming scene is
        // about to be ended below.
        if (!pending_) running_->onEnterTransitionDidFinish();
    }
    if (!pending_) return changed;
    RefPtr<Scene> next = std::move(pending_);
    // Emptied before the new scene enters, so a replaceScene() made from its onEnter() waits for a
    // later frame.
    pending_.reset();
    // Holds the old scene across its own exit and the change of running_, until the fade can be
    // given it.
    RefPtr<Scene> old = running_;
    dispatcher_.cancelAllClaims();
    endScene(old.get());
    // A fade of zero or negative length is carried out as a plain cut.
    if (!pendingFade_ || pendingFadeDuration_ <= 0) {
        setRunning(next.get());
        next->onEnter();
        next->onEnterTransitionDidFinish();
        return true;
    }
    TransitionFade* fade =
        TransitionFade::create(pendingFadeDuration_, next.get(), pendingFadeColor_);
    // The outgoing scene has already exited and been cleaned up by this point.
    fade->setOutgoing(old.get());
    dispatcher_.setEnabled(false);
    setRunning(fade);
    // The incoming scene enters before the transition does; its onEnterTransitionDidFinish() waits
    // for the handover in a later call.
    next->onEnter();
    fade->onEnter();
    return true;
}

// ---- frame ----------------------------------------------------------------------------------

void Director::step(double dt) {
    if (!animating_) {
        dispatchInput(true);
        // A foreground handler may have called startAnimation(); the step then goes on as a full
        // frame.
        if (!animating_) return;
    }
    ++frameCount_;
    dt_ = dt;
    time_ += dt;
    trace::setTime(time_);
    scheduler_.setFrame(frameCount_);
    actions_.setFrame(frameCount_);

    dispatchInput(false);
    scheduler_.update(dt);
    actions_.update(dt);
    if (applyPendingScene()) {
        // By index: a hook may add another (a cache made on first use).
        for (size_t i = 0; i < sceneHooks_.size(); ++i) sceneHooks_[i]();
    }
    drawScene();
    // Drained last, so objects autoreleased during the frame last through its drawing.
    AutoreleasePool::instance().drain();
}

void Director::drawScene() {
    if (!drawer_ || !running_) return;
    if (auto* t = dynamic_cast<TransitionFade*>(running_.get())) {
        if (Node* shown = t->shownScene()) drawer_->drawFrame(*shown, t->veil());
    } else {
        drawer_->drawFrame(*running_, {0, 0, 0, 0});
    }
}

void Director::dispatchInput(bool lifecycleOnly) {
    // A deque allocates even when empty: a frame without input makes none.
    if (input_.empty()) return;
    // Handlers may inject more; those wait for the next frame.
    std::deque<Input> now;
    // Order is kept within both groups: Down, Background, Up splits into Background to run now and
    // Down, Up left queued.
    if (lifecycleOnly) {
        std::deque<Input> rest;
        for (Input& in : input_) {
            (in.kind == Input::Kind::Background || in.kind == Input::Kind::Foreground ? now : rest)
                .push_back(in);
        }
        input_.swap(rest);
    } else {
        now.swap(input_);
    }
    for (const Input& in : now) {
        switch (in.kind) {
            case Input::Kind::Down:
                dispatcher_.dispatchTouchBegan(in.id, in.at);
                break;
            case Input::Kind::Move:
                dispatcher_.dispatchTouchMoved(in.id, in.at);
                break;
            case Input::Kind::Up:
                dispatcher_.dispatchTouchEnded(in.id, in.at);
                break;
            case Input::Kind::Cancel:
                dispatcher_.dispatchTouchCancelled(in.id, in.at);
                break;
            case Input::Kind::Key:
                // For a key, id carries the key code rather than a finger.
                dispatcher_.dispatchKey(in.id, in.pressed);
                break;
            case Input::Kind::Background:
                if (Application* app = Application::getInstance())
                    app->applicationDidEnterBackground();
                break;
            case Input::Kind::Foreground:
                if (Application* app = Application::getInstance())
                    app->applicationWillEnterForeground();
                break;
        }
    }
}

void Director::injectTouchDown(int finger, const Vec2& p) {
    // The position is converted on arrival, so a later change of frame size does not move touches
    // already queued.
    if (!background_) input_.push_back({Input::Kind::Down, finger, convertViewToDesign(p), false});
}
void Director::injectTouchMove(int finger, const Vec2& p) {
    if (!background_) input_.push_back({Input::Kind::Move, finger, convertViewToDesign(p), false});
}
void Director::injectTouchUp(int finger, const Vec2& p) {
    if (!background_) input_.push_back({Input::Kind::Up, finger, convertViewToDesign(p), false});
}
// A cancel only ends a touch that began before the app left, so it is kept.
void Director::injectTouchCancel(int finger, const Vec2& p) {
    input_.push_back({Input::Kind::Cancel, finger, convertViewToDesign(p), false});
}
void Director::injectKey(int keyCode, bool pressed) {
    if (!background_) input_.push_back({Input::Kind::Key, keyCode, {}, pressed});
}
// Input that arrives between leaving and coming back was meant for no screen of the game: it is
// dropped as it arrives, not played to the game on its return.
void Director::injectBackground() {
    // Set at once rather than at dispatch, so input queued before this call is still delivered
    // while later touches are refused.
    background_ = true;
    input_.push_back({Input::Kind::Background, 0, {}, false});
}
void Director::injectForeground() {
    background_ = false;
    input_.push_back({Input::Kind::Foreground, 0, {}, false});
}

void Director::reset() {
    RefPtr<Scene> old = std::move(running_);
    running_.reset();
    // A pending scene was never entered, so it is released without onExit().
    pending_.reset();
    dispatcher_.setSceneRoot(nullptr);
    if (auto* t = dynamic_cast<TransitionFade*>(old.get())) {
        // In mid-fade both the incoming scene and the transition have been entered, so each is
        // ended; the outgoing one was ended when the fade began.
        endScene(t->getIncoming());
        t->setOutgoing(nullptr);
    }
    endScene(old.get());
    old.reset();
    // Emptied after the scenes have exited, so whatever their exit code queued or registered goes
    // too.
    input_.clear();
    actions_.removeAllActions();
    scheduler_.unscheduleAll();
    dispatcher_.removeAllEventListeners();
    dispatcher_.setEnabledQuietly(true);
    AutoreleasePool::instance().drain();
    time_ = 0;
    dt_ = 0;
    frameCount_ = 0;
    scheduler_.setFrame(0);
    actions_.setFrame(0);
    animating_ = true;
    background_ = false;
    pendingFade_ = false;
    trace::setTime(0);
}

}  // namespace lv
