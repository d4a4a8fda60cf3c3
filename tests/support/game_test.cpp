// The game-test fixture. Each test starts from what a fresh process on a fresh install has.
#include "tests/support/game_test.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/game_application.h"
#include "common/globals.h"
#include "engine/audio/audio.h"
#include "engine/core/files.h"
#include "engine/core/touch.h"
#include "engine/host/host.h"
#include "engine/random/random.h"
#include "engine/render/null/null_renderer.h"
#include "engine/storage/key_value_store.h"
#include "engine/trace/trace.h"

namespace lv::test {

// Clearing the trace comes near the end, so lines that earlier set-up steps may write are not
// counted by the test. A suite with its own frame drawer must set it after calling this, as the
// drawer is dropped here.
void GameTest::SetUp() {
    Director* director = Director::getInstance();
    director->reset();
    director->setFrameDrawer(nullptr);
    director->setFrameSize(1024, 768);
    director->setDesignResolutionSize(1024, 768);
    director->setAnimationInterval(kFrame);

    // Set again for each test, because a test may point the asset folder elsewhere, as the loading
    // test does.
    if (const char* assets = std::getenv("LV_ASSETS")) files::setAssetDir(assets);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumivale-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, hence the writable string. On failure dataDir_ stays
    // empty, so TearDown, which still runs, has no folder to remove.
    if (!mkdtemp(pattern.data())) FAIL() << "cannot make a temporary data folder";
    dataDir_ = pattern;
    files::setWritableDir(dataDir_);
    openStore(dataDir_);

    auto audio = std::make_unique<RecordAudio>();
    // The raw pointer is taken before the move, which leaves the unique_ptr empty.
    audio_ = audio.get();
    setAudio(std::move(audio));
    // Qualified because the fixture's own host() hides the namespace function.
    host_ = &lv::host().install(std::make_unique<RecordHost>());
    // The null renderer, unless the suite opened a graphics context: one for the process, as
    // what the game keeps from test to test (a render target) may point at it.
    if (!Renderer::current()) {
        static const std::unique_ptr<Renderer> null = createNullRenderer();
        Renderer::setCurrent(null.get());
    }

    random::seed(5489u);
    resetGameGlobals();
    fillLevelRoutes();  // the real level table, as the application fills it
    trace::setCapture(true);
    trace::clear();
    trace::setTime(0);
}

// The director is reset first, while the host and data folder are still there for whatever runs as
// the scene goes.
void GameTest::TearDown() {
    Director::getInstance()->reset();
    lv::host().uninstall();
    host_ = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void GameTest::frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->step(kFrame);
}

void GameTest::wait(double seconds) {
    // Rounding keeps a quotient just under a whole number from losing a frame: 0.45 s gives 27
    // frames. Less than half a frame steps none.
    frames(int(std::lround(seconds / kFrame)));
}

void GameTest::down(float x, float y, int finger) {
    Director* d = Director::getInstance();
    d->injectTouchDown(finger, d->convertDesignToView({x, y}));
}

void GameTest::move(float x, float y, int finger) {
    Director* d = Director::getInstance();
    d->injectTouchMove(finger, d->convertDesignToView({x, y}));
}

void GameTest::up(float x, float y, int finger) {
    Director* d = Director::getInstance();
    d->injectTouchUp(finger, d->convertDesignToView({x, y}));
}

void GameTest::cancel(float x, float y, int finger) {
    Director* d = Director::getInstance();
    d->injectTouchCancel(finger, d->convertDesignToView({x, y}));
}

// Uses up two frames of virtual time, which tests with exact timing must count.
void GameTest::tap(float x, float y) {
    down(x, y);
    frames(1);
    up(x, y);
    frames(1);
}

void GameTest::drag(float x0, float y0, float x1, float y1, int steps) {
    down(x0, y0);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
        // At the last step t is 1, so the finger is already at the end point when released. With
        // steps at 0 the loop, and its division, is skipped.
        const float t = float(i) / float(steps);
        move(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
        frames(1);
    }
    up(x1, y1);
    frames(1);
}

void GameTest::back() {
    Director* d = Director::getInstance();
    d->injectKey(kKeyBack, true);
    d->injectKey(kKeyBack, false);
    frames(1);
}

void GameTest::run(Scene* scene) {
    Director::getInstance()->runWithScene(scene);
    frames(1);
}

std::vector<std::string> GameTest::traced(std::string_view kind) const {
    return trace::details(kind);
}

bool GameTest::wasTraced(std::string_view kind, std::string_view text) const {
    return countTraced(kind, text) > 0;
}

// Matches substrings, so "main_screen" also counts "main_screen fade 1.0"; a line counts once
// however often it holds the text.
int GameTest::countTraced(std::string_view kind, std::string_view text) const {
    int n = 0;
    for (const std::string& line : trace::details(kind)) {
        if (line.find(text) != std::string::npos) ++n;
    }
    return n;
}

std::string GameTest::traceText() const {
    std::string out;
    // The newline after each line lets a test match a line's end: "main_screen\n" excludes the
    // faded form.
    for (const std::string& line : trace::lines()) out.append(line).append("\n");
    return out;
}

}  // namespace lv::test
