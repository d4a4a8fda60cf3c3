// Writing scripts: numbers that read back as the same float, frames counted between commands,
// the exit prompt's answer put ahead of the frame it came in, and the header's run line that
// the parser hands back as flags.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "platform/options.h"
#include "platform/script.h"
#include "platform/script_writer.h"

namespace {

TEST(ScriptWriter, NumbersArePlainShortDecimalsThatReadBackAsTheSameFloat) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {512, "512"},
        {0, "0"},
        {-0.0f, "0"},
        {0.5f, "0.5"},
        {-3, "-3"},
        // 320 pixels of a 960 px frame in design units: as many digits as the float needs.
        {320.0f * 1024 / 960, "341.33334"},
        {1e-3f, "0.001"},
        // Never an exponent, whatever the size (%g would give 3.3e+02 and 1e+05).
        {330, "330"},
        {100000, "100000"},
        {-99999.5f, "-99999.5"},
        {1.5e-5f, "0.000015"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scriptNumber(c.value), c.text) << c.value;
        EXPECT_EQ(std::strtof(scriptNumber(c.value).c_str(), nullptr), c.value) << c.value;
    }
}

TEST(ScriptWriter, FramesAreCountedBetweenCommandsAndTheAnswerGoesAheadOfItsFrame) {
    std::ostringstream out;
    {
        ScriptWriter w(out);
        for (int i = 0; i < 41; ++i) w.frame();
        w.touch("down", 512, 384, 0);
        w.frame();
        w.touch("move", 500.5f, 384, 0);
        w.touch("up", 500.5f, 384, 0);
        w.command("back");
        for (int i = 0; i < 3; ++i) w.frame();
        w.commandBeforeThisFrame("prompt stay");  // asked in the third frame
        w.frame();
        w.touch("cancel", 1, 2, 3);
        w.frame();
        w.frame();
    }  // the frames still counted are written at the end
    EXPECT_EQ(out.str(),
              "frames 41\n"
              "down 512 384\n"
              "frames 1\n"
              "move 500.5 384\n"
              "up 500.5 384\n"
              "back\n"
              "frames 2\n"
              "prompt stay\n"
              "frames 2\n"
              "cancel 1 2 3\n"
              "frames 2\n");
    const Script again = parseScript(out.str());
    ASSERT_EQ(again.error, "");
    EXPECT_EQ(again.commands.size(), 11u);
}

TEST(ScriptWriter, TheHeaderCarriesTheSeedAndTheFlagsThatShapeTheRun) {
    RunnerOptions o;
    o.frameHeight = 480;
    o.bannerHeight = 0;
    o.noHost = true;
    o.dataDir = "somewhere";  // where files go does not shape the run
    const std::string header = recordedHeader(o, 1234);
    const Script s = parseScript(header + "frames 1\n");
    ASSERT_EQ(s.error, "");
    EXPECT_EQ(s.runFlags, (std::vector<std::string>{"--seed", "1234", "--frame-height", "480",
                                                    "--banner-height", "0", "--no-host"}));
    const ParsedOptions back = parseRunnerOptions(s.runFlags);
    ASSERT_EQ(back.error, "");
    EXPECT_EQ(back.options.seed, 1234u);
    EXPECT_EQ(back.options.frameHeight, 480);
    EXPECT_EQ(back.options.bannerHeight, 0);
    EXPECT_TRUE(back.options.noHost);
}

TEST(ScriptWriter, ARunLineCountsOnlyBeforeTheFirstCommandAndCarriesOnlyRunFlags) {
    EXPECT_TRUE(parseScript("frames 1\n# run: --seed 3\n").runFlags.empty());
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"# run: --data-dir x\n", "line 1: a run line carries only --seed"},
        {"#\n# run: --seed\n", "line 2: --seed needs a value"},
    };
    for (const auto& c : bad) {
        const Script s = parseScript(c.text);
        EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << s.error;
        EXPECT_TRUE(s.runFlags.empty());
    }
}

}  // namespace
