// Scripts and runner flags: what each good line becomes, and that a bad line or flag is refused
// with its line number or flag name before anything runs.
#include <gtest/gtest.h>

#include <string>

#include "platform/options.h"
#include "platform/script.h"

namespace {

using Op = ScriptCommand::Op;
using namespace std::string_literals;

TEST(Script, EveryCommandWithItsArgumentsAndLineNumbers) {
    const Script s = parseScript(
        "# the demo\n"
        "wait 7\n"
        "wait 0.5   # half a second\n"
        "frames 3\n"
        "\n"
        "down 10 20\n"
        "move 10.5 -3 2\n"
        "up 1e2 7 2\n"
        "tap 512 384\n"
        "back\nbackground\nforeground\ndump\n"
        "screenshot title.png\n"
        "quit\n"
        "cancel 3 4 1\n"
        "prompt quit\nprompt stay\n"
        "seed 5489 109\nseed 4294967295");
    ASSERT_EQ(s.error, "");
    // An ASSERT, not an EXPECT: the checks below index up to commands[17], which would read past
    // the end of a shorter vector.
    ASSERT_EQ(s.commands.size(), 18u);
    EXPECT_EQ(s.commands[0].op, Op::Wait);
    // A wait is stored as frames, at 60 to the second: 7 s gives 7 * 60 = 420, and the 0.5 s below
    // gives 30. The comment after that 0.5 is cut off before the arguments are counted.
    EXPECT_EQ(s.commands[0].frames, 420);
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_EQ(s.commands[1].frames, 30);
    EXPECT_EQ(s.commands[2].op, Op::Frames);
    EXPECT_EQ(s.commands[2].frames, 3);
    EXPECT_EQ(s.commands[3].op, Op::Down);
    EXPECT_EQ(s.commands[3].line, 6);
    // The down names no finger, which reads as finger 0; the move and the up on the next lines
    // name finger 2.
    EXPECT_EQ(s.commands[3].finger, 0);
    EXPECT_FLOAT_EQ(s.commands[4].x, 10.5f);
    EXPECT_FLOAT_EQ(s.commands[4].y, -3.0f);
    EXPECT_EQ(s.commands[4].finger, 2);
    // Coordinates may use exponent notation: 1e2 is 100.
    EXPECT_FLOAT_EQ(s.commands[5].x, 100.0f);
    EXPECT_EQ(s.commands[6].op, Op::Tap);
    const Op tail[] = {Op::Back, Op::Background, Op::Foreground,
                       Op::Dump, Op::Screenshot, Op::Quit};
    // The tail covers commands 7 to 12, so the back is commands[7] and the quit commands[12].
    for (size_t i = 0; i < std::size(tail); ++i) EXPECT_EQ(s.commands[7 + i].op, tail[i]) << i;
    EXPECT_EQ(s.commands[11].file, "title.png");
    EXPECT_EQ(s.commands[12].line, 15);
    EXPECT_EQ(s.commands[13].op, Op::Cancel);
    EXPECT_EQ(s.commands[13].finger, 1);
    EXPECT_EQ(s.commands[14].op, Op::Prompt);
    // Both answers share Op::Prompt, and the flag alone tells them apart: true for quit, false for
    // stay.
    EXPECT_TRUE(s.commands[14].quit);
    EXPECT_FALSE(s.commands[15].quit);
    EXPECT_EQ(s.commands[16].op, Op::Seed);
    EXPECT_EQ(s.commands[16].seed, 5489u);
    EXPECT_EQ(s.commands[16].draws, 109);
    // The largest 32-bit value must survive unsigned. This line also has no line end after it, so
    // the last line counts without one, and a seed without a second number skips no draws.
    EXPECT_EQ(s.commands[17].seed, 4294967295u);
    EXPECT_EQ(s.commands[17].draws, 0);
}

TEST(Script, ABadLineIsRefusedWithItsNumberAndNothingIsKept) {
    const struct {
        // A std::string and not a char pointer, because two cases carry a NUL byte: their s suffix
        // keeps the full length, where a plain literal would be cut at the NUL and look like a
        // good line.
        std::string text;
        const char* error;
    } cases[] = {
        {"wait 1\njump 3 4\n", "line 2: unknown command \"jump\""},
        // A lone CR ends a line: the second line is the bad one, not a wait of three words.
        {"wait 1\rjump 3 4\r", "line 2: unknown command \"jump\""},
        {"wait 1\r\n\r\njump 3 4\r\n", "line 3: unknown command \"jump\""},
        // Numbers a run cannot use: no frame at all (overflow), or a run that never ends.
        {"wait 1e308\n", "line 1: wait takes at most 86400 seconds, not \"1e308\""},
        {"wait 1e17\n", "line 1: wait takes at most 86400 seconds"},
        {"frames 9000000000\n", "line 1: frames takes at most 5184000"},
        {"tap 1e30 5\n", "line 1: tap: design coordinates run from -100000 to 100000"},
        {"down 5 -3e38 1\n", "line 1: down: design coordinates run from"},
        {"wait 1\0junk\n"s, "line 1: a NUL byte in the line"},
        {"frames 2\ntap 1\0 2\n"s, "line 2: a NUL byte in the line"},
        {"screenshot ../../x.png\n", "line 1: screenshot: a relative name stays inside the data"},
        {"screenshot shots/../../x.png\n", "line 1: screenshot: a relative name stays"},
        {"wait\n", "line 1: wait takes 1 argument, not 0"},
        {"wait 1x\n", "line 1: wait needs seconds"},
        {"wait -1\n", "line 1: wait needs seconds"},
        {"frames 2.5\n", "line 1: frames needs a whole number"},
        {"\n\ntap 1\n", "line 3: tap takes 2 arguments, not 1"},
        {"tap 1 2 3\n", "line 1: tap takes 2 arguments, not 3"},
        {"down 1 2 3 4\n", "line 1: down takes 2 or 3 arguments, not 4"},
        {"down one 2\n", "line 1: down needs design coordinates"},
        {"up 1 2 -1\n", "line 1: up: the finger is a number from 0 to 9"},
        {"move 1 nan\n", "line 1: move needs design coordinates"},
        {"back now\n", "line 1: back takes 0 arguments, not 1"},
        {"screenshot\n", "line 1: screenshot takes 1 argument, not 0"},
        {"Wait 1\n", "line 1: unknown command \"Wait\""},
        {"prompt maybe\n", "line 1: prompt is answered quit or stay"},
        {"seed\n", "line 1: seed takes 1 or 2 arguments, not 0"},
        {"seed 4294967296\n", "line 1: seed needs a whole number from 0 to 4294967295"},
        {"seed -1\n", "line 1: seed needs a whole number"},
        {"seed 1 2.5\n", "line 1: seed: the draws to skip are a whole number from 0 to 100000000"},
        {"seed 1 100000001\n", "line 1: seed: the draws to skip"},
    };
    for (const auto& c : cases) {
        const Script s = parseScript(c.text);
        // rfind from position 0 can match only at the start, so an entry may give just the
        // beginning of its message. If the parser accepts a bad line, the error is empty, rfind
        // returns npos and the check fails.
        EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << c.text << " -> " << s.error;
        // Good lines before the bad one are dropped too: "wait 1" followed by "jump 3 4" leaves no
        // commands, so a caller can't play half a script.
        EXPECT_TRUE(s.commands.empty()) << c.text;
    }
}

// Each of the six lines holds a command, with CR LF, lone CR and LF mixed between them.
TEST(Script, AByteOrderMarkAndEveryLineEndReadAsPlainLines) {
    const Script s = parseScript(
        "\xEF\xBB\xBFwait 1\r\n"  // a byte-order mark, then CR LF
        "frames 2\r"              // a lone CR
        "tap 3 4\n"
        "screenshot shots/../a.png\r\n"
        "screenshot /any/where/b.png\r"
        "wait 86400");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.commands.size(), 6u);
    const Op ops[] = {Op::Wait, Op::Frames, Op::Tap, Op::Screenshot, Op::Screenshot, Op::Wait};
    for (size_t i = 0; i < std::size(ops); ++i) {
        EXPECT_EQ(s.commands[i].op, ops[i]) << i;
        EXPECT_EQ(s.commands[i].line, int(i) + 1) << i;
    }
    // The mark is skipped before the first word is read; left in place, it would be part of the
    // command's name.
    EXPECT_EQ(s.commands[0].frames, 60);
    // The name is kept as written, not shortened to a.png. One step up from shots only returns to
    // the data folder, unlike the refused shots/../../x.png.
    EXPECT_EQ(s.commands[3].file, "shots/../a.png");    // stays inside: allowed
    EXPECT_EQ(s.commands[4].file, "/any/where/b.png");  // absolute: the user's own choice
    // 86400 * 60 = 5184000, so the longest wait and the largest frames count are the same limit,
    // and the limit itself is accepted.
    EXPECT_EQ(s.commands[5].frames, 5184000);
}

