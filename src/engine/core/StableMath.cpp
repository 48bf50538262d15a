#include "engine/core/StableMath.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace bf {
namespace {

// std::bit_cast, which the browser's libc++ lacks; both compilers have the builtin.
template <typename To, typename From>
constexpr To BitCast(const From& from) {
    return __builtin_bit_cast(To, from);
}

constexpr double cPi = 3.14159265358979311600e+00;
constexpr double cHalfPi = 1.57079632679489655800e+00;
constexpr double cTwoOverPi = 6.36619772367581382433e-01;
// pi/2 as a 33-bit head, whose multiples by a whole number below 2^20 are exact, and its tail.
constexpr double cHalfPiHead = 1.57079632673412561417e+00;
constexpr double cHalfPiTail = 6.07710050650619224932e-11;
// Adding this rounds a double below 2^51 to a whole number, which its lowest bits then hold.
constexpr double cRoundShift = 0x1.8p52;
// Below this the head and tail reduce exactly enough; above, the bits of 2/pi do.
constexpr double cReduceLimit = 1.0e6;

// 2/pi to 256 bits after the point, most significant first, after one word of zeros (the
// whole part), which lets a window start before the point.
constexpr uint32_t cTwoOverPiBits[] = {0x00000000, 0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                       0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561};

__extension__ typedef unsigned __int128 Wide;
__extension__ typedef __int128 SignedWide;

// c[0] x^(n-1) + ... + c[n-1] by Horner's rule, the highest power first.
template <size_t N>
[[gnu::always_inline]] inline double Horner(double x, const double (&c)[N]) {
    double p = c[0];
    for (size_t i = 1; i < N; ++i)
        p = p * x + c[i];
    return p;
}

// Taylor series on [-pi/4, pi/4], Horner's rule: the terms left out are below 1e-16.
double SinSeries(double r) {
    constexpr double coefficients[] = {-1.0 / 1307674368000.0, 1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0,
                                       -1.0 / 5040.0, 1.0 / 120.0, -1.0 / 6.0};
    double r2 = r * r;
    return r + r * (r2 * Horner(r2, coefficients));
}

double CosSeries(double r) {
    constexpr double coefficients[] = {1.0 / 20922789888000.0, -1.0 / 87178291200.0, 1.0 / 479001600.0, -1.0 / 3628800.0,
                                       1.0 / 40320.0, -1.0 / 720.0, 1.0 / 24.0, -0.5};
    double r2 = r * r;
    return 1.0 + r2 * Horner(r2, coefficients);
}

// Payne and Hanek's reduction of a large float: x = m 2^e with a 24-bit m, so x 2/pi modulo 4
// needs only the 96 bits of 2/pi from the one of weight 2^(1-e) on (the earlier ones give
// multiples of 4, the later ones less than 2^-70 of a quarter turn).
[[gnu::noinline]] double ReduceLarge(float x, int& quadrant) {
    uint32_t bits = BitCast<uint32_t>(x);
    int exponent = static_cast<int>((bits >> 23) & 0xff) - 150;
    uint64_t m = (bits & 0x7fffff) | 0x800000;
    int first = exponent + 30; // the window's first bit (weight 2^(1-e)) in cTwoOverPiBits
    int word = first / 32;
    int shift = first % 32;
    Wide window = 0;
    for (int i = 0; i < 4; ++i)
        window = (window << 32) | cTwoOverPiBits[word + i];
    window = (window << shift) >> 32; // 96 bits
    Wide product = window * m;        // x 2/pi times 2^94, modulo 2^120
    quadrant = static_cast<int>((product >> 94) & 3);
    SignedWide fraction = static_cast<SignedWide>(product & ((Wide(1) << 94) - 1));
    if (fraction >= (SignedWide(1) << 93)) { // nearer the next quarter turn
        fraction -= SignedWide(1) << 94;
        quadrant = (quadrant + 1) & 3;
    }
    double r = static_cast<double>(fraction) * 0x1p-94 * cHalfPi;
    if (std::signbit(x)) {
        r = -r;
        quadrant = (4 - quadrant) & 3;
    }
    return r;
}

// x = r + quadrant × pi/2 with |r| <= pi/4 and quadrant in 0..3, for |x| <= cReduceLimit
// (r is x itself below pi/4). Inlined, as the short series below: a call costs a good part of
// what they do.
[[gnu::always_inline]] inline double Reduce(double x, int& quadrant) {
    double shifted = x * cTwoOverPi + cRoundShift;
    double k = shifted - cRoundShift;
    quadrant = static_cast<int>(BitCast<uint64_t>(shifted) & 3);
    return (x - k * cHalfPiHead) - k * cHalfPiTail;
}

// sin (r + quadrant pi/2).
[[gnu::noinline]] double SinOfQuadrant(double r, int quadrant) {
    double v = (quadrant & 1) ? CosSeries(r) : SinSeries(r);
    return (quadrant & 2) ? -v : v;
}

// The short series: sin r = r + r r^2 S(r^2) through r^13 and cos r = 1 + r^2 C(r^2) through
// r^12, six coefficients each, in one table so that the quadrant picks a row, not a branch.
// Off by at most 2^13 units in the last place of the double (cos at pi/4; sin far less).
constexpr double cShortSeries[2][6] = {
    {-1.0 / 6.0, 1.0 / 120.0, -1.0 / 5040.0, 1.0 / 362880.0, -1.0 / 39916800.0, 1.0 / 6227020800.0},
    {-0.5, 1.0 / 24.0, -1.0 / 720.0, 1.0 / 40320.0, -1.0 / 3628800.0, 1.0 / 479001600.0}};
constexpr double cQuadrantSign[4] = {1.0, 1.0, -1.0, -1.0};

[[gnu::always_inline]] inline double ShortSinOfQuadrant(double r, int quadrant) {
    const double* c = cShortSeries[quadrant & 1];
    double r2 = r * r;
    double r4 = r2 * r2;
    // Estrin's scheme: three short chains in place of Horner's one long one.
    double p = (c[0] + c[1] * r2) + r4 * ((c[2] + c[3] * r2) + r4 * (c[4] + c[5] * r2));
    // 1 in odd quadrants (cos), else r: picked by bits, as a branch would be a coin toss.
    uint64_t odd = uint64_t(0) - static_cast<uint64_t>(quadrant & 1);
    double lead = BitCast<double>((BitCast<uint64_t>(r) & ~odd) | (BitCast<uint64_t>(1.0) & odd));
    return (lead + lead * (r2 * p)) * cQuadrantSign[quadrant];
}

// Whether a double lies within 2^15 of its units in the last place from a midpoint between two
// floats, where an error that small could round it the other way (one time in 8,000).
[[gnu::always_inline]] inline bool NearMidpoint(double v) {
    uint64_t below = BitCast<uint64_t>(v) & ((uint64_t(1) << 29) - 1); // the bits float drops
    return below - ((uint64_t(1) << 28) - (uint64_t(1) << 15)) < (uint64_t(1) << 16);
}

// sin (r + quadrant pi/2) rounded to float: the short series, or the long one near a midpoint.
[[gnu::always_inline]] inline float SinOfQuadrantRounded(double r, int quadrant) {
    double v = ShortSinOfQuadrant(r, quadrant);
    if (NearMidpoint(v))
        v = SinOfQuadrant(r, quadrant);
    return static_cast<float>(v);
}

// Below this sin x rounds to x and cos x to 1.
constexpr float cTinyAngle = 0x1p-12f;

// What the C library returns for an infinite argument of sin, cos or tan: NaN, and a domain
// error. A NaN argument comes back as it is.
float Invalid(float x) {
    if (std::isinf(x))
        errno = EDOM;
    return x - x;
}

// atan u for 0 <= u <= 1: two half-angle steps bring u below tan(pi/16), where the series
// needs ten terms.
double AtanUnit(double u) {
    double v = u / (1.0 + std::sqrt(1.0 + u * u));
    double w = v / (1.0 + std::sqrt(1.0 + v * v));
    double w2 = w * w;
    double p = 1.0 / 21.0;
    p = 1.0 / 19.0 - w2 * p;
    p = 1.0 / 17.0 - w2 * p;
    p = 1.0 / 15.0 - w2 * p;
    p = 1.0 / 13.0 - w2 * p;
    p = 1.0 / 11.0 - w2 * p;
    p = 1.0 / 9.0 - w2 * p;
    p = 1.0 / 7.0 - w2 * p;
    p = 1.0 / 5.0 - w2 * p;
    p = 1.0 / 3.0 - w2 * p;
    return 4.0 * (w - w * (w2 * p));
}

// atan(i/16) for i = 0..16.
constexpr double cAtanSixteenths[17] = {
    0x0.0p+0, 0x1.ff55bb72cfdeap-5, 0x1.fd5ba9aac2f6ep-4, 0x1.7b97b4bce5b02p-3, 0x1.f5b75f92c80ddp-3,
    0x1.362773707ebccp-2, 0x1.6f61941e4def1p-2, 0x1.a64eec3cc23fdp-2, 0x1.dac670561bb4fp-2, 0x1.0657e94db30d0p-1,
    0x1.1e00babdefeb4p-1, 0x1.345f01cce37bbp-1, 0x1.4978fa3269ee1p-1, 0x1.5d58987169b18p-1, 0x1.700a7c5784634p-1,
    0x1.819d0b7158a4dp-1, 0x1.921fb54442d18p-1};

// atan u for 0 <= u <= 1, the short way: atan u = atan c + atan t with c the nearest
// sixteenth and t = (u - c) / (1 + u c), |t| <= 1/32, whose odd series needs five terms (the
// rest is below 1e-18). Off by a few units in the last place of the double.
[[gnu::always_inline]] inline double ShortAtanUnit(double u) {
    int i = static_cast<int>(u * 16.0 + 0.5);
    double c = static_cast<double>(i) * 0.0625;
    double t = (u - c) / (1.0 + u * c);
    double t2 = t * t;
    constexpr double coefficients[] = {1.0 / 9.0, -1.0 / 7.0, 1.0 / 5.0, -1.0 / 3.0};
    return cAtanSixteenths[i] + (t + t * (t2 * Horner(t2, coefficients)));
}

template <double (*AtanOfUnit)(double)>
double Atan2Of(double y, double x) {
    if (std::isnan(x) || std::isnan(y))
        return x + y;
    double ay = std::fabs(y);
    double ax = std::fabs(x);
    double angle;
    if (ay == 0.0 && ax == 0.0)
        angle = 0.0;
    else if (std::isinf(ay) && std::isinf(ax))
        angle = cPi / 4.0;
    else
        angle = ay <= ax ? AtanOfUnit(ay / ax) : cHalfPi - AtanOfUnit(ax / ay);
    if (std::signbit(x))
        angle = cPi - angle;
    return std::copysign(angle, y);
}

// The angle of (x, y) rounded to float: the short way, or the long one near a midpoint.
float Atan2Rounded(double y, double x) {
    double v = Atan2Of<ShortAtanUnit>(y, x);
    if (NearMidpoint(v))
        v = Atan2Of<AtanUnit>(y, x);
    return static_cast<float>(v);
}

constexpr double cLog2E = 1.44269504088896338700e+00;
// ln 2 as a 32-bit head (exact multiples by whole numbers below 2^21) and its tail.
constexpr double cLn2Head = 6.93147180369123816490e-01;
constexpr double cLn2Tail = 1.90821492927058770002e-10;
constexpr double cLn2 = 6.93147180559945286227e-01;

// e^x for |x| < 1000: x = k ln 2 + r with |r| <= ln 2 / 2, a Taylor series for e^r (terms
// left out below 1e-17) and an exact scaling by 2^k.
double ExpOf(double x) {
    double shifted = x * cLog2E + cRoundShift;
    double k = shifted - cRoundShift;
    double r = (x - k * cLn2Head) - k * cLn2Tail;
    constexpr double coefficients[] = {1.0 / 6227020800.0, 1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0,
                                       1.0 / 362880.0, 1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0, 1.0 / 120.0,
                                       1.0 / 24.0, 1.0 / 6.0, 0.5, 1.0, 1.0};
    double p = Horner(r, coefficients);
    return std::ldexp(p, static_cast<int>(k));
}

// ln x for a positive finite x: x = m 2^e with m in [sqrt(1/2), sqrt 2), ln m = 2 atanh s with
// s = (m - 1) / (m + 1), |s| < 0.172, whose odd series needs ten terms.
double LogOf(double x) {
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    double s = (m - 1.0) / (m + 1.0);
    double s2 = s * s;
    constexpr double coefficients[] = {1.0 / 19.0, 1.0 / 17.0, 1.0 / 15.0, 1.0 / 13.0, 1.0 / 11.0,
                                       1.0 / 9.0,  1.0 / 7.0,  1.0 / 5.0,  1.0 / 3.0,  1.0};
    double p = Horner(s2, coefficients);
    return static_cast<double>(e) * cLn2 + 2.0 * s * p;
}

// A double result rounded to float, infinite (a range error) when it lies beyond the largest.
float ToFloat(double v) {
    if (std::fabs(v) >= 0x1.ffffffp127) {
        errno = ERANGE;
        return static_cast<float>(std::copysign(std::numeric_limits<double>::infinity(), v));
    }
    float f = static_cast<float>(v);
    if (f == 0.0f && v != 0.0)
        errno = ERANGE; // underflow to zero
    return f;
}

bool IsOddWhole(float y) { return std::fabs(y) < 0x1p24f && std::trunc(y) == y && (static_cast<int32_t>(y) & 1) != 0; }

} // namespace

