// Range reduction by a constant split in three (the product of a whole number below 2^26 with
// each part is exact), then Taylor series short enough that the first term left out is far below
// a double's last bit. ldexp, floor, frexp and sqrt are exact operations, the same everywhere.
#include "engine/core/same_math.h"

#include <array>
#include <cmath>
#include <iterator>
#include <limits>

namespace lv::math {
namespace {

// pi/2 and ln 2, each the sum of three doubles: 26 bits, 26 bits, the rest.
constexpr double kPio2[3] = {0x1.921fb5p+0, 0x1.110b46p-26, 0x1.1a62633145c07p-54};
constexpr double kLn2[3] = {0x1.62e42f8p-1, 0x1.be8e7b8p-27, 0x1.35793c7673008p-53};
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The sum of c[i] * x^i, the highest power first; c[0] is the constant.
template <typename Coefficients>
double horner(const Coefficients& c, double x) {
    const int n = int(std::size(c));
    double s = c[n - 1];
    for (int i = n - 2; i >= 0; --i) s = s * x + c[i];
    return s;
}

// 1/n! with the signs of sin and cos: sin r = r * S(r^2), cos r = C(r^2), |r| <= pi/4.
constexpr double kSin[] = {1.0,
                           -1.0 / 6,
                           1.0 / 120,
                           -1.0 / 5040,
                           1.0 / 362880,
                           -1.0 / 39916800,
                           1.0 / 6227020800,
                           -1.0 / 1307674368000,
                           1.0 / 355687428096000,
                           -1.0 / 121645100408832000,
                           1.0 / 51090942171709440000.0};
constexpr double kCos[] = {1.0,
                           -1.0 / 2,
                           1.0 / 24,
                           -1.0 / 720,
                           1.0 / 40320,
                           -1.0 / 3628800,
                           1.0 / 479001600,
                           -1.0 / 87178291200,
                           1.0 / 20922789888000,
                           -1.0 / 6402373705728000,
                           1.0 / 2432902008176640000.0,
                           -1.0 / 1124000727777607680000.0};

// 1/n!: e^r = sum of r^n / n!, |r| <= ln 2 / 2.
constexpr auto kExp = [] {
    std::array<double, 18> c{};
    c[0] = 1;
    for (int n = 1; n < 18; ++n) c[n] = c[n - 1] / n;
    return c;
}();

// x = k * pi/2 + r: the quadrant k mod 4 and r.
double reduce(double x, int& quadrant) {
    const double k = std::floor(x / kHalfPi + 0.5);
    quadrant = int(std::fmod(k, 4.0));
    if (quadrant < 0) quadrant += 4;
    return ((x - k * kPio2[0]) - k * kPio2[1]) - k * kPio2[2];
}

double sinNear(double r) {
    return r * horner(kSin, r * r);
}
double cosNear(double r) {
    return horner(kCos, r * r);
}

// sin(q * pi/2 + r).
double sinOfQuadrant(int q, double r) {
    switch (q % 4) {
        case 0:
            return sinNear(r);
        case 1:
            return cosNear(r);
        case 2:
            return -sinNear(r);
        default:
            return -cosNear(r);
    }
}

// atan z for 0 <= z <= 1: two halvings, atan z = 2 atan(z / (1 + sqrt(1 + z^2))), bring z under
// tan(pi/16) ~ 0.199, where the series z - z^3/3 + z^5/5 - ... to z^35 is exact to the last bit.
double atanUnit(double z) {
    if (z == 1) return kHalfPi / 2;
    for (int i = 0; i < 2; ++i) z = z / (1 + std::sqrt(1 + z * z));
    const double z2 = z * z;
    double s = 0;
    for (int n = 35; n >= 3; n -= 2) s = (s + ((n / 2) % 2 ? -1.0 : 1.0) / n) * z2;
    return 4 * (z + z * s);
}

// ln x for a finite x > 0: x = m * 2^e with m in [sqrt(1/2), sqrt(2)), ln m = 2 atanh f with
// f = (m - 1) / (m + 1), |f| < 0.172, the series to f^31.
double logPositive(double x) {
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < 0x1.6a09e667f3bcdp-1) {  // sqrt(1/2)
        m *= 2;
        --e;
    }
    const double f = (m - 1) / (m + 1), f2 = f * f;
    double s = 0;
    for (int n = 31; n >= 3; n -= 2) s = (s + 1.0 / n) * f2;
    return e * kLn2[2] + 2 * (f + f * s) + e * kLn2[1] + e * kLn2[0];
}

// 2^y, exact for a whole y.
double exp2(double y) {
    if (std::isnan(y)) return y;
    if (y > 1100) return HUGE_VAL;
    if (y < -1100) return 0;
    const double k = std::floor(y + 0.5);
    const double f = y - k;  // exact
    const double e = f == 0 ? 1.0 : exp(f * (kLn2[0] + kLn2[1] + kLn2[2]));
    return std::ldexp(e, int(k));
}

bool isWhole(double y) {
    return std::floor(y) == y;
}

// x^n for a whole n by squaring: exact wherever the result is a double, as 3^2 = 9 must be.
double wholePower(double x, double y) {
    double result = 1, square = x;
    for (auto n = static_cast<unsigned>(std::fabs(y)); n; n >>= 1) {
        if (n & 1) result *= square;
        square *= square;
    }
    return y < 0 ? 1 / result : result;
}
bool isOdd(double y) {
    return isWhole(y) && std::fabs(std::fmod(y, 2.0)) == 1;
}

}  // namespace

