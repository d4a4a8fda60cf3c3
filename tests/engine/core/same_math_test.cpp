// The engine's own sin, cos, exp, pow and atan2: the C library's special values, float results
// within one step of the C library's double results rounded to float, and, run on each
// processor (natively, and by the cross builds under emulation), the very same bits: the sums
// below were taken on x86-64 and must come out the same on arm64 and armhf.
#include "engine/core/same_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

namespace {

namespace m = lv::math;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;

// A float's neighbours are one step apart: the distance of a and b in steps.
int64_t steps(float a, float b) {
    int32_t ia = 0, ib = 0;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    if (ia < 0) ia = INT32_MIN - ia;
    if (ib < 0) ib = INT32_MIN - ib;
    return std::llabs(int64_t(ia) - int64_t(ib));
}

TEST(SameMath, TheSpecialValuesOfTheCLibrary) {
    struct Row {
        const char* what;
        double got, expected;
    };
    const Row rows[] = {
        {"sin(0)", m::sin(0.0), 0.0},
        {"cos(0)", m::cos(0.0), 1.0},
        {"exp(0)", m::exp(0.0), 1.0},
        {"exp(-1000) underflows", m::exp(-1000.0), 0.0},
        {"exp(1000) overflows", m::exp(1000.0), kInf},
        {"x^0", m::pow(-7.5, 0.0), 1.0},
        {"1^y", m::pow(1.0, kInf), 1.0},
        {"2^10 exactly", m::pow(2.0, 10.0), 1024.0},
        {"2^-10 exactly", m::pow(2.0, -10.0), 1.0 / 1024},
        {"a negative base, odd power", m::pow(-2.0, 3.0), -8.0},
        {"a negative base, even power", m::pow(-3.0, 2.0), 9.0},
        {"0^-1", m::pow(0.0, -1.0), kInf},
        {"-0^-1", m::pow(-0.0, -1.0), -kInf},
        {"0^0.5", m::pow(0.0, 0.5), 0.0},
        {"0.5^inf", m::pow(0.5, kInf), 0.0},
        {"4^-inf", m::pow(4.0, -kInf), 0.0},
        {"inf^-2", m::pow(kInf, -2.0), 0.0},
        {"-inf^3", m::pow(-kInf, 3.0), -kInf},
        {"atan2(0, -0) is pi", m::atan2(0.0, -0.0), kPi},
        {"atan2(-0, -1) is -pi", m::atan2(-0.0, -1.0), -kPi},
        {"atan2(1, 0)", m::atan2(1.0, 0.0), kPi / 2},
        {"atan2(-1, -0)", m::atan2(-1.0, -0.0), -kPi / 2},
        {"atan2(inf, -inf)", m::atan2(kInf, -kInf), 3 * kPi / 4},
        {"atan2(1, inf)", m::atan2(1.0, kInf), 0.0},
        {"atan2(1, 1) to the last bit", m::atan2(1.0, 1.0), kPi / 4},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.expected) << r.what;
    EXPECT_TRUE(std::signbit(m::sin(-0.0)));
    EXPECT_TRUE(std::signbit(m::atan2(-0.0, 1.0)));
    EXPECT_TRUE(std::signbit(m::pow(-0.0, 3.0)));
    EXPECT_TRUE(std::isnan(m::pow(-2.0, 0.5)));
    EXPECT_TRUE(std::isnan(m::sin(kInf)));
    EXPECT_TRUE(std::isnan(m::cos(std::nan(""))));
    EXPECT_TRUE(std::isnan(m::atan2(std::nan(""), 1.0)));
}

// Each function over the inputs the game gives it: angles of a few turns either way, the
// exponents of the easings, bases from 0 to 4, points all round the origin.
struct Sweep {
    const char* name;
    std::function<float(float)> ours;
    std::function<double(double)> theirs;
    float low, high;
};
const Sweep kSweeps[] = {
    {"sin", [](float x) { return m::sin(x); }, [](double x) { return std::sin(x); }, -40, 40},
    {"cos", [](float x) { return m::cos(x); }, [](double x) { return std::cos(x); }, -40, 40},
    {"exp", [](float x) { return m::exp(x); }, [](double x) { return std::exp(x); }, -30, 30},
    {"pow(2, x)", [](float x) { return m::pow(2.0f, x); },
     [](double x) { return std::pow(2.0, x); }, -20, 20},
    {"pow(x, 2.5)", [](float x) { return m::pow(x, 2.5f); },
     [](double x) { return std::pow(x, 2.5); }, 0, 4},
    {"atan2(x, 1 - x/3)", [](float x) { return m::atan2(x, 1 - x / 3); },
     [](double x) { return std::atan2(x, double(1 - float(x) / 3)); }, -9, 9},
};
constexpr int kPoints = 200000;

float at(const Sweep& s, int i) {
    return s.low + (s.high - s.low) * float(i) / kPoints;
}

TEST(SameMath, FloatResultsAreTheCLibrarysDoubleResultsRounded) {
    for (const Sweep& s : kSweeps) {
        int64_t worst = 0;
        for (int i = 0; i <= kPoints; ++i) {
            const float x = at(s, i);
            worst = std::max(worst, steps(s.ours(x), float(s.theirs(x))));
        }
        // A double result rounds to the same float but where it lies at a tie's last bits.
        EXPECT_LE(worst, 1) << s.name;
    }
}

TEST(SameMath, TheSameBitsOnEveryProcessor) {
    struct Sum {
        const char* name;
        uint64_t expected;
    };
    const Sum sums[] = {
        {"sin", 0x4369405907a32ebaull},         {"cos", 0x83ad24e38902812bull},
        {"exp", 0x930164b45f32c2fcull},         {"pow(2, x)", 0x15ad998cd4f0b391ull},
        {"pow(x, 2.5)", 0x1e111ee94b3d886bull}, {"atan2(x, 1 - x/3)", 0x2f008ca0e5fecc08ull},
    };
    for (size_t k = 0; k < std::size(kSweeps); ++k) {
        uint64_t h = 14695981039346656037ull;  // FNV-1a over the results' bits
        for (int i = 0; i <= kPoints; ++i) {
            const float y = kSweeps[k].ours(at(kSweeps[k], i));
            uint32_t bits = 0;
            std::memcpy(&bits, &y, 4);
            h = (h ^ bits) * 1099511628211ull;
        }
        EXPECT_EQ(h, sums[k].expected) << kSweeps[k].name << std::hex << " sums to 0x" << h;
    }
}

}  // namespace
