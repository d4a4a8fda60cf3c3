// The desktop runner end to end: the built program run headless on small scripts, checked by
// its exit status, its trace file and the screenshots it wrote.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string trace, errors;
};

class RunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lumivale-runner-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static std::string slurp(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Plays `script` headless with the data folder and trace file in the test's folder; `env`
    // goes before the command (VARIABLE=value ...).
    RunResult play(const std::string& script, const std::string& flags = "",
                   const std::string& env = "") {
        std::ofstream(dir / "script.txt") << script;
        std::error_code ec;
        fs::remove(dir / "trace.txt", ec);
        const std::string command =
            env + " '" + std::getenv("LV_RUNNER") + "' --headless --script '" +
            (dir / "script.txt").string() + "' --data-dir '" + (dir / "data").string() +
            "' --trace '" + (dir / "trace.txt").string() + "' " + flags + " > '" +
            (dir / "out.txt").string() + "' 2> '" + (dir / "errors.txt").string() + "'";
        const int raw = std::system(command.c_str());
        RunResult run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.trace = slurp(dir / "trace.txt");
        run.errors = slurp(dir / "errors.txt");
        return run;
    }

    // The generated assets seen through links in the test's folder, without those `leaveOut`
    // picks by file name.
    fs::path assetsWithout(const std::function<bool(const std::string&)>& leaveOut) {
        const fs::path assets = dir / "assets";
        fs::create_directories(assets);
        for (const fs::directory_entry& e : fs::directory_iterator(std::getenv("LV_ASSETS"))) {
            if (!leaveOut(e.path().filename().string()))
                fs::create_symlink(e.path(), assets / e.path().filename());
        }
        return assets;
    }

    fs::path dir;
};

