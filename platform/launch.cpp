// The desktop program from its command line: the flags, a script read and checked (its
// recorded flags under the command line's), then the session in a window or headless on the
// script, round after round, and the exit status.
#include "platform/launch.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "platform/game_session.h"
#include "platform/process_services.h"

using namespace lv;

namespace {

// Far more than hours of a recorded session (a frame of dragging writes two short lines).
constexpr size_t kMaxScriptBytes = size_t(64) << 20;

// A script is a regular file of at most kMaxScriptBytes. Anything else is refused before a byte
// is read: a folder holds no script, a device may never end, and a named pipe is never waited on.
bool readScript(const std::string& path, std::string& text, std::string& error) {
    files::ReadResult read = files::readFile(path, kMaxScriptBytes);
    if (read.bytes) {
        text = std::move(*read.bytes);
        return true;
    }
    switch (read.error) {
        case files::ReadError::NotRegular:
            error = "the script " + path + " is not a regular file";
            break;
        case files::ReadError::TooLarge:
            error = "the script " + path + " is larger than " +
                    std::to_string(kMaxScriptBytes >> 20) + " MiB";
            break;
        case files::ReadError::Missing:
        case files::ReadError::Failed:
            error = "cannot read the script " + path;
            break;
    }
    return false;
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
