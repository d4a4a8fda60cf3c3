// sin, cos, exp, pow and atan2 that give the same bits on every processor the game runs on. The
// C libraries do not: at the last bit armhf's cosf, sin, cos, exp and pow, and arm64's atan2f,
// differ from x86-64's (whose own results hang on whether the CPU has fused multiply-add). These
// are built from + - * / and sqrt alone, each rounded exactly by IEEE 754, evaluated in double,
// so a float result is the true value correctly rounded but for the rarest near-ties. Relies on
// the build's -ffp-contract=off (cmake/lumivale.cmake): a fused step would round otherwise.
#pragma once

namespace lv::math {

double sin(double x);
double cos(double x);
double exp(double x);
// x to the power y, the C library's special cases kept: 0^y, 1^y, x^0, negative x with a whole y.
double pow(double x, double y);
// The angle of (x, y) in (-pi, pi], signed zeros and infinities as the C library has them.
double atan2(double y, double x);

inline float sin(float x) {
    return float(sin(double(x)));
}
inline float cos(float x) {
    return float(cos(double(x)));
}
inline float exp(float x) {
    return float(exp(double(x)));
}
inline float pow(float x, float y) {
    return float(pow(double(x), double(y)));
}
inline float atan2(float y, float x) {
    return float(atan2(double(y), double(x)));
}

}  // namespace lv::math
