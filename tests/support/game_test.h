// The fixture every game test builds on: the real Director on virtual time (frames of exactly
// 1/60 s), the record audio and host backends, the null renderer (unless the suite opened a
// graphics context), a fresh key-value folder, fresh game globals, a fixed random seed, and
// touches injected as real view-pixel events at design points.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/record/record_audio.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/host/record/record_host.h"

namespace lv::test {

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // ---- time ------------------------------------------------------------------------------
    static constexpr double kFrame = 1.0 / 60.0;
    void frames(int n);
    // Advances `seconds` of virtual time in frames of 1/60 s (rounded to whole frames).
    void wait(double seconds);
    double now() const { return Director::getInstance()->getTime(); }

    // ---- input at design points (y up); each is dispatched at the start of the next frame ----
    void down(float x, float y, int finger = 0);
    void move(float x, float y, int finger = 0);
    void up(float x, float y, int finger = 0);
    // The system takes the finger's touch back (a call, the shade, a palm, the app leaving).
    void cancel(float x, float y, int finger = 0);
    // down, one frame, up, one frame: the whole tap has been delivered when it returns.
    void tap(float x, float y);
    // A press held down while the finger moves in `steps` frames from (x0, y0) to (x1, y1),
    // then released there; everything delivered when it returns.
    void drag(float x0, float y0, float x1, float y1, int steps = 10);
    // The back key pressed and released, delivered.
    void back();

    // ---- scenes ----------------------------------------------------------------------------
    // Runs `scene` as the first scene and steps one frame so that it has entered.
    void run(Scene* scene);
    Scene* scene() const { return Director::getInstance()->getActiveScene(); }
    // The first node of dynamic type T in the active scene, depth first; nullptr when none.
    template <class T>
    T* find() const {
        return scene() ? findIn<T>(scene()) : nullptr;
    }
    template <class T>
    static T* findIn(Node* root) {
        if (auto* hit = dynamic_cast<T*>(root)) return hit;
        for (Node* child : root->getChildren()) {
            if (T* hit = findIn<T>(child)) return hit;
        }
        return nullptr;
    }

    // ---- what the player and the app's owner would see --------------------------------------
    RecordAudio& audio() const { return *audio_; }
    RecordHost& host() const { return *host_; }
    // Trace details of one kind since the test began ("play \"tap button.mp3\" once id=3").
    std::vector<std::string> traced(std::string_view kind) const;
    // Whether a line of that kind contains `text`.
    bool wasTraced(std::string_view kind, std::string_view text) const;
    // How many lines of that kind contain `text`.
    int countTraced(std::string_view kind, std::string_view text) const;
    // Every trace line since the test began, one per line (for failure messages).
    std::string traceText() const;

    const std::string& dataDir() const { return dataDir_; }

  private:
    RecordAudio* audio_ = nullptr;
    RecordHost* host_ = nullptr;
    std::string dataDir_;
};

}  // namespace lv::test