// Log lines of a trace whose text contains `part`.
int logLines(const std::string& trace, const std::string& part) {
    int n = 0;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.find(" log \"") != std::string::npos && line.find(part) != std::string::npos) ++n;
    }
    return n;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(RunnerTest, AScriptPlaysOnVirtualTimeIntoTheTraceAndAScreenshot) {
    const RunResult run = play(
        "# launch, a look at the tree, a trip to the background\n"
        "frames 1\n"
        "dump\n"
        "wait 0.5\n"
        "background\n"
        "wait 2\n"
        "foreground\n"
        "frames 3\n"
        "screenshot loading.png\n",
        "--frame-height 720 --banner-height 90");
    ASSERT_EQ(run.status, 0) << run.errors;

    // Launch happens before the first frame; every line carries the virtual time.
    EXPECT_TRUE(has(run.trace, "0.000 host com/quillon/rorireravi Show_Banner_Bottom ()V\n"))
        << run.trace;
    EXPECT_TRUE(has(run.trace, "0.000 scene loading_add\n"));
    EXPECT_TRUE(has(run.trace, "0.000 music play \"bg_wedding_game.mp3\" loop\n"));
    // The dump after frame 1: the loading layer shrunk for 90 px of a 720 px frame.
    EXPECT_TRUE(has(run.trace, "0.017 node 0 Scene "));
    EXPECT_TRUE(has(run.trace, "0.017 node 1 loading_add z=0 tag=-1 pos=(0,0) scale=(1,0.875)"))
        << run.trace;
    // The background stops the clock: the pause and the resume carry the same time.
    EXPECT_TRUE(has(run.trace, "0.533 music pause\n0.533 music resume\n")) << run.trace;
    EXPECT_FALSE(has(run.trace, "store flush"));

    // 960 x 720 pixels, the banner's 90 px strip drawn at the bottom over the game.
    SDL_Surface* shot = IMG_Load((dir / "data" / "loading.png").c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ABGR8888, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 960);
    EXPECT_EQ(rgba->h, 720);
    auto pixel = [&](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        return SDL_Color{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
    };
    const SDL_Color banner = pixel(20, 720 - 45);
    EXPECT_EQ(int(banner.r), 58);
    EXPECT_EQ(int(banner.g), 84);
    EXPECT_EQ(int(banner.b), 112);
    const SDL_Color above = pixel(20, 720 - 100);
    EXPECT_FALSE(above.r == 58 && above.g == 84 && above.b == 112);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

// The GL context opens while the game launches; when it cannot open, the run says so before
// launch's own lines, as when the context opened first, and draws nothing.
TEST_F(RunnerTest, WithoutAGlContextTheRunSaysSoBeforeLaunchAndDrawsNothing) {
    const RunResult run = play("frames 1\nscreenshot none.png\n", "", "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(run.status, 1) << run.errors;
    const size_t noContext = run.trace.find("0.000 log \"headless: no offscreen GL context");
    const size_t store = run.trace.find("0.000 store set FirstTime bool true\n");
    const size_t scene = run.trace.find("0.000 scene loading_add\n");
    ASSERT_NE(noContext, std::string::npos) << run.trace;
    ASSERT_NE(scene, std::string::npos) << run.trace;
    EXPECT_LT(noContext, store) << run.trace;
    EXPECT_LT(store, scene);
    EXPECT_GE(logLines(run.trace, "graphics: cannot open a 1024x768 window"), 1) << run.trace;
    EXPECT_LT(run.trace.find("graphics: cannot open"), noContext);
    EXPECT_EQ(logLines(run.trace, "lumivale_native_startup"), 1) << run.trace;
    EXPECT_FALSE(fs::exists(dir / "data" / "none.png"));
}

TEST_F(RunnerTest, WithoutTheHostNothingAnswersAndTheScreensKeepTheirHeight) {
    const RunResult run = play("frames 1\ndump\nback\nframes 1\n", "--no-host");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(has(run.trace, "node 1 loading_add z=0 tag=-1 pos=(0,0) scale=(1,1)")) << run.trace;
    EXPECT_FALSE(has(run.trace, "log \"host:"));
}

TEST_F(RunnerTest, WithoutTheDefaultFontTheBannerSaysSoOnceNotEveryFrame) {
    const fs::path assets =
        assetsWithout([](const std::string& name) { return name == "DejaVuSans.ttf"; });
    const RunResult run = play("wait 2\n", "--assets '" + assets.string() + "'");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(logLines(run.trace, "no default font DejaVuSans.ttf"), 1) << run.trace;
}

// On the null renderer as well, --draw-shots-only walks the scene only in the frames that a
// screenshot or a dump shows: the banner's label, made the first time it is drawn, says that it
// has no font in the frame before the dump, and never in a run without one.
TEST_F(RunnerTest, WithNoDrawShotsOnlyWalksOnlyTheFrameBeforeEachDump) {
    const fs::path assets =
        assetsWithout([](const std::string& name) { return name == "DejaVuSans.ttf"; });
    const std::string flags = "--no-draw --draw-shots-only --assets '" + assets.string() + "'";
    const RunResult dumped = play("wait 1\ndump\nwait 1\n", flags);
    ASSERT_EQ(dumped.status, 0) << dumped.errors;
    EXPECT_EQ(logLines(dumped.trace, "no default font"), 1) << dumped.trace;
    EXPECT_TRUE(has(dumped.trace, "1.000 log \"Label: no font")) << dumped.trace;
    const RunResult plain = play("wait 2\n", flags);
    ASSERT_EQ(plain.status, 0) << plain.errors;
    EXPECT_EQ(logLines(plain.trace, "no default font"), 0) << plain.trace;
}

// Real processes and real signals: the wait for the run to start and for it to end are bounded.
TEST_F(RunnerTest, SigtermAndSigintEndAHeadlessRunPromptlyWithItsTraceWritten) {
    using Clock = std::chrono::steady_clock;
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // The first wait's end flushes the trace, which tells that the run has started; the
        // second would run for a day of virtual time.
        std::ofstream(dir / "script.txt") << "wait 1\nwait 86400\n";
        std::error_code ec;
        fs::remove(dir / "trace.txt", ec);
        const std::string runner = std::getenv("LV_RUNNER");
        const std::string script = (dir / "script.txt").string(), data = (dir / "data").string(),
                          trace = (dir / "trace.txt").string(),
                          errors = (dir / "errors.txt").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, 2);
            ::execl(runner.c_str(), runner.c_str(), "--headless", "--script", script.c_str(),
                    "--data-dir", data.c_str(), "--trace", trace.c_str(), (char*)nullptr);
            std::_Exit(127);
        }
        ASSERT_GT(pid, 0);
        const auto started = Clock::now();
        while (!has(slurp(dir / "trace.txt"), "scene loading_add") &&
               Clock::now() - started < std::chrono::seconds(60)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(pid, signal);
        const auto signalled = Clock::now();
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() - signalled > std::chrono::seconds(10)) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ADD_FAILURE() << "still running 10 s after the signal";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(WIFEXITED(status)) << slurp(dir / "errors.txt");
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        // Everything up to the end is there, the line that says why last.
        const std::string written = slurp(dir / "trace.txt");
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written.back(), '\n');
        const size_t lastLine = written.rfind('\n', written.size() - 2);
        EXPECT_TRUE(has(written.substr(lastLine + 1),
                        "log \"runner: stopped by signal " + std::to_string(signal) + "\""))
            << written.substr(lastLine + 1);
    }
}