namespace {

// sin (x + turn pi/2) for the arguments the short path leaves: tiny ones (sin x rounds to x,
// cos x to 1), those beyond cReduceLimit, infinities and NaNs.
[[gnu::noinline]] float SinOfOther(float x, int turn) {
    if (std::fabs(x) < cTinyAngle)
        return turn == 0 ? x : 1.0f; // zeros keep their sign
    if (!std::isfinite(x))
        return Invalid(x);
    int quadrant = 0;
    double r = ReduceLarge(x, quadrant);
    return SinOfQuadrantRounded(r, (quadrant + turn) & 3);
}

// Whether |x| lies in [cTinyAngle, cReduceLimit]: one unsigned comparison of the bits.
[[gnu::always_inline]] inline bool Ordinary(float x) {
    constexpr uint32_t low = BitCast<uint32_t>(cTinyAngle);
    constexpr uint32_t high = BitCast<uint32_t>(static_cast<float>(cReduceLimit));
    return (BitCast<uint32_t>(x) & 0x7fffffff) - low <= high - low;
}

} // namespace

float StableMath::Sin(float x) {
    if (!Ordinary(x))
        return SinOfOther(x, 0);
    int quadrant = 0;
    double r = Reduce(x, quadrant);
    return SinOfQuadrantRounded(r, quadrant);
}

