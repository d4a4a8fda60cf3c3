// The shared generator: reference MT19937 outputs, and whole-number draws worked out by hand
// from raw outputs with the downscaling rule (scaling = floor((2^32-1)/n), limit = scaling*n).
#include "engine/random/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using namespace lv::random;

TEST(Random, ReferenceOutputsOfTheGenerator) {
    struct Case {
        uint32_t seed;
        std::vector<uint32_t> first;
    };
    const Case cases[] = {
        {5489, {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u}},
        {1, {1791095845u, 4282876139u, 3093770124u, 4005303368u, 491263u}},
    };
    for (const Case& c : cases) {
        seed(c.seed);
        for (uint32_t expected : c.first) EXPECT_EQ(random32(), expected) << "seed " << c.seed;
    }
    seed(5489);
    engine().discard(9999);
    EXPECT_EQ(random32(), 4123659995u);  // the 10000th output of the default seed
}

TEST(Random, WholeNumbersByHandFromRawDraws) {
    // Seed 5489 gives 3499211612, 581869302, 3890346734, 3586334585, 545404204, 4161255391,
    // 3922919429, 949333985, 2715962298, ... The rows run in order on that one stream.
    struct Row {
        int low, high;
        int expected;
        const char* working;
    };
    const Row rows[] = {
        {1, 7, 6, "n=7, scaling 613566756: 3499211612/613566756 = 5, +1"},
        {1, 4, 1, "n=4, scaling 1073741823: 581869302/1073741823 = 0, +1"},
        {1, 12, 11, "n=12, scaling 357913941: 3890346734/357913941 = 10, +1"},
        {-2500, -2350, -2374, "n=151, scaling 28443492: 3586334585/28443492 = 126, -2500"},
        {-1500000000, 1499999999, -954595796, "n=3e9, scaling 1, limit 3e9: 545404204 - 1.5e9"},
        {-1500000000, 1499999999, -550666015,
         "4161255391 and 3922919429 are >= 3e9 and thrown away; 949333985 - 1.5e9"},
    };
    seed(5489);
    for (const Row& r : rows) EXPECT_EQ(randomInt(r.low, r.high), r.expected) << r.working;
    EXPECT_EQ(random32(), 2715962298u) << "the rejected draws were consumed, nothing more";
}

TEST(Random, RejectedDrawInTheVoiceRange) {
    // For n = 4, 7 and 12 the limit is 4294967292, so only the top four raw values are thrown
    // away. Seed 5257882 yields 4294967292 as its 32nd output, then 752344876, 53912028.
    // Kept, the draw would map to 4294967292/613566756 + 1 = 8, outside 1..7.
    seed(5257882);
    engine().discard(31);
    EXPECT_EQ(randomInt(1, 7), 2);  // 752344876/613566756 = 1, +1
    EXPECT_EQ(random32(), 53912028u);

    seed(5257882);
    engine().discard(31);
    EXPECT_EQ(randomInt(1, 4), 1);  // 752344876/1073741823 = 0, +1
}

TEST(Random, DistributionOnTheEngineMatchesRandomInt) {
    const std::pair<int, int> ranges[] = {{1, 7}, {1, 4}, {1, 12}, {526, 635}, {0, 2}, {14, 20}};
    std::vector<int> viaFunction, viaDistribution;
    seed(77);
    for (int i = 0; i < 200; ++i)
        for (auto [lo, hi] : ranges) viaFunction.push_back(randomInt(lo, hi));
    seed(77);
    for (int i = 0; i < 200; ++i)
        for (auto [lo, hi] : ranges) viaDistribution.push_back(UniformInt(lo, hi)(engine()));
    EXPECT_EQ(viaFunction, viaDistribution);
}

TEST(Random, RangeEdges) {
    seed(5489);
    EXPECT_EQ(randomInt(INT_MIN, INT_MAX), 3499211612 - 2147483648);  // the full span maps 1:1
    EXPECT_EQ(randomInt(5, 5), 5);
    EXPECT_EQ(random32(), 3890346734u) << "a single-value range still takes one draw";
    seed(5489);
    EXPECT_EQ(randomInt(7, 1), 6) << "a reversed range is read as 1..7";
}

TEST(Random, RealsFromOneDraw) {
    seed(2026);  // first output 942082305
    EXPECT_DOUBLE_EQ(randomReal(0.8, 1.0), 0.8 + 0.2 * 942082305.0 / 4294967296.0);
    seed(2026);
    EXPECT_FLOAT_EQ(randomReal(0.8f, 1.0f), 0.84386912f);
    for (int i = 0; i < 10000; ++i) {
        const float r = randomReal(0.8f, 1.0f);
        ASSERT_GE(r, 0.8f);
        ASSERT_LT(r, 1.0f);
    }
}

}  // namespace
