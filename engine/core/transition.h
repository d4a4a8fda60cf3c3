// TransitionFade: the scene that runs while one scene fades into another. The outgoing scene has
// already exited and the incoming one has entered when it starts; over the first half of the
// duration it shows the outgoing scene's last frame under a growing veil, over the second half
// the incoming scene under a shrinking one. The director swaps it for the incoming scene when it
// is done and switches input back on.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/scene.h"

namespace lv {

class TransitionFade : public Scene {
  public:
    static TransitionFade* create(double duration, Scene* incoming, Color3B color = {0, 0, 0});
    using Scene::init;  // only the form with a duration and a scene makes a fade
    bool init(double duration, Scene* incoming, Color3B color);
    ~TransitionFade() override;
    const char* typeName() const override { return "TransitionFade"; }

    void setOutgoing(Scene* outgoing);
    Scene* getIncoming() const { return in_; }
    Scene* getOutgoing() const { return out_; }
    double getDuration() const { return duration_; }
    Color3B getColor() const { return color_; }
    double getElapsed() const { return elapsed_; }
    bool isFinished() const { return elapsed_ >= duration_ - 1e-6; }
    // The scene to show now and the veil over it.
    Node* shownScene() const;
    Color4B veil() const;

    void onEnter() override;
    void update(float dt) override;

  private:
    Scene* in_ = nullptr;   // retained
    Scene* out_ = nullptr;  // retained
    double duration_ = 0;
    double elapsed_ = 0;
    Color3B color_{0, 0, 0};
};

}  // namespace lv