double sin(double x) {
    if (!std::isfinite(x)) return kNaN;
    if (x == 0) return x;  // keeps the sign of zero
    int q = 0;
    const double r = reduce(x, q);
    return sinOfQuadrant(q, r);
}

double cos(double x) {
    if (!std::isfinite(x)) return kNaN;
    int q = 0;
    const double r = reduce(x, q);
    return sinOfQuadrant(q + 1, r);  // cos x = sin(x + pi/2)
}

double exp(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.8) return HUGE_VAL;
    if (x < -745.2) return 0;
    // x = k ln 2 + r, |r| <= ln 2 / 2; e^r by its series to r^17 / 17!.
    const double k = std::floor(x / kLn2[0] + 0.5);
    const double r = ((x - k * kLn2[0]) - k * kLn2[1]) - k * kLn2[2];
    const double s = horner(kExp, r);
    // Two steps, so that neither the scale nor a near-subnormal result overflows on the way.
    const int half = int(k) / 2;
    return std::ldexp(std::ldexp(s, half), int(k) - half);
}

double pow(double x, double y) {
    if (y == 0 || x == 1) return 1;
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    if (x == 2) return exp2(y);
    if (x == 0) {
        if (y < 0) return isOdd(y) ? std::copysign(HUGE_VAL, x) : HUGE_VAL;
        return isOdd(y) ? x : 0.0;
    }
    if (std::isinf(y)) {
        const double ax = std::fabs(x);
        if (ax == 1) return 1;
        return (ax > 1) == (y > 0) ? HUGE_VAL : 0.0;
    }
    if (std::isinf(x)) {
        const double big = y > 0 ? HUGE_VAL : 0.0;
        return x < 0 && isOdd(y) ? -big : big;
    }
    if (isWhole(y) && std::fabs(y) <= 64) return wholePower(x, y);
    if (x < 0) {
        if (!isWhole(y)) return kNaN;
        const double p = exp(y * logPositive(-x));
        return isOdd(y) ? -p : p;
    }
    return exp(y * logPositive(x));
}

double atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    const double ax = std::fabs(x), ay = std::fabs(y);
    double a = 0;
    if (ay == 0) {
        a = 0;
    } else if (std::isinf(ax) && std::isinf(ay)) {
        a = kHalfPi / 2;
    } else if (ay <= ax) {
        a = atanUnit(ay / ax);
    } else {
        a = kHalfPi - atanUnit(ax / ay);
    }
    if (std::signbit(x)) a = kPi - a;
    return std::copysign(a, y);
}

}  // namespace lv::math
