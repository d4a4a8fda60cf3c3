// Command-line parsing for the desktop runner: whole-token numbers only, so "--seed 12x" or a
// missing value is an error with the flag's name rather than a silent default.
#include "platform/options.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

// Turns the runner's argument list into a RunnerOptions and supplies the usage and version texts.
// One left-to-right pass matches each argument against the known flags; flags with a value take
// the next argument too, and numeric ones go through a strict conversion with a range. Parsing
// stops at the first mistake, which comes back as a message in the result and not as an exception.
// Nothing is printed or exited here: prepareRun acts on the error, help and version results.
bool toLong(const std::string& text, long long low, long long high, long long& out) {
    // strtoll would turn an empty string into 0 with nothing left over, which the check below
    // could not tell from a real "0".
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it on success, so a value left by an earlier
    // call would make a good number fail.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // For "12x" the conversion gives 12 with end at the "x", and for "abc" end stays at the "a";
    // both are refused because end is not at the terminator. On refusal out is left untouched.
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

}  // namespace

// A later flag overwrites an earlier one, which prepareRun depends on when it puts a script's
// recorded flags before the command line's: "--seed 5" from the script, then "--seed 9", gives 9.
// On/off flags can only be switched on, so a recorded --no-host stays in force.
ParsedOptions parseRunnerOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    RunnerOptions& o = parsed.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                parsed.error = flag + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read again as a flag. The token is
            // taken whatever it looks like, which is what lets "--banner-height -5" through.
            out = args[++i];
            return true;
        };
        auto number = [&](long long low, long long high, long long& out) {
            std::string text;
            // The "needs a value" message is already set, so it must not be replaced by the one
            // below.
            if (!value(text)) return false;
            if (!toLong(text, low, high, out)) {
                parsed.error = flag + ": \"" + text + "\" is not a whole number from " +
                               std::to_string(low) + " to " + std::to_string(high);
                return false;
            }
            return true;
        };
        // Numbers land here first and are narrowed only after their range check.
        long long n = 0;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--no-draw") {
            // The drawing modes imply --headless, so they work without it and in any order;
            // runLumivale chooses its path by o.headless alone.
            o.headless = o.noDraw = true;
        } else if (flag == "--draw-shots-only") {
            o.headless = o.drawShotsOnly = true;
        } else if (flag == "--finish-frames") {
            o.headless = o.finishFrames = true;
        } else if (flag == "--script") {
            if (!value(o.script)) break;
        } else if (flag == "--trace") {
            if (!value(o.trace)) break;
        } else if (flag == "--seed") {
            // The upper limit is 4294967295, so the cast below loses nothing. Seed 0 is a real
            // seed, distinct from an unset one. The break leaves the for loop with parsed.error
            // already set.
            if (!number(0, std::numeric_limits<uint32_t>::max(), n)) break;
            o.seed = uint32_t(n);
        } else if (flag == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else if (flag == "--assets") {
            if (!value(o.assets)) break;
        } else if (flag == "--frame-height") {
            // The upper limit keeps frameWidth's arithmetic well inside an int: 8640 gives 34561 /
            // 3 = 11520, and the default 768 gives 3073 / 3 = 1024.
            if (!number(60, 8640, n)) break;
            o.frameHeight = int(n);
        } else if (flag == "--banner-height") {
            if (!number(-100000, 100000, n)) break;
            o.bannerHeight = int(n);
        } else if (flag == "--no-host") {
            o.noHost = true;
        } else if (flag == "--mute") {
            o.mute = true;
        } else if (flag == "--fullscreen") {
            o.fullscreen = true;
        } else if (flag == "--record") {
            if (!value(o.record)) break;
        } else if (flag == "--rounds") {
            // Zero is refused, so a run that is not quitting plays its script at least once.
            if (!number(1, 1000, n)) break;
            o.rounds = int(n);
        } else if (flag == "--real-speed") {
            o.realSpeed = true;
        } else if (flag == "--frame-stats") {
            if (!value(o.frameStats)) break;
        } else if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so "--help --bogus" is still an error: prepareRun looks
            // at the error before it looks at help.
            o.help = true;
        } else if (flag == "--version") {
            o.version = true;
        } else {
            // Flags are compared as whole tokens, so "--seed=5" ends up here as well.
            parsed.error = "unknown argument \"" + flag + "\" (--help lists the flags)";
            break;
        }
    }
    // After an error the options hold whatever was read before it, so callers must test error
    // first.
    return parsed;
}