float StableMath::Cos(float x) {
    if (!Ordinary(x))
        return SinOfOther(x, 1);
    int quadrant = 0;
    double r = Reduce(x, quadrant);
    return SinOfQuadrantRounded(r, (quadrant + 1) & 3);
}

float StableMath::Tan(float x) {
    if (x == 0.0f)
        return x;
    if (!std::isfinite(x))
        return Invalid(x);
    int quadrant = 0;
    double r = std::fabs(x) <= static_cast<float>(cReduceLimit) ? Reduce(x, quadrant) : ReduceLarge(x, quadrant);
    double s = SinSeries(r);
    double c = CosSeries(r);
    return static_cast<float>((quadrant & 1) ? -c / s : s / c);
}

float StableMath::Atan2(float y, float x) { return Atan2Rounded(y, x); }

float StableMath::Atan(float x) { return Atan2Rounded(x, 1.0); }

float StableMath::Asin(float x) {
    if (!(std::fabs(x) <= 1.0f)) {
        if (!std::isnan(x))
            errno = EDOM;
        return (x - x) / (x - x);
    }
    double d = x;
    return Atan2Rounded(d, std::sqrt((1.0 - d) * (1.0 + d)));
}

float StableMath::Acos(float x) {
    if (!(std::fabs(x) <= 1.0f)) {
        if (!std::isnan(x))
            errno = EDOM;
        return (x - x) / (x - x);
    }
    double d = x;
    return Atan2Rounded(std::sqrt((1.0 - d) * (1.0 + d)), d);
}