// A frame that never ends (stuck_frame_runner spins in frame 30, as a decoder caught in a loop
// would): the signal still ends the process, with its status. The waits are bounded: for the
// frame to be stuck, and for the end after the signal (5 s, against the promised second).
TEST_F(RunnerTest, AStopSignalEndsARunWhoseFrameNeverEnds) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::ofstream(dir / "script.txt") << "wait 10\n";
        const std::string runner = std::getenv("LV_STUCK_RUNNER");
        const std::string script = (dir / "script.txt").string(), data = (dir / "data").string(),
                          trace = (dir / "trace.txt").string(),
                          errors = (dir / "errors.txt").string(), assets = std::getenv("LV_ASSETS");
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, 2);
            ::execl(runner.c_str(), runner.c_str(), "--headless", "--no-draw", "--script",
                    script.c_str(), "--data-dir", data.c_str(), "--trace", trace.c_str(),
                    "--assets", assets.c_str(), (char*)nullptr);
            std::_Exit(127);
        }
        ASSERT_GT(pid, 0);
        ::close(out[1]);
        // Reads what the runner says until `until` is in it or its output ends; false when
        // `ms` pass first.
        std::string said;
        auto readUntil = [&](const char* until, int ms) {
            pollfd p{out[0], POLLIN, 0};
            while (until == nullptr || !has(said, until)) {
                if (::poll(&p, 1, ms) <= 0) return false;
                char buffer[256];
                const ssize_t n = ::read(out[0], buffer, sizeof buffer);
                if (n <= 0) return until == nullptr;
                said.append(buffer, size_t(n));
            }
            return true;
        };
        const bool stuck = readUntil("stuck\n", 60000);
        EXPECT_TRUE(stuck) << said;
        ::kill(pid, signal);
        const bool ended = stuck && readUntil(nullptr, 5000);
        EXPECT_TRUE(ended) << "still running 5 s after the signal";
        if (!ended) ::kill(pid, SIGKILL);
        ::close(out[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << slurp(dir / "errors.txt");
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_TRUE(has(slurp(dir / "errors.txt"), "in a frame that did not end"))
            << slurp(dir / "errors.txt");
        // The trace holds what the run did before it got stuck.
        EXPECT_TRUE(has(slurp(dir / "trace.txt"), "0.000 scene loading_add\n"));
    }
}

