// The desktop program from its command line: the flags, a script read and checked (its
// recorded flags under the command line's), then the session in a window or headless on the
// script, round after round, and the exit status.
#include "platform/launch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>

#include "engine/core/log.h"
#include "platform/game_session.h"
#include "platform/process_services.h"

using namespace lv;

namespace {

// Far more than hours of a recorded session (a frame of dragging writes two short lines).
constexpr size_t kMaxScriptBytes = size_t(64) << 20;

// A script is a regular file of at most kMaxScriptBytes. Anything else is refused before a byte
// is read: a folder holds no script, a device may never end, and a named pipe is opened without
// waiting for a writer (O_NONBLOCK) so that it can be refused at once.
bool readScript(const std::string& path, std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read the script " + path;
        return false;
    }
    const std::string tooLarge =
        "the script " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "the script " + path + " is not a regular file";
    } else if (size_t(st.st_size) > kMaxScriptBytes) {
        error = tooLarge;
    }
    // Read in pieces up to the bound: a file that grows meanwhile is refused too.
    char piece[1 << 16];
    while (error.empty()) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = "cannot read the script " + path;
        if (n <= 0) break;
        text.append(piece, size_t(n));
        if (text.size() > kMaxScriptBytes) error = tooLarge;
    }
    ::close(fd);
    return error.empty();
}

}  // namespace

std::optional<int> prepareRun(const std::vector<std::string>& args, RunnerOptions& options,
                              Script& script) {
    ParsedOptions parsed = parseRunnerOptions(args);
    if (!parsed.error.empty()) {
        sayError(parsed.error);
        return 2;
    }
    if (parsed.options.help) {
        std::cout << runnerUsage();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << runnerVersion();
        return 0;
    }
    const std::string scriptFile = parsed.options.script;
    if (!scriptFile.empty()) {
        const RunnerOptions& o = parsed.options;
        std::string text, error;
        if (!readScript(o.script, text, error)) {
            sayError(error);
            return 2;
        }
        script = parseScript(text);
        if (!script.error.empty()) {
            sayError(o.script + ": " + script.error);
            return 2;
        }
        // A recorded run's flags come first, so that the command line's own win.
        if (!script.runFlags.empty()) {
            std::vector<std::string> all = script.runFlags;
            all.insert(all.end(), args.begin(), args.end());
            parsed = parseRunnerOptions(all);
            if (!parsed.error.empty()) {
                sayError(scriptFile + ": run line: " + parsed.error);
                return 2;
            }
        }
    }
    options = parsed.options;
    return std::nullopt;
}

int runLumivale(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    RunnerOptions o;
    Script script;
    if (const auto status = prepareRun(args, o, script)) return *status;
    if (o.headless) catchStopSignals();

    GameSession session(o);
    std::string error;
    if (!session.start(error)) {
        sayError(error);
        return 1;
    }
    int status = 0;
    // Rounds go on in the same game, not from a new launch: what one round leaves (the scene,
    // the globals, the store, the random draws, the clock) is where the next one starts.
    auto playRounds = [&] {
        for (int round = 1; round <= o.rounds && !session.quitting(); ++round) {
            status = std::max(status, session.play(script));
            if (o.rounds > 1) reportMemory(round, o.rounds);
        }
    };
    if (o.headless) {
        // Every frame is the script's: launch has run the first scene, and `wait 7` after it
        // reaches exactly 7 s.
        playRounds();
        if (const int stopped = stopSignalCaught()) {
            // The trace says why it ends early; the session's end flushes it.
            log("runner: stopped by signal %d", stopped);
            status = 128 + stopped;
        }
        if (!kTearDownAtExit) session.endProcess(status);
    } else {
        playRounds();
        if (!session.quitting()) status = std::max(status, session.runWindow());
    }
    return session.finishOutput(status);
}
