// Shared fixture for engine tests: a fresh director on virtual time (frames of exactly 1/60 s),
// an empty trace, and small helpers to build a running scene and step it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/trace/trace.h"

namespace lv::testing {

inline constexpr double kFrame = 1.0 / 60.0;

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        director()->reset();
        director()->setFrameSize(1024, 768);
        director()->setDesignResolutionSize(1024, 768);
        trace::clear();
    }
    void TearDown() override {
        director()->reset();
        trace::clear();
    }
    static Director* director() { return Director::getInstance(); }
    // A running scene holding one layer; returns the layer.
    Layer* runLayer() {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        director()->runWithScene(scene);
        return layer;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->step(kFrame);
    }
    static uint64_t frame() { return director()->getFrameCount(); }
    // Design point to the view pixel the director turns back into it.
    static Vec2 view(float x, float y) { return director()->convertDesignToView({x, y}); }
    static void tap(float x, float y, int finger = 0) {
        director()->injectTouchDown(finger, view(x, y));
        frames(1);
        director()->injectTouchUp(finger, view(x, y));
        frames(1);
    }
};

}  // namespace lv::testing