// The flags and defaults in this text are written by hand: a change to the parser above or to a
// default in RunnerOptions, such as 768 or 90, has to be repeated here.
std::string runnerUsage() {
    return "Usage: lumivale [flags]\n"
           "Plays Lumivale in a window (the mouse is the finger, Escape or Backspace the back "
           "key,\n"
           "leaving the window sends the game to the background, F11 or Alt+Enter toggles\n"
           "fullscreen), or headless on virtual time.\n"
           "\n"
           "  --headless           no window: offscreen drawing, silent audio, virtual time\n"
           "  --script FILE        play the commands of FILE (see below): headless, then exit;\n"
           "                       in a window, then the player goes on from there\n"
           "  --trace FILE         write the trace to FILE (\"-\": standard output; headless\n"
           "                       default: standard output; in a window: none)\n"
           "  --seed N             seed of the game's random draws (headless default: 5489;\n"
           "                       in a window: from the clock, printed on standard error)\n"
           "  --data-dir DIR       the writable folder: key-value store and screenshots\n"
           "                       (default: the user's data folder, or a new temporary folder\n"
           "                       when headless)\n"
           "  --assets DIR         the asset folder (default: assets/ beside this program, or\n"
           "                       share/lumivale/assets of the prefix it is installed in)\n"
           "  --frame-height PX    height of the device frame, 4:3 (default 768): the design\n"
           "                       is stretched onto it and the game reads it as its height;\n"
           "                       the first window is this size where the display has room\n"
           "  --banner-height PX   the stand-in host's bottom banner in device pixels\n"
           "                       (default 90; 0: no banner)\n"
           "  --no-host            run without the host's ad and activity classes\n"
           "  --mute               no sound\n"
           "  --no-draw            headless with no drawing at all (no GL): the same trace and\n"
           "                       dumps, many times faster; screenshots are refused\n"
           "  --draw-shots-only    headless, drawing only the frame before each screenshot\n"
           "                       or dump: the same trace and pictures, nearly as fast as\n"
           "                       --no-draw (with --no-draw: only those frames are walked)\n"
           "  --finish-frames      headless, each frame drawn to its end before the next, as in\n"
           "                       a window (by default the driver is waited for every 16th\n"
           "                       frame and skips what later frames cover): what frames cost\n"
           "  --fullscreen         start the window fullscreen\n"
           "  --record FILE        write the session in the window to FILE as a script, with\n"
           "                       the seed and the flags that shape the run in its first\n"
           "                       lines; --headless --script FILE plays it again\n"
           "  --rounds N           play the script N times in a row in one process (default 1):\n"
           "                       each round goes on from the state the one before left (no\n"
           "                       new launch); the memory used is printed on standard error\n"
           "                       after each round\n"
           "  --real-speed         in a window, play the script at the game's own speed (a\n"
           "                       frame every 1/60 s) to be watched, not as fast as it draws\n"
           "  --frame-stats FILE   in a window, write a line for every frame shown: the game's\n"
           "                       clock (s), the real time since the frame before and the CPU\n"
           "                       time of the whole process meanwhile, every thread (ms)\n"
           "  --version            the program's version\n"
           "  --help               this text\n"
           "\n"
           "Script commands, one a line, # starts a comment; X Y are design coordinates\n"
           "(1024 x 768, y up), F a finger number (default 0):\n"
           "  wait S | frames N | down X Y [F] | move X Y [F] | up X Y [F] | cancel X Y [F]\n"
           "  tap X Y | back | background | foreground | dump | screenshot FILE\n"
           "  prompt quit|stay (the answer to the next exit prompt)\n"
           "  seed N [D] (the game's random draws from here on as in a run seeded N, D draws\n"
           "  in) | quit (ends every round)\n"
           "A comment line \"# run: FLAGS\" before the first command (--record writes one) gives\n"
           "--seed, --frame-height, --banner-height and --no-host defaults for the run.\n";
}

std::string runnerVersion() {
    // The std::string comes first because two plain C strings cannot be joined with +. The newline
    // belongs to the result, as prepareRun prints it unchanged.
    return std::string("lumivale ") + LV_VERSION + "\n";
}
