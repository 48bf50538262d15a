#include "engine/core/StableMath.h"

#include <cmath>
#include <limits>

namespace bf {
namespace {

constexpr double cPi = 3.14159265358979311600e+00;
constexpr double cHalfPi = 1.57079632679489655800e+00;
constexpr double cTwoOverPi = 6.36619772367581382433e-01;
// pi/2 as a 33-bit head, whose multiples by a whole number below 2^20 are exact, and its tail.
constexpr double cHalfPiHead = 1.57079632673412561417e+00;
constexpr double cHalfPiTail = 6.07710050650619224932e-11;

// Taylor series on [-pi/4, pi/4], Horner's rule: the terms left out are below 1e-16.
double SinSeries(double r) {
    double r2 = r * r;
    double p = -1.0 / 1307674368000.0;
    p = p * r2 + 1.0 / 6227020800.0;
    p = p * r2 - 1.0 / 39916800.0;
    p = p * r2 + 1.0 / 362880.0;
    p = p * r2 - 1.0 / 5040.0;
    p = p * r2 + 1.0 / 120.0;
    p = p * r2 - 1.0 / 6.0;
    return r + r * (r2 * p);
}

double CosSeries(double r) {
    double r2 = r * r;
    double p = 1.0 / 20922789888000.0;
    p = p * r2 - 1.0 / 87178291200.0;
    p = p * r2 + 1.0 / 479001600.0;
    p = p * r2 - 1.0 / 3628800.0;
    p = p * r2 + 1.0 / 40320.0;
    p = p * r2 - 1.0 / 720.0;
    p = p * r2 + 1.0 / 24.0;
    p = p * r2 - 0.5;
    return 1.0 + r2 * p;
}

// Beyond this the head's multiples are no longer exact.
constexpr double cReduceLimit = 1.0e6;

// x = r + quadrant × pi/2 with |r| <= pi/4, quadrant in 0..3. Larger x are first taken modulo
// the double nearest 2 pi (fmod is exact): no longer accurate, but alike everywhere.
double Reduce(double x, int& quadrant) {
    if (std::fabs(x) > cReduceLimit)
        x = std::fmod(x, 2.0 * cPi);
    double k = std::floor(x * cTwoOverPi + 0.5);
    quadrant = static_cast<int>(static_cast<long long>(k) & 3);
    return (x - k * cHalfPiHead) - k * cHalfPiTail;
}

struct SinCos {
    double sin, cos;
};

SinCos SinCosOf(double x) {
    int quadrant = 0;
    double r = Reduce(x, quadrant);
    double s = SinSeries(r);
    double c = CosSeries(r);
    switch (quadrant) {
    case 0: return {s, c};
    case 1: return {c, -s};
    case 2: return {-s, -c};
    default: return {-c, s};
    }
}

// atan u for 0 <= u <= 1: two half-angle steps bring u below tan(pi/16), where the series
// needs ten terms.
double AtanUnit(double u) {
    double v = u / (1.0 + std::sqrt(1.0 + u * u));
    double w = v / (1.0 + std::sqrt(1.0 + v * v));
    double w2 = w * w;
    double p = 1.0 / 21.0;
    for (int n = 19; n >= 3; n -= 2)
        p = 1.0 / n - w2 * p;
    return 4.0 * (w - w * (w2 * p));
}

double Atan2Of(double y, double x) {
    if (std::isnan(x) || std::isnan(y))
        return std::numeric_limits<double>::quiet_NaN();
    double ay = std::fabs(y);
    double ax = std::fabs(x);
    double angle;
    if (ay == 0.0 && ax == 0.0)
        angle = 0.0;
    else if (std::isinf(ay) && std::isinf(ax))
        angle = cPi / 4.0;
    else
        angle = ay <= ax ? AtanUnit(ay / ax) : cHalfPi - AtanUnit(ax / ay);
    if (std::signbit(x))
        angle = cPi - angle;
    return std::copysign(angle, y);
}

float NotANumber() { return std::numeric_limits<float>::quiet_NaN(); }

} // namespace

float StableMath::Sin(float x) {
    if (!std::isfinite(x))
        return NotANumber();
    if (x == 0.0f)
        return x; // keeps the sign of a zero
    return static_cast<float>(SinCosOf(x).sin);
}

float StableMath::Cos(float x) {
    if (!std::isfinite(x))
        return NotANumber();
    return static_cast<float>(SinCosOf(x).cos);
}

float StableMath::Tan(float x) {
    if (!std::isfinite(x))
        return NotANumber();
    if (x == 0.0f)
        return x;
    SinCos sc = SinCosOf(x);
    return static_cast<float>(sc.sin / sc.cos);
}

float StableMath::Atan2(float y, float x) { return static_cast<float>(Atan2Of(y, x)); }

float StableMath::Asin(float x) {
    if (!(std::fabs(x) <= 1.0f))
        return NotANumber();
    double d = x;
    return static_cast<float>(Atan2Of(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float StableMath::Acos(float x) {
    if (!(std::fabs(x) <= 1.0f))
        return NotANumber();
    double d = x;
    return static_cast<float>(Atan2Of(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

glm::quat StableMath::AngleAxis(float radians, const glm::vec3& axis) {
    float half = radians * 0.5f;
    return glm::quat(Cos(half), axis * Sin(half));
}

} // namespace bf

// The physics library's own trigonometry calls the C library by these names, in the browser's
// build of it and in the system's shared one alike. Defined in the program they take the
// place of the C library's for every caller (a shared library's calls bind to the program's
// definition first), so both builds step the same physics.
extern "C" {
float sinf(float x) { return bf::StableMath::Sin(x); }
float cosf(float x) { return bf::StableMath::Cos(x); }
void sincosf(float x, float* sine, float* cosine) {
    *sine = bf::StableMath::Sin(x);
    *cosine = bf::StableMath::Cos(x);
}
float tanf(float x) { return bf::StableMath::Tan(x); }
float atan2f(float y, float x) { return bf::StableMath::Atan2(y, x); }
float asinf(float x) { return bf::StableMath::Asin(x); }
float acosf(float x) { return bf::StableMath::Acos(x); }
}