TEST_F(RunnerTest, OnAnEmptyAssetFolderLevel1IsPlayedToItsEndWithPlaceholders) {
    fs::create_directories(dir / "empty");
    // Every picture and skeleton is a 64 x 64 placeholder centred where the art would be, so
    // each point below is an object's own position (layer coordinates: no banner).
    const RunResult run = play(
        "wait 10.5\n"    // the start-up pass, then the title's 3 s without touches
        "tap 170 218\n"  // Play, the transition pass and level select
        "wait 5\n"
        "tap 512 384\n"  // level 1's icon, the fade, the story overlay
        "wait 3.5\n"
        "tap 516 143\n"
        "wait 2.5\n"
        "tap 526 191\n"
        "wait 1.5\n"
        "tap 303 286\n"  // the phone
        "wait 1\n"
        "tap 485 638\n"  // the curtain
        "wait 1\n"
        "down 367 66\nframes 1\nmove 300 110\nframes 1\nmove 188 141\nframes 1\n"
        "up 188 141\nwait 1\n"  // the towel onto the camera
        "down 374 285\nframes 1\nmove 420 360\nframes 1\nmove 463 440\nframes 1\n"
        "up 463 440\nwait 3\n"  // the glass to the couple
        "tap 326 159\n"         // the side girl walks out, then the side boy
        "wait 6\n"
        "tap 97 288\n"
        "wait 6.5\n"
        "tap 922 492\n"  // the door: the seventh task, the ending, the complete layer
        "wait 8\n",
        "--assets '" + (dir / "empty").string() + "' --banner-height 0");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(has(run.trace, " scene level_1 fade 1.0\n"));
    EXPECT_TRUE(has(run.trace, " log \"totalFound 7\"\n"));
    EXPECT_TRUE(has(run.trace, " add Level_Complate z=1200\n")) << run.trace;
    // One log line a missing file: no line of a loader comes twice.
    std::map<std::string, int> seen;
    std::istringstream lines(run.trace);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(" log \"");
        if (at != std::string::npos) ++seen[line.substr(at)];
    }
    int loaderLines = 0;
    for (const auto& [text, count] : seen) {
        for (const char* loader :
             {"texture:", "skeleton:", "audio:", "Label:", "ParticleSystem:", "shader:"}) {
            if (text.find(std::string("\"") + loader) == std::string::npos) continue;
            ++loaderLines;
            EXPECT_EQ(count, 1) << text;
        }
    }
    EXPECT_EQ(seen[" log \"texture: cannot load \\\"Phone_On.png\\\", drawing a placeholder\""], 1);
    EXPECT_GT(loaderLines, 50);
}

TEST_F(RunnerTest, ABadLineStopsTheRunBeforeItStarts) {
    const RunResult run = play("frames 1\n\njump 3 4\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(has(run.errors, "line 3: unknown command \"jump\"")) << run.errors;
    EXPECT_EQ(run.trace, "");
    EXPECT_FALSE(fs::exists(dir / "data" / "lumivale_store.json"));
}

// --script takes a regular file of at most 64 MiB: a folder, an endless device, a named pipe
// (whose open would wait for a writer) and a larger file are refused at once with status 2,
// before anything starts. `timeout` turns a run that never starts into a failure.
TEST_F(RunnerTest, AScriptThatIsNotARegularFileOfBoundedSizeIsRefused) {
    fs::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    {
        std::ofstream big(dir / "big.txt");
        big << "frames 1\n";
    }
    fs::resize_file(dir / "big.txt", (size_t(64) << 20) + 1);  // sparse: nothing is written
    const struct {
        fs::path script;
        const char* said;
    } cases[] = {
        {dir / "folder", "is not a regular file"},       {"/dev/zero", "is not a regular file"},
        {dir / "pipe", "is not a regular file"},         {dir / "big.txt", "is larger than 64 MiB"},
        {dir / "missing.txt", "cannot read the script"},
    };
    for (const auto& c : cases) {
        const std::string command =
            std::string("timeout 60 '") + std::getenv("LV_RUNNER") + "' --headless --script '" +
            c.script.string() + "' --data-dir '" + (dir / "data").string() + "' > '" +
            (dir / "out.txt").string() + "' 2> '" + (dir / "errors.txt").string() + "'";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << c.script << ": " << raw;
        EXPECT_TRUE(has(slurp(dir / "errors.txt"), c.script.string())) << c.script;
        EXPECT_TRUE(has(slurp(dir / "errors.txt"), c.said)) << slurp(dir / "errors.txt");
        EXPECT_EQ(slurp(dir / "out.txt"), "");  // nothing was played
    }
}

