/*
 * Checks how the trace turns numbers into text, builds each line from the virtual time, kind and
 * details, and decides when lines reach a stream. The time, the collected lines and the stream are
 * state shared through free functions, so what one call sets holds for the emits after it. The
 * number tests only compare returned text.
 */
#include "engine/trace/trace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

TEST(Trace, NumbersPrintInTheirShortestExactForm) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0.4, "0.4"},
                 {1.0, "1"},
                 {-1.0, "-1"},
                 {0.875, "0.875"},
                 {-0.0, "0"},
                 {150.0, "150"},
                 {0.1 + 0.2, "0.30000000000000004"}};
    for (const Case& c : cases) EXPECT_EQ(lv::trace::number(c.value), c.text) << c.value;
    // Widened to double, 0.4f would print as 0.4000000059604645, so the float must be shortened at
    // its own precision.
    EXPECT_EQ(lv::trace::number(0.4f), "0.4");
}

// The browser build writes numbers without to_chars: it must give the very same text, ties of
// the last digit, whole numbers past the digits and the scientific form included.
TEST(Trace, NumbersByHandMatchTheLibrary) {
    const double cases[] = {0.4,
                            1,
                            -1,
                            0.875,
                            150,
                            0.1 + 0.2,
                            1e-7,
                            100000,
                            1e21,
                            1e22,
                            -2e-5,
                            7.0,
                            5.9604644775390625e-08,
                            1.5e300,
                            4.9e-324,
                            123456789012345680.0,
                            1.0 / 3};
    for (double v : cases) {
        EXPECT_EQ(lv::trace::numberByHand(v), lv::trace::number(v)) << v;
        EXPECT_EQ(lv::trace::numberByHand(float(v)), lv::trace::number(float(v))) << v;
    }
    std::mt19937_64 bits(20261224);
    for (int i = 0; i < 20000; ++i) {
        // Raw bits taken as a value reach every exponent, both signs and subnormals; the fixed
        // seed repeats the same draws on each run.
        const uint64_t b = bits();
        double d;
        float f;
        const uint32_t low = uint32_t(b);
        std::memcpy(&d, &b, sizeof d);
        std::memcpy(&f, &low, sizeof f);
        // An exponent of all ones means infinity or NaN, about 1 double in 2048 and 1 float in
        // 256; those are skipped.
        if (std::isfinite(d)) {
            ASSERT_EQ(lv::trace::numberByHand(d), lv::trace::number(d)) << b;
        }
        if (std::isfinite(f)) {
            ASSERT_EQ(lv::trace::numberByHand(f), lv::trace::number(f)) << low;
        }
        const float frameTime = float(b % 100000) / 60.0f;  // the kind the trace is full of
        ASSERT_EQ(lv::trace::numberByHand(frameTime), lv::trace::number(frameTime));
    }
}

TEST(Trace, LinesCarryTheVirtualTimeAndKind) {
    lv::trace::clear();
    lv::trace::setTime(420.0 / 60.0);
    lv::trace::emit("music", "play \"bg.mp3\" loop");
    // Time may step back; 1/60 is 0.01666..., rounded to 0.017 in the line.
    lv::trace::setTime(1.0 / 60.0);
    lv::trace::emit("input", "off");
    lv::trace::emit("log", lv::trace::quote("say \"hi\"\n"));
    ASSERT_EQ(lv::trace::lines().size(), 3u);
    EXPECT_EQ(lv::trace::lines()[0], "7.000 music play \"bg.mp3\" loop");
    EXPECT_EQ(lv::trace::lines()[1], "0.017 input off");
    EXPECT_EQ(lv::trace::lines()[2], "0.017 log \"say \\\"hi\\\"\\n\"");
    EXPECT_EQ(lv::trace::details("input"), std::vector<std::string>{"off"});
    // A kind matches whole: "inp" finds nothing although "input" starts with it.
    EXPECT_TRUE(lv::trace::details("inp").empty());
}

// Each line reaches the file at once, so that a run that dies leaves every line before it; in a
// block (a dump) the lines wait for the outermost block's end and go out together.
TEST(Trace, LinesAreFlushedEachOrABlockAtATime) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // The size comes from the system, so bytes still in the stdio buffer do not count and a
    // missing flush shows.
    auto written = [file] {
        struct stat st {};
        fstat(fileno(file), &st);
        return long(st.st_size);
    };
    lv::trace::setStream(file);
    lv::trace::setTime(0);
    lv::trace::emit("input", "off");
    const long one = written();
    EXPECT_EQ(one, long(std::strlen("0.000 input off\n")));
    {
        const lv::trace::Block outer;
        lv::trace::emit("node", "0 Scene");
        {
            const lv::trace::Block inner;
            lv::trace::emit("node", "1 Layer");
        }
        // The inner block has already ended here, so its end alone must not flush.
        EXPECT_EQ(written(), one) << "flushed before the outer block ended";
    }
    EXPECT_EQ(written(), one + long(std::strlen("0.000 node 0 Scene\n0.000 node 1 Layer\n")));
    // Detached before closing, so that no later emit writes to a closed file.
    lv::trace::setStream(nullptr);
    std::fclose(file);
}

}  // namespace
