// ProgressTimer: shows part of a sprite by a percentage 0–100, as a bar growing from a midpoint
// along the axes of its change rate, or as a clockwise radial sweep around a midpoint. Only the
// revealed part is drawn. ProgressTo / ProgressFromTo animate the percentage. Relies on Sprite
// (texture, rectangle, colour) and progress_geometry.
#pragma once

#include "engine/core/action.h"
#include "engine/core/node.h"

namespace lv {

class Sprite;

class ProgressTimer : public Node {
  public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);

    const char* typeName() const override { return "ProgressTimer"; }
    void appendDumpFields(std::string& out) const override;

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    void setMidpoint(const Vec2& midpoint) { midpoint_ = midpoint; }
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate) { changeRate_ = rate; }
    const Vec2& getBarChangeRate() const { return changeRate_; }
    // A radial sweep turning counter-clockwise instead.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // The sprite whose image is revealed (kept by the timer, not a child).
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    void draw(Renderer& renderer, const Affine& world) override;

    using Node::init;  // a timer is made over its sprite
    bool init(Sprite* sprite);
    ProgressTimer() = default;
    ~ProgressTimer() override;

  private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    float percent_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
    bool reverse_ = false;
};

// Takes a progress timer's percentage from its value at the start to the given one.
class ProgressTo : public ActionInterval {
  public:
    static ProgressTo* create(double duration, float percent);
    bool init(double duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;

  private:
    float from_ = 0, to_ = 0;
};

class ProgressFromTo : public ActionInterval {
  public:
    static ProgressFromTo* create(double duration, float fromPercent, float toPercent);
    bool init(double duration, float fromPercent, float toPercent);
    void update(float t) override;
    ProgressFromTo* clone() const override;

  private:
    float from_ = 0, to_ = 0;
};

}  // namespace lv