// A failure to write is a failed run, said on standard error, never a success: a screenshot in
// a folder that is not there or on a full disk, and a trace on a full disk as a file or as
// standard output.
TEST_F(RunnerTest, AScreenshotOrATraceThatCannotBeWrittenFailsTheRun) {
    for (const char* shot : {"missing-folder/shot.png", "/dev/full"}) {
        const RunResult run =
            play(std::string("frames 1\nscreenshot ") + shot + "\nframes 1\ndump\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(has(run.errors, std::string("line 2: screenshot ") + shot + " failed"))
            << run.errors;
        EXPECT_TRUE(has(run.trace, "0.033 node 0 Scene"));  // the run went on to its end
    }
    std::ofstream(dir / "script.txt") << "frames 2\n";
    const struct {
        const char *flags, *named;
    } traces[] = {{"--trace /dev/full", "/dev/full"}, {"--trace - > /dev/full", "standard output"}};
    for (const auto& t : traces) {
        const std::string command = std::string("'") + std::getenv("LV_RUNNER") +
                                    "' --headless --script '" + (dir / "script.txt").string() +
                                    "' --data-dir '" + (dir / "data").string() + "' " + t.flags +
                                    " 2> '" + (dir / "errors.txt").string() + "'";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << t.flags << ": " << raw;
        EXPECT_TRUE(has(slurp(dir / "errors.txt"),
                        std::string("the trace could not be written to ") + t.named))
            << slurp(dir / "errors.txt");
    }
}

// The trace's node lines (a dump), without their times.
std::string nodeLines(const std::string& trace) {
    std::istringstream in(trace);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (const size_t at = line.find(" node "); at != std::string::npos)
            out += line.substr(at) + "\n";
    }
    return out;
}

TEST_F(RunnerTest, RoundsGoOnFromWhereTheRoundBeforeLeftAndSayWhatMemoryTheyUse) {
    const RunResult run = play("frames 2\ndump\n", "--rounds 3");
    ASSERT_EQ(run.status, 0) << run.errors;
    // No new launch between rounds: one start-up, and the clock runs on.
    EXPECT_TRUE(has(run.trace, "0.033 node 0 Scene"));
    EXPECT_TRUE(has(run.trace, "0.067 node 0 Scene"));
    EXPECT_TRUE(has(run.trace, "0.100 node 0 Scene"));
    EXPECT_EQ(run.trace.find("scene loading_add"), run.trace.rfind("scene loading_add"));
    // The memory goes to standard error only, after every round.
    for (const char* round : {"round 1 of 3 played at 0.0333", "round 2 of 3 played at 0.0666",
                              "round 3 of 3 played at 0.1 s"}) {
        EXPECT_TRUE(has(run.errors, std::string("lumivale: ") + round)) << run.errors;
    }
    EXPECT_TRUE(has(run.errors, " s: peak RSS ")) << run.errors;
    EXPECT_FALSE(has(run.trace, "RSS"));

    // quit ends every round, not only its own.
    const RunResult quit = play("frames 1\ndump\nquit\n", "--rounds 3");
    EXPECT_EQ(quit.status, 0) << quit.errors;
    EXPECT_EQ(quit.trace.find("node 0 Scene"), quit.trace.rfind("node 0 Scene"));
}

TEST_F(RunnerTest, ASeedLineStartsTheDrawsAgainAsARunWithThatSeed) {
    // The title draws its sparkles when it is built at 7.0 s; the dump shows their sizes, with
    // or without drawing.
    const std::string seeded = nodeLines(play("wait 7.1\ndump\n", "--seed 9 --no-draw").trace);
    ASSERT_NE(seeded, "");
    EXPECT_EQ(nodeLines(play("seed 9\nwait 7.1\ndump\n", "--seed 1 --no-draw").trace), seeded);
    EXPECT_NE(nodeLines(play("seed 9 3\nwait 7.1\ndump\n", "--seed 1 --no-draw").trace), seeded);
}