float StableMath::Exp(float x) {
    if (std::isnan(x))
        return x + x;
    if (std::isinf(x))
        return x > 0.0f ? x : 0.0f; // exact: no range error
    if (x > 89.0f)
        return ToFloat(std::numeric_limits<double>::infinity());
    if (x < -104.0f)
        return ToFloat(0x1p-200);
    return ToFloat(ExpOf(x));
}

float StableMath::Log(float x) {
    if (std::isnan(x) || x == std::numeric_limits<float>::infinity())
        return x + x;
    if (x == 0.0f) {
        errno = ERANGE; // a pole
        return -std::numeric_limits<float>::infinity();
    }
    if (x < 0.0f) {
        errno = EDOM;
        return std::numeric_limits<float>::quiet_NaN();
    }
    return static_cast<float>(LogOf(x));
}

float StableMath::Pow(float x, float y) {
    const float inf = std::numeric_limits<float>::infinity();
    if (y == 0.0f || x == 1.0f)
        return 1.0f;
    if (std::isnan(x) || std::isnan(y))
        return x + y;
    bool odd = IsOddWhole(y);
    if (x == 0.0f) {
        if (y < 0.0f) {
            errno = ERANGE; // a pole
            return odd ? std::copysign(inf, x) : inf;
        }
        return odd ? x : 0.0f;
    }
    if (std::isinf(y)) {
        if (x == -1.0f)
            return 1.0f;
        return (std::fabs(x) < 1.0f) == (y < 0.0f) ? inf : 0.0f;
    }
    if (std::isinf(x)) {
        float magnitude = y > 0.0f ? inf : 0.0f;
        return (x < 0.0f && odd) ? -magnitude : magnitude;
    }
    if (x < 0.0f && std::trunc(y) != y) {
        errno = EDOM;
        return std::numeric_limits<float>::quiet_NaN();
    }
    // Bullet's damping asks the same power of every body at every step: the last finite,
    // error-free answer of this thread is kept, keyed by the arguments' bits.
    struct Last {
        uint32_t x = 0, y = 0;
        float result = 1.0f;
    };
    thread_local Last last;
    const uint32_t xBits = BitCast<uint32_t>(x), yBits = BitCast<uint32_t>(y);
    if (xBits == last.x && yBits == last.y)
        return last.result;
    double exponent = static_cast<double>(y) * LogOf(std::fabs(static_cast<double>(x)));
    double magnitude = exponent > 1000.0 ? std::numeric_limits<double>::infinity()
                       : exponent < -1000.0 ? 0.0
                                            : ExpOf(exponent);
    float result = ToFloat((x < 0.0f && odd) ? -magnitude : magnitude);
    if (std::isfinite(result) && result != 0.0f)
        last = {xBits, yBits, result};
    return result;
}

glm::quat StableMath::AngleAxis(float radians, const glm::vec3& axis) {
    float half = radians * 0.5f;
    return glm::quat(Cos(half), axis * Sin(half));
}

} // namespace bf
