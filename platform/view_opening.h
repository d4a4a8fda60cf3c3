// The session's GL context being opened: headless on a thread of its own while the game
// launches (the GL driver's loading is most of a short run's start), with the trace of launch
// held back until the opening has said what it has to say, and a stand-in renderer current
// meanwhile. Relies on the gl backend's graphics context and the trace sink.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace lv {
class GraphicsContext;
class Renderer;
}  // namespace lv

struct OpeningView {
    std::function<void()> open;  // opens `context`, or leaves why not in `failures`
    std::thread thread;
    std::unique_ptr<lv::GraphicsContext> context;
    std::vector<std::string> failures;  // the line each failed attempt would log, in order
    std::FILE* real = nullptr;          // the trace's own stream
    std::FILE* held = nullptr;          // launch's lines meanwhile
    char* buffer = nullptr;
    size_t size = 0;

    ~OpeningView();
    void holdTrace(std::FILE* stream);
    void releaseTrace();
    void writeHeldTrace();
};

// Stands in as the current renderer while the GL context opens beside the launch, so that the
// pictures decoded meanwhile keep their pixels for the gl renderer to upload, as they would with
// that renderer there already. Nothing is drawn before the context is there, and nothing made
// during launch may keep it (a render target would): the first screen makes none.
std::unique_ptr<lv::Renderer> createLaunchRenderer();