TEST_F(RunnerTest, DrawingOnlyForTheScreenshotsGivesTheSameTraceAndPictures) {
    const std::string script = "wait 7.5\nscreenshot a.png\ndump\nwait 0.5\nscreenshot b.png\n";
    const RunResult every = play(script);
    ASSERT_EQ(every.status, 0) << every.errors;
    const std::string a = slurp(dir / "data" / "a.png"), b = slurp(dir / "data" / "b.png");
    ASSERT_FALSE(a.empty() || b.empty());
    ASSERT_NE(a, b);  // the title moves: each picture is of its own frame
    fs::remove_all(dir / "data");
    const RunResult shots = play(script, "--draw-shots-only");
    ASSERT_EQ(shots.status, 0) << shots.errors;
    EXPECT_EQ(shots.trace, every.trace);
    EXPECT_EQ(slurp(dir / "data" / "a.png"), a);
    EXPECT_EQ(slurp(dir / "data" / "b.png"), b);
}

TEST_F(RunnerTest, TheFoldersOfTheTraceAndTheDataAreMadeAsNamed) {
    // As README's command on a fresh clone: out/demo/ does not exist yet.
    const fs::path out = dir / "out" / "demo";
    std::ofstream(dir / "script.txt") << "frames 2\n";
    const std::string command =
        std::string("'") + std::getenv("LV_RUNNER") + "' --headless --script '" +
        (dir / "script.txt").string() + "' --data-dir '" + out.string() + "' --trace '" +
        (out / "trace.txt").string() + "' 2> '" + (dir / "errors.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << slurp(dir / "errors.txt");
    EXPECT_TRUE(has(slurp(out / "trace.txt"), "0.000 scene loading_add\n"));
    EXPECT_TRUE(fs::exists(out / "lumivale_store.json"));
}

TEST_F(RunnerTest, AnInstalledProgramFindsItsAssetsInItsPrefix) {
    // The layout cmake --install makes: bin/lumivale and share/lumivale/assets.
    fs::create_directories(dir / "prefix" / "bin");
    fs::create_directories(dir / "prefix" / "share" / "lumivale");
    fs::copy_file(std::getenv("LV_RUNNER"), dir / "prefix" / "bin" / "lumivale");
    fs::create_directory_symlink(std::getenv("LV_ASSETS"),
                                 dir / "prefix" / "share" / "lumivale" / "assets");
    std::ofstream(dir / "script.txt") << "frames 1\n";
    const std::string command =
        "'" + (dir / "prefix" / "bin" / "lumivale").string() + "' --headless --script '" +
        (dir / "script.txt").string() + "' --data-dir '" + (dir / "data").string() + "' > '" +
        (dir / "out.txt").string() + "' 2> '" + (dir / "errors.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << slurp(dir / "errors.txt");
    EXPECT_TRUE(has(slurp(dir / "out.txt"), "0.000 scene loading_add\n"));
}

TEST_F(RunnerTest, HelpListsEveryFlagAndCommand) {
    const std::string command = std::string("'") + std::getenv("LV_RUNNER") + "' --help > '" +
                                (dir / "help.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string help = slurp(dir / "help.txt");
    for (const char* word : {"--headless",
                             "--script",
                             "--trace",
                             "--seed",
                             "--data-dir",
                             "--assets",
                             "--frame-height",
                             "--banner-height",
                             "--no-host",
                             "--mute",
                             "--no-draw",
                             "--help",
                             "wait S",
                             "frames N",
                             "down X Y [F]",
                             "tap X Y",
                             "back",
                             "background",
                             "foreground",
                             "dump",
                             "screenshot FILE",
                             "quit",
                             "--fullscreen",
                             "--record FILE",
                             "--version",
                             "cancel X Y [F]",
                             "prompt quit|stay",
                             "seed N [D]",
                             "--rounds N",
                             "--real-speed",
                             "--frame-stats FILE",
                             "--finish-frames",
                             "--draw-shots-only",
                             "# run:",
                             "F11",
                             "in a window, then the player goes on"}) {
        EXPECT_TRUE(has(help, word)) << word;
    }
    const std::string version = std::string("'") + std::getenv("LV_RUNNER") + "' --version > '" +
                                (dir / "version.txt").string() + "'";
    ASSERT_EQ(std::system(version.c_str()), 0);
    EXPECT_EQ(slurp(dir / "version.txt").rfind("lumivale ", 0), 0u);
}

}  // namespace