TEST(RunnerFlags, DefaultsAndEveryFlag) {
    const ParsedOptions none = parseRunnerOptions({});
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.options.headless);
    EXPECT_EQ(none.options.frameHeight, 768);
    // The width follows from the height at 4:3: 768 * 4 / 3 = 1024, and the 720 given further down
    // makes 960.
    EXPECT_EQ(none.options.frameWidth(), 1024);
    // The seed is optional so that no seed given stays distinct from any number, 0 included.
    EXPECT_FALSE(none.options.seed.has_value());

    // A flag's value is the next argument, as a shell would split them, and flags with and without
    // values mix in any order here.
    const ParsedOptions all = parseRunnerOptions(
        {"--headless",   "--script",        "s.txt", "--trace",   "t.txt",    "--seed",
         "4294967295",   "--data-dir",      "d",     "--assets",  "a",        "--frame-height",
         "720",          "--banner-height", "0",     "--no-host", "--mute",   "--help",
         "--fullscreen", "--record",        "r.txt", "--version", "--rounds", "3",
         "--real-speed"});
    ASSERT_EQ(all.error, "");
    const RunnerOptions& o = all.options;
    EXPECT_TRUE(o.headless && o.noHost && o.mute && o.help && o.fullscreen && o.version);
    EXPECT_EQ(o.record, "r.txt");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.trace, "t.txt");
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.assets, "a");
    EXPECT_EQ(o.frameHeight, 720);
    EXPECT_EQ(o.frameWidth(), 960);
    // A banner height of 0 is a valid value, while a frame height of 0 is refused in the next
    // test.
    EXPECT_EQ(o.bannerHeight, 0);
    EXPECT_EQ(o.rounds, 3);
    EXPECT_TRUE(o.realSpeed);
    EXPECT_EQ(none.options.rounds, 1);
    EXPECT_FALSE(none.options.realSpeed || none.options.drawShotsOnly);
    // Drawing only for the screenshots is a way of running headless.
    const RunnerOptions shots = parseRunnerOptions({"--draw-shots-only"}).options;
    // Headless is implied without its own flag, but noDraw must stay off, since the screenshot
    // frames still have to be drawn.
    EXPECT_TRUE(shots.headless && shots.drawShotsOnly && !shots.noDraw);
}

TEST(RunnerFlags, BadFlagsNameThemselves) {
    const struct {
        // A flag given last has no following element to take as its value, which is what the
        // "needs a value" cases exercise.
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--script"}, "--script needs a value"},
        {{"--seed", "12x"}, "--seed: \"12x\" is not a whole number"},
        {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number"},
        {{"--frame-height", "0"}, "--frame-height: \"0\" is not a whole number"},
        {{"--banner-height"}, "--banner-height needs a value"},
        {{"--record"}, "--record needs a value"},
        {{"--fulscreen"}, "unknown argument \"--fulscreen\""},
        {{"--rounds", "0"}, "--rounds: \"0\" is not a whole number from 1 to 1000"},
        {{"--rounds"}, "--rounds needs a value"},
    };
    for (const auto& c : cases) {
        const ParsedOptions p = parseRunnerOptions(c.args);
        // A prefix match again, so the range that ends some messages need not be repeated in the
        // table.
        EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << p.error;
    }
}

}  // namespace
