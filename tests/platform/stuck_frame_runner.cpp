// The desktop runner with a frame that never ends, for the test of stop signals: frame 30 of
// the run says "stuck" on standard output and then spins, as a decoder caught in a loop would,
// until the process is ended from outside.
#include <unistd.h>

#include <atomic>

#include "engine/core/director.h"
#include "engine/core/ref.h"
#include "platform/launch.h"

namespace {

struct Anchor : lv::Ref {};

}  // namespace

int main(int argc, char** argv) {
    static Anchor anchor;
    static std::atomic<bool> released{false};
    static int frames = 0;
    lv::Director::getInstance()->getScheduler()->scheduleUpdate(
        [](float) {
            if (++frames != 30) return;
            [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, "stuck\n", 6);
            while (!released.load()) {
            }
        },
        &anchor, false);
    return runLumivale(argc, argv);
}
