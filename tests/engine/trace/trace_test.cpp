#include "engine/trace/trace.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(lv::trace::number(0.4f), "0.4");
}

TEST(Trace, LinesCarryTheVirtualTimeAndKind) {
    lv::trace::clear();
    lv::trace::setTime(420.0 / 60.0);
    lv::trace::emit("music", "play \"bg.mp3\" loop");
    lv::trace::setTime(1.0 / 60.0);
    lv::trace::emit("input", "off");
    lv::trace::emit("log", lv::trace::quote("say \"hi\"\n"));
    ASSERT_EQ(lv::trace::lines().size(), 3u);
    EXPECT_EQ(lv::trace::lines()[0], "7.000 music play \"bg.mp3\" loop");
    EXPECT_EQ(lv::trace::lines()[1], "0.017 input off");
    EXPECT_EQ(lv::trace::lines()[2], "0.017 log \"say \\\"hi\\\"\\n\"");
    EXPECT_EQ(lv::trace::details("input"), std::vector<std::string>{"off"});
    EXPECT_TRUE(lv::trace::details("inp").empty());
}

}  // namespace
