// The runner's process services (process_services.h): folders, ALSA, signals, memory.
#include "platform/process_services.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "engine/core/director.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace fs = std::filesystem;
using namespace lv;

namespace {

std::string executableDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

[[maybe_unused]] void sayNothing(const char*, int, const char*, int, const char*, ...) {}

volatile std::sig_atomic_t stopSignal = 0;
// Posted by the handler for the watchdog, and by the run once it has seen the signal.
sem_t signalled, heeded;
std::atomic<bool> heededOnce{false};

extern "C" void onStopSignal(int signal) {
    stopSignal = signal;
    sem_post(&signalled);
}

// Signals are looked at between frames; a frame that never ends (a decoder caught in a loop)
// would keep the process alive for good. Once a signal has come, the run has kStopGrace to see
// it; if it has not by then, the process ends here with the signal's status. What the trace
// holds is there already (it is written line by line); nothing of stdio is touched here, since
// the stuck thread may hold its locks.
constexpr auto kStopGrace = std::chrono::milliseconds(750);

[[maybe_unused]] void watchForStuckFrames() {
    while (sem_wait(&signalled) != 0) {
    }
    // The wall clock, as sem_timedwait has it: a clock set meanwhile only moves the deadline.
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    const long long ns = deadline.tv_nsec + std::chrono::nanoseconds(kStopGrace).count();
    deadline.tv_sec += time_t(ns / 1000000000);
    deadline.tv_nsec = long(ns % 1000000000);
    while (sem_timedwait(&heeded, &deadline) != 0) {
        if (errno != EINTR) {
            static const char kSaid[] =
                "lumivale: stopped by a signal in a frame that did not end\n";
            [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
            _exit(128 + int(stopSignal));
        }
    }
}

// What the allocator hands out now, where the C library can tell (glibc); -1 elsewhere.
long heapInUseKb() {
#if defined(__GLIBC__)
    return long(mallinfo2().uordblks / 1024);
#else
    return -1;
#endif
}

}  // namespace

std::string defaultAssetDir() {
    const fs::path dir = executableDir();
    for (const fs::path& p : {dir / "assets", (dir / LV_ASSETS_FROM_BIN).lexically_normal()}) {
        if (fs::is_directory(p)) return p.string();
    }
    return (dir / "assets").string();
}

std::string userDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return (fs::path(xdg) / "lumivale").string();
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return (fs::path(home) / ".local" / "share" / "lumivale").string();
    }
    return (fs::temp_directory_path() / "lumivale").string();
}

bool makeParentFolders(const std::string& file, std::string& error) {
    const fs::path parent = fs::path(file).parent_path();
    if (parent.empty()) return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (fs::is_directory(parent)) return true;
    error = "cannot make the folder " + parent.string();
    return false;
}

// Its error handler is set to one that says nothing; SDL loads the same library and so finds it
// already quiet.
void quietenAlsa() {
#ifndef __EMSCRIPTEN__  // a browser has no ALSA, and dlopen there aborts the program
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(sayNothing);
    }
    // Kept loaded: the handler lives in the library for as long as SDL uses it.
#endif
}

void sayError(const std::string& what) {
#ifdef __EMSCRIPTEN__
    std::fflush(stderr);  // after the lines before it
    emscripten_log(EM_LOG_CONSOLE | EM_LOG_ERROR, "lumivale: %s", what.c_str());
#else
    std::cerr << "lumivale: " << what << "\n";
#endif
}

void catchStopSignals() {
    sem_init(&signalled, 0, 0);
    sem_init(&heeded, 0, 0);
    // The watchdog never takes the signals itself: they interrupt the thread that runs the game.
    sigset_t stops, before;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, &before);
#ifndef __EMSCRIPTEN__  // no threads there (and no signals to a page)
    std::thread(watchForStuckFrames).detach();
#endif
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

int stopSignalCaught() {
    const int signal = int(stopSignal);
    // Seen between two frames: the run ends its own way, and the watchdog stands down.
    if (signal && !heededOnce.exchange(true)) sem_post(&heeded);
    return signal;
}

void reportMemory(int round, int rounds) {
    std::ifstream status("/proc/self/status");
    std::string peak = "?", now = "?";
    for (std::string line; std::getline(status, line);) {
        auto value = [&](const char* key, std::string& out) {
            if (line.rfind(key, 0) != 0) return;
            std::istringstream in(line.substr(std::strlen(key)));
            in >> out;
        };
        value("VmHWM:", peak);
        value("VmRSS:", now);
    }
    std::cerr << "lumivale: round " << round << " of " << rounds << " played at "
              << Director::getInstance()->getTime() << " s: peak RSS " << peak << " kB, RSS " << now
              << " kB, heap in use " << heapInUseKb() << " kB, "
              << TextureCache::getInstance().size() << " textures cached\n";
}
