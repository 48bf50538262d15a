#include "engine/core/StableMath.h"

#include <algorithm>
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

// The same by Estrin's scheme for four, six or eight coefficients: independent short chains
// in place of Horner's one long one, which the processor overlaps.
[[gnu::always_inline]] inline double Estrin(double x, const double (&c)[4]) {
    return (c[3] + c[2] * x) + (x * x) * (c[1] + c[0] * x);
}

[[gnu::always_inline]] inline double Estrin(double x, const double (&c)[6]) {
    double x2 = x * x;
    return ((c[5] + c[4] * x) + x2 * (c[3] + c[2] * x)) + (x2 * x2) * (c[1] + c[0] * x);
}

[[gnu::always_inline]] inline double Estrin(double x, const double (&c)[8]) {
    double x2 = x * x;
    double x4 = x2 * x2;
    double low = (c[7] + c[6] * x) + x2 * (c[5] + c[4] * x);
    double high = (c[3] + c[2] * x) + x2 * (c[1] + c[0] * x);
    return low + x4 * high;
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

// The short series: sin r = r + r r^2 S(r^2) and cos r = 1 + r^2 C(r^2) with S and C of
// degree four, fitted to the least greatest error on |r| <= pi/4 (sin off by 2^-45.5 of its
// value at most, cos by 2^-41.5). sin (r + quadrant pi/2) is lead + lead r^2 P(r^2) with
// lead = a + b r, P = S or C: one row per quadrant, so that the quadrant picks a row, not a
// branch (a coin toss on the argument).
constexpr double cSinSeries[5] = {-0x1.555555555516ap-3, 0x1.1111110fd3935p-7, -0x1.a019fd9a9838bp-13,
                                  0x1.71d9a97cd3c34p-19, -0x1.aa28204b8cc64p-26};
constexpr double cCosSeries[5] = {-0x1.fffffffffe691p-2, 0x1.555555514ea4bp-5, -0x1.6c16bae4ef840p-10,
                                  0x1.a0129816d86c7p-16, -0x1.2474b4d8b6dbep-22};
struct alignas(64) QuadrantRow { // a row to a cache line, and a shift to index it
    double a, b;
    double p[5];
};
constexpr QuadrantRow cQuadrantRows[4] = {
    {0.0, 1.0, {cSinSeries[0], cSinSeries[1], cSinSeries[2], cSinSeries[3], cSinSeries[4]}},
    {1.0, 0.0, {cCosSeries[0], cCosSeries[1], cCosSeries[2], cCosSeries[3], cCosSeries[4]}},
    {0.0, -1.0, {cSinSeries[0], cSinSeries[1], cSinSeries[2], cSinSeries[3], cSinSeries[4]}},
    {-1.0, 0.0, {cCosSeries[0], cCosSeries[1], cCosSeries[2], cCosSeries[3], cCosSeries[4]}}};

[[gnu::always_inline]] inline double ShortSinOfQuadrant(double r, int quadrant) {
    const QuadrantRow& row = cQuadrantRows[quadrant];
    double r2 = r * r;
    double r4 = r2 * r2;
    // Estrin's scheme: short chains in place of Horner's one long one.
    double p = (row.p[0] + row.p[1] * r2) + r4 * ((row.p[2] + row.p[3] * r2) + r4 * row.p[4]);
    double lead = row.a + row.b * r; // exact: one of a and b is 0, the other 1 or -1
    return lead + lead * (r2 * p);
}

// Whether a double lies within 2^WindowBits of its units in the last place from a midpoint
// between two floats, where an error that small could round it the other way (for 2^15, one
// time in 8,000; an error below 2^-38 of the value is that small).
template <int WindowBits = 15>
[[gnu::always_inline]] inline bool NearMidpoint(double v) {
    uint64_t below = BitCast<uint64_t>(v) & ((uint64_t(1) << 29) - 1); // the bits float drops
    return below - ((uint64_t(1) << 28) - (uint64_t(1) << WindowBits)) < (uint64_t(1) << (WindowBits + 1));
}

// An argument whose true value lies so near a midpoint between two floats that even the long
// ways (errors of a few units in the last place of the double) may round it the wrong way, and
// its true value correctly rounded. Every float has been checked so
// (bench/StableMathExhaustiveBench); the ones they got wrong are listed, sorted by bits.
struct HardCase {
    uint32_t argument, result;
};

struct HardCases {
    const HardCase* begin;
    const HardCase* end;
};

template <size_t N>
constexpr HardCases CasesOf(const HardCase (&cases)[N]) {
    return {cases, cases + N};
}

// Whether x is one of the cases, and then its result.
bool FindHardCase(HardCases cases, float x, float& result) {
    uint32_t bits = BitCast<uint32_t>(x);
    const HardCase* found =
        std::lower_bound(cases.begin, cases.end, bits, [](const HardCase& c, uint32_t b) { return c.argument < b; });
    if (found == cases.end || found->argument != bits)
        return false;
    result = BitCast<float>(found->result);
    return true;
}

constexpr HardCase cSinHardCaseList[] = {
    {0x46199998, 0xbeb1fa5d}, // sin 0x1.33333p+13
    {0xc6199998, 0x3eb1fa5d}}; // and its negative
constexpr HardCases cSinHardCases = CasesOf(cSinHardCaseList);
constexpr HardCase cCosHardCaseList[] = {
    {0x5922aa80, 0x3f08aebf}, // cos 0x1.4555p+51
    {0x5f18b878, 0x3f7f14bb}, // cos 0x1.3170fp+63
    {0x6115cb11, 0x3f78142f}, // cos 0x1.2b9622p+67
    {0xd922aa80, 0x3f08aebf}, // and their negatives
    {0xdf18b878, 0x3f7f14bb},
    {0xe115cb11, 0x3f78142f}};
constexpr HardCases cCosHardCases = CasesOf(cCosHardCaseList);
constexpr HardCases cAtanHardCases{nullptr, nullptr};
constexpr HardCases cAsinHardCases{nullptr, nullptr};
constexpr HardCase cAcosHardCaseList[] = {
    {0x328885a3, 0x3fc90fdb}, // acos 0x1.110b46p-26
    {0x39826222, 0x3fc907b5}}; // acos 0x1.04c444p-12
constexpr HardCases cAcosHardCases = CasesOf(cAcosHardCaseList);
constexpr HardCases cExpHardCases{nullptr, nullptr};
constexpr HardCase cLogHardCaseList[] = {
    {0x4c5d65a5, 0x418f034b}, // ln 0x1.bacb4ap+25
    {0x65d890d3, 0x4254d1f9}, // ln 0x1.b121a6p+76
    {0x6f31a8ec, 0x42845a89}}; // ln 0x1.6351d8p+95
constexpr HardCases cLogHardCases = CasesOf(cLogHardCaseList);

// sin (r + quadrant pi/2) rounded to float, the long way, for the argument x of sin (turn 0)
// or cos (turn 1).
[[gnu::noinline]] float SinLong(float x, int turn, double r, int quadrant) {
    float known = 0.0f;
    if (FindHardCase(turn == 0 ? cSinHardCases : cCosHardCases, x, known))
        return known;
    return static_cast<float>(SinOfQuadrant(r, quadrant));
}

// sin (r + quadrant pi/2) rounded to float: the short series, or the long one near a midpoint.
[[gnu::always_inline]] inline float SinOfQuadrantRounded(double r, int quadrant, float x, int turn) {
    double v = ShortSinOfQuadrant(r, quadrant);
    if (NearMidpoint(v))
        return SinLong(x, turn, r, quadrant);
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


// A float's bits, and back.
[[gnu::always_inline]] inline uint32_t Bits(float x) { return BitCast<uint32_t>(x); }
[[gnu::always_inline]] inline float FromBits(uint32_t bits) { return BitCast<float>(bits); }

// 2^k as a double for a whole k in [-1022, 1023], exactly.
[[gnu::always_inline]] inline double PowerOfTwo(int k) {
    return BitCast<double>(static_cast<uint64_t>(k + 1023) << 52);
}

// atan u for 2^-5 <= u <= 2^25 at c, u rounded to four significant bits (the table's
// arguments: eight a binade, from 2^-5 on); the table holds atan c correctly rounded.
constexpr double cAtanTable[241] = {
    0x1.ffd55bba97625p-6, 0x1.1fe1a5c2ec497p-5, 0x1.3fd65f169c9d9p-5, 0x1.5fc89a5fa3b2dp-5,
    0x1.7fb818430da2ap-5, 0x1.9fa49986984dfp-5, 0x1.bf8ddf139c444p-5, 0x1.df73a9f9f1882p-5,
    0x1.ff55bb72cfdeap-5, 0x1.1f86dbf082d59p-4, 0x1.3f59f0e7c559dp-4, 0x1.5f2324fd2d7b2p-4,
    0x1.7ee182602f10fp-4, 0x1.9e94153cfdcf1p-4, 0x1.be39ebe6f07c3p-4, 0x1.ddd21701eba6ep-4,
    0x1.fd5ba9aac2f6ep-4, 0x1.1e1fafb043727p-3, 0x1.3d6eee8c6626cp-3, 0x1.5c9811e3ec26ap-3,
    0x1.7b97b4bce5b02p-3, 0x1.9a6a8e96c8626p-3, 0x1.b90d7529260a2p-3, 0x1.d77d5df205736p-3,
    0x1.f5b75f92c80ddp-3, 0x1.18bf5a30bf178p-2, 0x1.362773707ebccp-2, 0x1.530ad9951cd4ap-2,
    0x1.6f61941e4def1p-2, 0x1.8b24d394a1b25p-2, 0x1.a64eec3cc23fdp-2, 0x1.c0db4c94ec9f0p-2,
    0x1.dac670561bb4fp-2, 0x1.0657e94db30d0p-1, 0x1.1e00babdefeb4p-1, 0x1.345f01cce37bbp-1,
    0x1.4978fa3269ee1p-1, 0x1.5d58987169b18p-1, 0x1.700a7c5784634p-1, 0x1.819d0b7158a4dp-1,
    0x1.921fb54442d18p-1, 0x1.b034f38649c88p-1, 0x1.cac7c57846f9ep-1, 0x1.e24dd44c855d1p-1,
    0x1.f730bd281f69bp-1, 0x1.04e67277a01d7p+0, 0x1.0d38f2c5ba09fp+0, 0x1.14b1dd5f90ce1p+0,
    0x1.1b6e192ebbe44p+0, 0x1.270ef55a53a25p+0, 0x1.30b6d796a4da8p+0, 0x1.38d6a6ce13353p+0,
    0x1.3fc176b7a8560p+0, 0x1.45b54837351a0p+0, 0x1.4ae10fc6589a5p+0, 0x1.4f68dea672617p+0,
    0x1.5368c951e9cfdp+0, 0x1.5a25052114e60p+0, 0x1.5f97315254857p+0, 0x1.6414d44094c7cp+0,
    0x1.67d8863bc99bdp+0, 0x1.6b0bae830c070p+0, 0x1.6dcc57bb565fdp+0, 0x1.7030cf9403197p+0,
    0x1.7249faa996a21p+0, 0x1.75cbad2a40bd5p+0, 0x1.789bd2c160054p+0, 0x1.7aea38c1acbd1p+0,
    0x1.7cd6f6dc59db4p+0, 0x1.7e7862aa0157cp+0, 0x1.7fde80870c2a0p+0, 0x1.811518cde39a6p+0,
    0x1.82250768ac529p+0, 0x1.83ea8edb40f72p+0, 0x1.8555a2787981fp+0, 0x1.867ed918ab138p+0,
    0x1.87769eb8e956bp+0, 0x1.884855a158b25p+0, 0x1.88fc218ace9dbp+0, 0x1.8997fbb8b19c0p+0,
    0x1.8a205fd558740p+0, 0x1.8b03bb4c4d9c4p+0, 0x1.8bb9a63718f45p+0, 0x1.8c4e82889748cp+0,
    0x1.8cca927cf0b3dp+0, 0x1.8d338e42f92c4p+0, 0x1.8d8d8bf65316fp+0, 0x1.8ddb8ae2ed03ep+0,
    0x1.8e1fca98cb633p+0, 0x1.8e918b5bee36ep+0, 0x1.8eec8cfd00665p+0, 0x1.8f37034a61998p+0,
    0x1.8f7510eba96e6p+0, 0x1.8fa992da7733ep+0, 0x1.8fd694acf36b0p+0, 0x1.8ffd965e98ffap+0,
    0x1.901fb7eee715ep+0, 0x1.90589ab1ed900p+0, 0x1.90861d082d9b5p+0, 0x1.90ab593396356p+0,
    0x1.90ca60b9322c5p+0, 0x1.90e4a2321ec0dp+0, 0x1.90fb237a7ea27p+0, 0x1.910ea49ac19e9p+0,
    0x1.911fb59997f3ap+0, 0x1.913c27474dd3ep+0, 0x1.9152e8a326c38p+0, 0x1.916586d9732ebp+0,
    0x1.91750ab2e0d12p+0, 0x1.91822b7f8835ap+0, 0x1.918d6c2f9c9e2p+0, 0x1.91972cc8ac4b6p+0,
    0x1.919fb54eed7a9p+0, 0x1.91adee2f4edf2p+0, 0x1.91b94ee352849p+0, 0x1.91c29e028bc6ep+0,
    0x1.91ca5ff216922p+0, 0x1.91d0f05a706acp+0, 0x1.91d690b3f72ffp+0, 0x1.91db71019ccdcp+0,
    0x1.91dfb5459826dp+0, 0x1.91e6d1b6f9a8ap+0, 0x1.91ec8211be619p+0, 0x1.91f129a1dd649p+0,
    0x1.91f50a99fd49ap+0, 0x1.91f852ce6afadp+0, 0x1.91fb22fb5defap+0, 0x1.91fd932254777p+0,
    0x1.91ffb5446d7c3p+0, 0x1.9203437d44571p+0, 0x1.92061baabf105p+0, 0x1.92086f72dede1p+0,
    0x1.920a5feefa208p+0, 0x1.920c04093911cp+0, 0x1.920d6c1fb87e7p+0, 0x1.920ea43338397p+0,
    0x1.920fb5444826ep+0, 0x1.92117c60b8579p+0, 0x1.9212e87778bfcp+0, 0x1.9214125b8ab03p+0,
    0x1.92150a9999bb6p+0, 0x1.9215dca6ba371p+0, 0x1.921690b1faabbp+0, 0x1.92172cbbbb182p+0,
    0x1.9217b544437c3p+0, 0x1.921898d27c2cfp+0, 0x1.92194edddcc28p+0, 0x1.9219e3cfe5fbep+0,
    0x1.921a5feeedaecp+0, 0x1.921ac8f57e0d0p+0, 0x1.921b22fb1e5f1p+0, 0x1.921b70fffea72p+0,
    0x1.921bb54442e6ep+0, 0x1.921c270b5f524p+0, 0x1.921c82110fa94p+0, 0x1.921ccc8a144e1p+0,
    0x1.921d0a99982d3p+0, 0x1.921d3f1ce0605p+0, 0x1.921d6c1fb08c6p+0, 0x1.921d932220b2ap+0,
    0x1.921db54442d43p+0, 0x1.921dee27d10c4p+0, 0x1.921e1baaa9395p+0, 0x1.921e40e72b8ccp+0,
    0x1.921e5feeed7d0p+0, 0x1.921e7a3091971p+0, 0x1.921e90b1f9ad7p+0, 0x1.921ea43331c0ep+0,
    0x1.921eb54442d1ep+0, 0x1.921ed1b609ee3p+0, 0x1.921ee8777604ep+0, 0x1.921efb15b72ecp+0,
    0x1.921f0a999826fp+0, 0x1.921f17ba6a341p+0, 0x1.921f22fb1e3f5p+0, 0x1.921f2cbbba491p+0,
    0x1.921f354442d19p+0, 0x1.921f437d265fcp+0, 0x1.921f4edddc6b2p+0, 0x1.921f582cfd001p+0,
    0x1.921f5feeed7c3p+0, 0x1.921f667f5682cp+0, 0x1.921f6c1fb0886p+0, 0x1.921f70fffe8d4p+0,
    0x1.921f754442d18p+0, 0x1.921f7c60b498ap+0, 0x1.921f82110f9e5p+0, 0x1.921f86b89fe8dp+0,
    0x1.921f8a999826ep+0, 0x1.921f8de1ccaa2p+0, 0x1.921f90b1f9acfp+0, 0x1.921f932220af6p+0,
    0x1.921f954442d18p+0, 0x1.921f98d27bb51p+0, 0x1.921f9baaa937fp+0, 0x1.921f9dfe715d2p+0,
    0x1.921f9feeed7c3p+0, 0x1.921fa19307bddp+0, 0x1.921fa2fb1e3f4p+0, 0x1.921fa43331c07p+0,
    0x1.921fa54442d18p+0, 0x1.921fa70b5f435p+0, 0x1.921fa8777604bp+0, 0x1.921fa9a15a175p+0,
    0x1.921faa999826ep+0, 0x1.921fab6ba547bp+0, 0x1.921fac1fb0886p+0, 0x1.921facbbba490p+0,
    0x1.921fad4442d18p+0, 0x1.921fae27d10a6p+0, 0x1.921faedddc6b2p+0, 0x1.921faf72ce747p+0,
    0x1.921fafeeed7c3p+0, 0x1.921fb057f40cap+0, 0x1.921fb0b1f9acfp+0, 0x1.921fb0fffe8d4p+0,
    0x1.921fb14442d18p+0, 0x1.921fb1b609edfp+0, 0x1.921fb2110f9e5p+0, 0x1.921fb25b88a30p+0,
    0x1.921fb2999826ep+0, 0x1.921fb2ce1b6f1p+0, 0x1.921fb2fb1e3f4p+0, 0x1.921fb32220af6p+0,
    0x1.921fb34442d18p+0, 0x1.921fb37d265fcp+0, 0x1.921fb3aaa937fp+0, 0x1.921fb3cfe5ba4p+0,
    0x1.921fb3eeed7c3p+0, 0x1.921fb4092f205p+0, 0x1.921fb41fb0886p+0, 0x1.921fb43331c07p+0,
    0x1.921fb44442d18p+0, 0x1.921fb460b498ap+0, 0x1.921fb4777604bp+0, 0x1.921fb48a1445ep+0,
    0x1.921fb4999826ep+0, 0x1.921fb4a6b8f8ep+0, 0x1.921fb4b1f9acfp+0, 0x1.921fb4bbba490p+0,
    0x1.921fb4c442d18p+0};
// atan t for |t| <= 2^-4.9 (the series through t^7: off by t^8 / 9 of its value at most).
[[gnu::always_inline]] inline double AtanSmall(double t) {
    constexpr double coefficients[] = {-1.0 / 7.0, 1.0 / 5.0, -1.0 / 3.0};
    double t2 = t * t;
    return t + t * (t2 * Horner(t2, coefficients));
}

// atan of a float's magnitude, bits ax, for ax below 2^25: atan c + atan t with
// t = (u - c) / (1 + u c), |t| <= 2^-4.9 (u - c and u c are exact), or the series alone below
// 2^-5. Off by 2^-43 of its value at most.
[[gnu::always_inline]] inline double ShortAtanOfMagnitude(uint32_t ax) {
    double u = FromBits(ax);
    if (ax < Bits(0x1p-5f))
        return AtanSmall(u);
    uint32_t cBits = (ax + 0x80000) & 0xfff00000;
    double c = FromBits(cBits);
    return cAtanTable[(cBits - Bits(0x1p-5f)) >> 20] + AtanSmall((u - c) / (1.0 + u * c));
}

// asin s for 0 <= s <= 1/2 given w = s^2: s + s w P(w) with P of degree seven, fitted to the
// least greatest error (off by 2^-38 of the value at most, twice that relative to
// pi/2 - 2 asin s: a wider window near midpoints).
[[gnu::always_inline]] inline double AsinToHalf(double s, double w) {
    constexpr double coefficients[] = {0x1.e0231588b1e55p-6, 0x1.64b97e009bd03p-8, 0x1.3c5053c2afce1p-6,
                                       0x1.6a9e3262c37dbp-6, 0x1.f208eb1ddd0fbp-6, 0x1.6db5cfb6af282p-5,
                                       0x1.333334ceb6520p-4, 0x1.55555554ee47bp-3};
    return s + s * (w * Estrin(w, coefficients));
}

// The double with the magnitude of v and the sign bit of a float's bits.
[[gnu::always_inline]] inline double WithSignOf(double v, uint32_t bits) {
    return BitCast<double>(BitCast<uint64_t>(v) | (static_cast<uint64_t>(bits >> 31) << 63));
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
    // In two halves: 2^k alone may lie beyond a double's range where the product does not.
    int ki = static_cast<int>(k);
    return p * PowerOfTwo(ki / 2) * PowerOfTwo(ki - ki / 2);
}

// ln x for a positive finite x: x = m 2^e with m in [sqrt(1/2), sqrt 2), ln m = 2 atanh s with
// s = (m - 1) / (m + 1), |s| < 0.172, whose odd series needs ten terms.
double LogOf(double x) {
    uint64_t bits = BitCast<uint64_t>(x);
    int e = static_cast<int>(bits >> 52) - 1022;
    double m = BitCast<double>((bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1022) << 52)); // in [1/2, 1)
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

// 2^(i/64) for i = 0..63 as bits, less i << 46, so that adding k << 46 for any whole k with
// k mod 64 = i gives 2^(k/64) (k / 64 lands in the exponent).
constexpr uint64_t cExpTable[64] = {
    0x3ff0000000000000,
    0x3fefec9a3e778061,
    0x3fefd9b0d3158574,
    0x3fefc74518759bc8,
    0x3fefb5586cf9890f,
    0x3fefa3ec32d3d1a2,
    0x3fef9301d0125b51,
    0x3fef829aaea92de0,
    0x3fef72b83c7d517b,
    0x3fef635beb6fcb75,
    0x3fef54873168b9aa,
    0x3fef463b88628cd6,
    0x3fef387a6e756238,
    0x3fef2b4565e27cdd,
    0x3fef1e9df51fdee1,
    0x3fef1285a6e4030b,
    0x3fef06fe0a31b715,
    0x3feefc08b26416ff,
    0x3feef1a7373aa9cb,
    0x3feee7db34e59ff7,
    0x3feedea64c123422,
    0x3feed60a21f72e2a,
    0x3feece086061892d,
    0x3feec6a2b5c13cd0,
    0x3feebfdad5362a27,
    0x3feeb9b2769d2ca7,
    0x3feeb42b569d4f82,
    0x3feeaf4736b527da,
    0x3feeab07dd485429,
    0x3feea76f15ad2148,
    0x3feea47eb03a5585,
    0x3feea23882552225,
    0x3feea09e667f3bcd,
    0x3fee9fb23c651a2f,
    0x3fee9f75e8ec5f74,
    0x3fee9feb564267c9,
    0x3feea11473eb0187,
    0x3feea2f336cf4e62,
    0x3feea589994cce13,
    0x3feea8d99b4492ed,
    0x3feeace5422aa0db,
    0x3feeb1ae99157736,
    0x3feeb737b0cdc5e5,
    0x3feebd829fde4e50,
    0x3feec49182a3f090,
    0x3feecc667b5de565,
    0x3feed503b23e255d,
    0x3feede6b5579fdbf,
    0x3feee89f995ad3ad,
    0x3feef3a2b84f15fb,
    0x3feeff76f2fb5e47,
    0x3fef0c1e904bc1d2,
    0x3fef199bdd85529c,
    0x3fef27f12e57d14b,
    0x3fef3720dcef9069,
    0x3fef472d4a07897c,
    0x3fef5818dcfba487,
    0x3fef69e603db3285,
    0x3fef7c97337b9b5f,
    0x3fef902ee78b3ff6,
    0x3fefa4afa2a490da,
    0x3fefba1bee615a27,
    0x3fefd0765b6e4540,
    0x3fefe7c1819e90d8};
constexpr double c64OverLn2 = 0x1.71547652b82fep+6;

// e^x as 2^(z/64) for z = x 64 / ln 2 with |z| < 2^16: z = k + r with k whole and |r| <= 1/2,
// 2^(k/64) from the table and 2^(r/64) = 1 + r E(r) with E of degree three, fitted to the least
// greatest error (2^-47.5 of the value). With the rounding of z for |x| < 90, off by 2^-44.5
// of the value at most. The result must lie in a double's normal range.
[[gnu::always_inline]] inline double ShortExp2Of64ths(double z) {
    constexpr double coefficients[] = {0x1.3b2acb2c36b23p-31, 0x1.c6b0b9214b9aep-23, 0x1.ebfbdff82bb76p-15,
                                       0x1.62e42fefa2417p-7};
    double shifted = z + cRoundShift;
    uint64_t k = BitCast<uint64_t>(shifted);
    double r = z - (shifted - cRoundShift);
    double scale = BitCast<double>(cExpTable[k & 63] + (k << 46));
    return scale + scale * (r * Estrin(r, coefficients));
}

// Where the table of logarithms starts: ln x = k ln 2 + ln z with z in [0.699, 1.398), z's
// bits from this on.
constexpr uint32_t cLogOffset = 0x3f330000;

// For each of 64 equal steps of z's bits from cLogOffset on: 1/c (29 significant bits, so that
// z / c - 1 = z (1/c) - 1 is exact), -ln(1/c) and the same in 64ths of log2, c near the step's
// middle; the step that holds 1 has c = 1.
constexpr double cLogTable[64][3] = {
    {0x1.6c16c17000000p+0, -0x1.68ac83f4c6a14p-2, -0x1.042bd4c1971a1p+5},
    {0x1.6816817000000p+0, -0x1.5d5bde0c15f30p-2, -0x1.f804aead82bc8p+4},
    {0x1.642c859000000p+0, -0x1.522ae0718a3d8p-2, -0x1.e7df5fe256025p+4},
    {0x1.6058160000000p+0, -0x1.4718dc171c41bp-2, -0x1.d7e6c094ae102p+4},
    {0x1.5c9882c000000p+0, -0x1.3c25278733184p-2, -0x1.c819dc4a20978p+4},
    {0x1.58ed231000000p+0, -0x1.314f1e34b5ce4p-2, -0x1.b877c59d0247ep+4},
    {0x1.5555555000000p+0, -0x1.269621034db92p-2, -0x1.a8ff9700fb5e8p+4},
    {0x1.51d07eb000000p+0, -0x1.1bf9963b26b95p-2, -0x1.99b072b15bbbbp+4},
    {0x1.4e5e0a7000000p+0, -0x1.1178e8197e47cp-2, -0x1.8a89809effdb0p+4},
    {0x1.4afd6a0000000p+0, -0x1.071385f4d5862p-2, -0x1.7b89f015dd637p+4},
    {0x1.47ae148000000p+0, -0x1.f991c6eb3b379p-3, -0x1.6cb0f69d71d60p+4},
    {0x1.446f865000000p+0, -0x1.e530efd771012p-3, -0x1.5dfdcf02c8f1ep+4},
    {0x1.4141414000000p+0, -0x1.d1037f1e55e7bp-3, -0x1.4f6fbb272707bp+4},
    {0x1.3e22cbd000000p+0, -0x1.bd08738ebd8adp-3, -0x1.410601842e1abp+4},
    {0x1.3b13b14000000p+0, -0x1.a93ed3e8ad9e3p-3, -0x1.32bfee4e242dfp+4},
    {0x1.3813814000000p+0, -0x1.95a5ae037017fp-3, -0x1.249cd2d6bf6adp+4},
    {0x1.3521cfb000000p+0, -0x1.823c16431a3c2p-3, -0x1.169c0529431d6p+4},
    {0x1.323e34a000000p+0, -0x1.6f0128a556abcp-3, -0x1.08bce0cc63ab5p+4},
    {0x1.2f684be000000p+0, -0x1.5bf406dd43db2p-3, -0x1.f5fd8aca1915cp+3},
    {0x1.2c9fb4e000000p+0, -0x1.4913d8693b561p-3, -0x1.dac22d8c2bee2p+3},
    {0x1.29e412a000000p+0, -0x1.365fcb0d59016p-3, -0x1.bfc67a914f425p+3},
    {0x1.27350b9000000p+0, -0x1.23d712db9c202p-3, -0x1.a5094ba42ba7fp+3},
    {0x1.2492492000000p+0, -0x1.1178e8027e47cp-3, -0x1.8a89807dd1446p+3},
    {0x1.21fb781000000p+0, -0x1.fe89137fbd566p-4, -0x1.70460306d6056p+3},
    {0x1.1f7047e000000p+0, -0x1.da727670446a2p-4, -0x1.563dc2c860081p+3},
    {0x1.1cf06ae000000p+0, -0x1.b6ac892ed5b1cp-4, -0x1.3c6fb68d65c07p+3},
    {0x1.1a7b961000000p+0, -0x1.9335e5bd94989p-4, -0x1.22dadc196353ep+3},
    {0x1.1811812000000p+0, -0x1.700d3122ac0e1p-4, -0x1.097e39220d876p+3},
    {0x1.15b1e5f000000p+0, -0x1.4d31156607eacp-4, -0x1.e0b1adf360338p+2},
    {0x1.135c811000000p+0, -0x1.2aa04a12717a5p-4, -0x1.aed3916343f5dp+2},
    {0x1.1111111000000p+0, -0x1.08598b49e3a07p-4, -0x1.7d604955e66d6p+2},
    {0x1.0ecf56c000000p+0, -0x1.ccb73d0ddb2ccp-5, -0x1.4c5610092ae3ap+2},
    {0x1.0c97150000000p+0, -0x1.894aa1c9fb343p-5, -0x1.1bb32abc5a676p+2},
    {0x1.0a6810a000000p+0, -0x1.466aec7ade3e9p-5, -0x1.d6ebd0d174c37p+1},
    {0x1.0842108000000p+0, -0x1.0415d81e74444p-5, -0x1.77394be4eb523p+1},
    {0x1.0624dd3000000p+0, -0x1.849252c48cabfp-6, -0x1.184b8e74bbec7p+1},
    {0x1.0410410000000p+0, -0x1.0205648935847p-6, -0x1.743ee6f09edf1p+0},
    {0x1.0204081000000p+0, -0x1.010157488de71p-7, -0x1.72c7ba09e1eb1p-1},
    {0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0},
    {0x1.f81f820000000p-1, 0x1.fc0a890fc03e4p-7, 0x1.6e7966ead8ac5p+0},
    {0x1.f07c1f0000000p-1, 0x1.f829b1e783300p-6, 0x1.6bad38119a13ap+1},
    {0x1.e9131ac000000p-1, 0x1.77458f532dcfcp-5, 0x1.0eb389ee9f560p+2},
    {0x1.e1e1e1e000000p-1, 0x1.f0a30c21162a6p-5, 0x1.663f6fc3a678dp+2},
    {0x1.dae6077000000p-1, 0x1.341d793bbd1d1p-4, 0x1.bc8423d408321p+2},
    {0x1.d41d41d000000p-1, 0x1.6f0d28d256b4cp-4, 0x1.08c588e79f8e9p+3},
    {0x1.cd85689000000p-1, 0x1.a926d3a6ad563p-4, 0x1.32ae9e28fc362p+3},
    {0x1.c71c71c000000p-1, 0x1.e2707722af2e6p-4, 0x1.5c01a3cde7f74p+3},
    {0x1.c0e0704000000p-1, 0x1.0d77e7a908e59p-3, 0x1.84c2bccf005a9p+3},
    {0x1.bacf915000000p-1, 0x1.29552f6fff523p-3, 0x1.acf5e2c156d8fp+3},
    {0x1.b4e81b5000000p-1, 0x1.44d2b6c5b7d1ep-3, 0x1.d49ee4b90c47cp+3},
    {0x1.af286bd000000p-1, 0x1.5ff306ee793d4p-3, 0x1.fbc16b67c143bp+3},
    {0x1.a98ef60000000p-1, 0x1.7ab890410d909p-3, 0x1.11307dc445fecp+4},
    {0x1.a41a41a000000p-1, 0x1.9525a9e3456b4p-3, 0x1.24407abf4dc03p+4},
    {0x1.9ec8e95000000p-1, 0x1.af3c94ed0bff3p-3, 0x1.37124cede831fp+4},
    {0x1.999999a000000p-1, 0x1.c8ff7c59a9a22p-3, 0x1.49a784a5bc715p+4},
    {0x1.948b0fd000000p-1, 0x1.e27076d5af2e6p-3, 0x1.5c01a3965cc38p+4},
    {0x1.8f9c190000000p-1, 0x1.fb9186b5e3e2bp-3, 0x1.6e221cc2bb868p+4},
    {0x1.8acb90f000000p-1, 0x1.0a324e38b90e3p-2, 0x1.800a564aa10b6p+4},
    {0x1.8618618000000p-1, 0x1.1675cacaba60ep-2, 0x1.91bba8a906b7fp+4},
    {0x1.8181818000000p-1, 0x1.22941fc0f7966p-2, 0x1.a33760adbb56ep+4},
    {0x1.7d05f41000000p-1, 0x1.2e8e2bc311d31p-2, 0x1.b47ebf91d417cp+4},
    {0x1.78a4c81000000p-1, 0x1.3a64c56b145eap-2, 0x1.c592faf028f8ep+4},
    {0x1.745d174000000p-1, 0x1.4618bc31c5ec2p-2, 0x1.d6753e1a43e85p+4},
    {0x1.702e05c000000p-1, 0x1.51aad874df82dp-2, 0x1.e726aa2157f61p+4}};
// ln x for the bits of a positive normal float: k ln 2 - ln(1/c) + ln(1 + r) with
// r = z / c - 1, |r| <= 2^-7, and ln(1 + r) = r + r^2 Q(r) with Q of degree three, fitted to
// the least greatest error (2^-40.4 of the value). As |ln x| >= 2^-8 except in the step that
// holds 1, where it is ln(1 + r) alone, off by 2^-39.3 of the value at most.
[[gnu::always_inline]] inline double ShortLogOfBits(uint32_t ix) {
    constexpr double coefficients[] = {0x1.999e5b37c6d58p-3, -0x1.0002c646a7df9p-2, 0x1.5555555418a10p-2,
                                       -0x1.fffffffe8e832p-2};
    uint32_t offset = ix - cLogOffset;
    const double* step = cLogTable[(offset >> 17) & 63];
    double k = static_cast<double>(static_cast<int32_t>(offset) >> 23);
    double z = FromBits(ix - (offset & 0xff800000));
    double r = z * step[0] - 1.0;
    double head = k * cLn2Head + step[1];
    return head + (k * cLn2Tail + (r + r * (r * Estrin(r, coefficients))));
}

// 64 log2 x the same way, for the power: 64k - 64 log2(1/c) + r A(r), A of degree five fitted
// to the least greatest error (2^-49.5 of the value). Off by 2^-45.5 of the value at most (the
// table's rounding against |ln x| >= 2^-8), by 2^-49 in the step that holds 1.
[[gnu::always_inline]] inline double ShortLog2In64thsOfBits(uint32_t ix) {
    constexpr double coefficients[] = {-0x1.ec799f66ade0ap+3, 0x1.277bea902f511p+4, -0x1.7154764bb111cp+4,
                                       0x1.ec709dbb981e8p+4,  -0x1.71547652b830bp+5, 0x1.71547652b8306p+6};
    uint32_t offset = ix - cLogOffset;
    const double* step = cLogTable[(offset >> 17) & 63];
    double k = static_cast<double>(static_cast<int32_t>(offset) >> 23 << 6);
    double z = FromBits(ix - (offset & 0xff800000));
    double r = z * step[0] - 1.0;
    return (k + step[2]) + r * Estrin(r, coefficients);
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
    return SinOfQuadrantRounded(r, (quadrant + turn) & 3, x, turn);
}

// Whether |x| lies in [cTinyAngle, cReduceLimit]: one unsigned comparison of the bits.
[[gnu::always_inline]] inline bool Ordinary(float x) {
    constexpr uint32_t low = BitCast<uint32_t>(cTinyAngle);
    constexpr uint32_t high = BitCast<uint32_t>(static_cast<float>(cReduceLimit));
    return (BitCast<uint32_t>(x) & 0x7fffffff) - low <= high - low;
}

// asin and acos outside [-1, 1]: NaN, and a domain error unless the argument is a NaN.
[[gnu::noinline]] float OutsideUnit(float x) {
    if (!std::isnan(x))
        errno = EDOM;
    return (x - x) / (x - x);
}

// The slow ways, for arguments the short ones leave or results they place near a midpoint.
[[gnu::noinline]] float AtanLong(float x) {
    float known = 0.0f;
    if (FindHardCase(cAtanHardCases, x, known))
        return known;
    return static_cast<float>(Atan2Of<AtanUnit>(x, 1.0));
}

// asin x, or acos x when `cosine`, the long way.
[[gnu::noinline]] float ArcLong(float x, bool cosine) {
    if (!(std::fabs(x) <= 1.0f))
        return OutsideUnit(x);
    float known = 0.0f;
    if (FindHardCase(cosine ? cAcosHardCases : cAsinHardCases, x, known))
        return known;
    double d = x;
    double other = std::sqrt((1.0 - d) * (1.0 + d));
    return static_cast<float>(cosine ? Atan2Of<AtanUnit>(other, d) : Atan2Of<AtanUnit>(d, other));
}

[[gnu::noinline]] float ExpLong(float x) {
    if (std::isnan(x))
        return x + x;
    if (std::isinf(x))
        return x > 0.0f ? x : 0.0f; // exact: no range error
    if (x > 89.0f)
        return ToFloat(std::numeric_limits<double>::infinity());
    if (x < -104.0f)
        return ToFloat(0x1p-200);
    float known = 0.0f;
    if (FindHardCase(cExpHardCases, x, known))
        return known;
    return ToFloat(ExpOf(x));
}

[[gnu::noinline]] float LogLong(float x) {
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
    float known = 0.0f;
    if (FindHardCase(cLogHardCases, x, known))
        return known;
    return static_cast<float>(LogOf(x));
}

// An odd whole number and its power of two: x = odd 2^exponent for a finite non-zero x.
struct OddTimesPower {
    uint64_t odd;
    int exponent;
};

OddTimesPower Split(double x) {
    uint64_t bits = BitCast<uint64_t>(x);
    uint64_t odd = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52); // normal doubles only
    int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1075;
    int zeros = __builtin_ctzll(odd);
    return {odd >> zeros, exponent + zeros};
}

// x^y for a positive float x where the double v lies near a midpoint between two normal
// floats: the midpoint itself when x^y is exactly that midpoint (so that rounding it gives the
// even float), else v. A midpoint is an odd 25-bit number m times a power of two, and
// x^y = m 2^e with y = n / 2^j (n odd) means m^(2^j) = (x's odd part)^n: a whole y, or a
// half or a quarter of one; for j >= 3 no 24-bit odd number is a (2^j)th power whose n-th
// root has 25 bits.
bool IsExactMidpoint(float x, float y, double v, double& midpoint) {
    int j = 0;
    double scaled = y;
    while (j <= 2 && std::trunc(scaled) != scaled) {
        scaled *= 2.0;
        ++j;
    }
    if (j > 2 || y <= 0.0f || y > 64.0f)
        return false; // (a negative y: x^y has an odd part of 1 / x's, never a midpoint's)
    uint64_t bits = BitCast<uint64_t>(v);
    double below = BitCast<double>(bits & ~((uint64_t(1) << 29) - 1)); // the float under v
    midpoint = below + BitCast<double>((bits & (uint64_t(0x7ff) << 52)) - (uint64_t(24) << 52));
    OddTimesPower m = Split(midpoint), base = Split(x);
    auto n = static_cast<int>(scaled);
    // m^(2^j) against base^n, both below 2^100 (m has 25 bits, j <= 2), else they differ.
    Wide left = m.odd;
    for (int i = 0; i < j; ++i)
        left *= left;
    Wide right = 1;
    for (int i = 0; i < n; ++i) {
        right *= base.odd;
        if (right > left)
            return false;
    }
    return right == left && m.exponent * (1 << j) == base.exponent * n;
}

double ExactMidpointOr(float x, float y, double v) {
    double midpoint = v;
    return IsExactMidpoint(x, y, v, midpoint) ? midpoint : v;
}

// Pairs of doubles for the power's long way: a value as the unevaluated sum hi + lo.
struct Pair {
    double hi, lo;
};

// a + b exactly (Knuth's sum).
Pair TwoSum(double a, double b) {
    double s = a + b;
    double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly for |a| >= |b|.
Pair FastTwoSum(double a, double b) {
    double s = a + b;
    return {s, b - (s - a)};
}

// a b exactly (Dekker's product on Veltkamp's halves: no fused multiply-add needed).
Pair TwoProduct(double a, double b) {
    constexpr double split = 134217729.0; // 2^27 + 1
    double ca = split * a, cb = split * b;
    double ah = ca - (ca - a), bh = cb - (cb - b);
    double al = a - ah, bl = b - bh;
    double p = a * b;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// The rest of -ln(1/c) beyond the table's double, and of 2^(i/64), for the same steps.
constexpr double cLogTableRest[64] = {
-0x1.972eadd75bd23p-58, 0x1.7513148c8036ap-56, 0x1.8fbe9b38a6acfp-57, -0x1.0fb4c14b01999p-60,
    0x1.37527e507f41cp-56, 0x1.4eab909e18a5fp-56, -0x1.d8efadd9c5ad5p-56, 0x1.1492b84247669p-57,
    0x1.1373a5f024011p-57, -0x1.c5b16ed4d3be3p-56, -0x1.e665066fc2b4cp-57, -0x1.86cc083c1c203p-60,
    -0x1.5f629242466f7p-57, -0x1.ce155f6a5f4adp-60, -0x1.acafa9dec1caep-57, -0x1.7f58a1024b9cfp-59,
    0x1.1742ce70c6101p-57, 0x1.92f59c21e8fecp-57, 0x1.57ada25dd5149p-60, 0x1.6876049175035p-58,
    -0x1.78c11a5b98cadp-58, 0x1.9d7c160f79344p-57, 0x1.2e63a5f071be6p-58, 0x1.b3a7421602033p-58,
    -0x1.279fa7176c2c3p-58, 0x1.6e97eed04879fp-59, 0x1.4c0a8570514b7p-58, 0x1.2ed59880bb3ecp-59,
    -0x1.1b7f42c5ea1ccp-58, 0x1.e4e538d322f02p-58, 0x1.df7009902d488p-58, 0x1.ed8fb05005fd4p-59,
    -0x1.28be97675f792p-60, -0x1.95e90808d3bd8p-59, -0x1.805cf1d6a8b77p-59, 0x1.d7b2d0619c13cp-60,
    -0x1.4f91d08032393p-61, -0x1.45e62d417ce25p-62, 0x0.0p+0, 0x1.f3db4e851a025p-64,
    0x1.b3e3f05074478p-60, 0x1.19d3ca87b8d41p-59, 0x1.89f325c5be577p-59, -0x1.aa51f227d0a86p-58,
    -0x1.864d99183c692p-58, 0x1.943748aa70eb4p-58, -0x1.c2af000115819p-61, 0x1.ae9dc5e8c64acp-57,
    0x1.352771c40043fp-57, 0x1.a0136543e1862p-57, -0x1.a3e0efb000219p-58, 0x1.fe36b2d74b0b3p-59,
    0x1.df44c1d4ed4d0p-57, -0x1.38c4ff3641450p-58, -0x1.3f689f845eabcp-57, -0x1.56c78001eb877p-59,
    -0x1.baaae64f4c576p-57, 0x1.8761de807daa0p-56, 0x1.6731f55d970e1p-60, -0x1.7675eb096235ap-56,
    -0x1.8184db95bba39p-56, -0x1.ac42519405da1p-57, 0x1.fc2decdee2472p-56, 0x1.3a27ac19f5b38p-59};
constexpr double cExpTableRest[64] = {
0x0.0p+0, -0x1.19083535b085dp-56, 0x1.d73e2a475b465p-55, 0x1.186be4bb284ffp-57,
    0x1.8a62e4adc610bp-54, 0x1.03a1727c57b53p-59, -0x1.6c51039449b3ap-54, -0x1.32fbf9af1369ep-54,
    -0x1.19041b9d78a76p-55, 0x1.e5b4c7b4968e4p-55, 0x1.e016e00a2643cp-54, 0x1.dc775814a8495p-55,
    0x1.9b07eb6c70573p-54, 0x1.2bd339940e9d9p-55, 0x1.612e8afad1255p-55, 0x1.0024754db41d5p-54,
    0x1.6f46ad23182e4p-55, 0x1.32721843659a6p-54, -0x1.63aeabf42eae2p-54, -0x1.5e436d661f5e3p-56,
    0x1.ada0911f09ebcp-55, -0x1.ef3691c309278p-58, 0x1.89b7a04ef80d0p-59, 0x1.3c1a3b69062f0p-56,
    0x1.d4397afec42e2p-56, -0x1.4b309d25957e3p-54, -0x1.07abe1db13cadp-55, 0x1.9bb2c011d93adp-54,
    0x1.6324c054647adp-54, 0x1.ba6f93080e65ep-54, -0x1.383c17e40b497p-54, -0x1.bb60987591c34p-54,
    -0x1.bdd3413b26456p-54, -0x1.bbe3a683c88abp-57, -0x1.16e4786887a99p-55, -0x1.0245957316dd3p-54,
    -0x1.41577ee04992fp-55, 0x1.05d02ba15797ep-56, -0x1.d4c1dd41532d8p-54, -0x1.fc6f89bd4f6bap-54,
    0x1.6e9f156864b27p-54, 0x1.5cc13a2e3976cp-55, -0x1.75fc781b57ebcp-57, -0x1.d185b7c1b85d1p-54,
    0x1.c7c46b071f2bep-56, -0x1.359495d1cd533p-54, -0x1.d2f6edb8d41e1p-54, 0x1.0fac90ef7fd31p-54,
    0x1.7a1cd345dcc81p-54, -0x1.2805e3084d708p-57, -0x1.5584f7e54ac3bp-56, 0x1.23dd07a2d9e84p-55,
    0x1.11065895048ddp-55, 0x1.2884dff483cadp-54, 0x1.503cbd1e949dbp-56, -0x1.cbc3743797a9cp-54,
    0x1.2ed02d75b3707p-55, 0x1.c2300696db532p-54, -0x1.1a5cd4f184b5cp-54, 0x1.39e8980a9cc8fp-55,
    -0x1.e9c23179c2893p-54, 0x1.dc7f486a4b6b0p-54, 0x1.9d3e12dd8a18bp-54, 0x1.74853f3a5931ep-55};
// ln 2 / 64 in three parts, the first of 36 bits (its multiples by a whole number below 2^17
// are exact).
constexpr double cLn2Over64[3] = {0x1.62e42fefa0000p-7, 0x1.cf79abc9e3b3ap-46, -0x1.ff0342542fc33p-100};

// ln x for a positive normal float as a pair, off by about 2^-66 of its value: the short
// way's table step, with ln(1 + r) = r - r^2 / 2 + r^3 P(r) (P through r^7, the rest below
// 2^-77) and the table's and ln 2's rests.
Pair LongLogOfBits(uint32_t ix) {
    constexpr double coefficients[] = {-1.0 / 10.0, 1.0 / 9.0, -1.0 / 8.0, 1.0 / 7.0,
                                       -1.0 / 6.0,  1.0 / 5.0, -1.0 / 4.0, 1.0 / 3.0};
    uint32_t offset = ix - cLogOffset;
    uint32_t i = (offset >> 17) & 63;
    double k = static_cast<double>(static_cast<int32_t>(offset) >> 23);
    double z = FromBits(ix - (offset & 0xff800000));
    double r = z * cLogTable[i][0] - 1.0; // exact
    Pair square = TwoProduct(r, r);
    double series = (r * square.hi) * Horner(r, coefficients);
    Pair a = TwoSum(k * cLn2Head, cLogTable[i][1]);
    Pair b = TwoSum(a.hi, r);
    Pair c = TwoSum(b.hi, -0.5 * square.hi);
    double rest = (a.lo + b.lo + c.lo) + ((k * cLn2Tail + cLogTableRest[i]) + (series - 0.5 * square.lo));
    return FastTwoSum(c.hi, rest);
}

// e^(z.hi + z.lo) for |z.hi| < 100 as a pair, off by about 2^-64 of its value:
// z = k ln 2 / 64 + t with ln 2 / 64 in three parts, e^t by its series through t^7, and
// 2^(k/64) from the short way's table with its rest.
Pair LongExp(Pair z) {
    constexpr double coefficients[] = {1.0 / 5040.0, 1.0 / 720.0, 1.0 / 120.0, 1.0 / 24.0, 1.0 / 6.0, 0.5};
    double shifted = z.hi * c64OverLn2 + cRoundShift;
    double kd = shifted - cRoundShift;
    auto k = static_cast<int>(kd);
    Pair t = TwoSum(z.hi - kd * cLn2Over64[0], -kd * cLn2Over64[1]); // the first difference is exact
    t.lo += z.lo - kd * cLn2Over64[2];
    double small = t.lo + (t.hi * t.hi) * Horner(t.hi, coefficients); // e^t - 1 - t.hi
    auto i = static_cast<size_t>(k & 63);
    double scale = BitCast<double>(cExpTable[i] + (static_cast<uint64_t>(i) << 46)); // 2^(i/64)
    Pair product = TwoProduct(scale, t.hi);
    Pair sum = TwoSum(scale, product.hi);
    double rest = sum.lo + product.lo + scale * small + cExpTableRest[i] * (1.0 + t.hi);
    Pair e = FastTwoSum(sum.hi, rest);
    double power = PowerOfTwo(k >> 6); // arithmetic shift: floor(k / 64)
    return {e.hi * power, e.lo * power};
}

// A positive pair rounded to float, where hi carries the pair's value to within half its unit:
// only a hi exactly on a midpoint between two floats needs lo to pick the side.
float RoundPair(Pair v) {
    uint64_t bits = BitCast<uint64_t>(v.hi);
    uint64_t dropped = bits & ((uint64_t(1) << 29) - 1);
    if (dropped != (uint64_t(1) << 28) || v.lo == 0.0)
        return static_cast<float>(v.hi);
    float below = static_cast<float>(BitCast<double>(bits - dropped));
    return v.lo > 0.0 ? BitCast<float>(BitCast<uint32_t>(below) + 1) : below;
}

[[gnu::noinline]] float PowLong(float x, float y) {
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
    // A normal x whose power is a normal float: in pairs, to about 2^-64 of the value.
    uint32_t ax = Bits(x) & 0x7fffffff;
    if (ax >= 0x00800000u) {
        Pair logarithm = LongLogOfBits(ax);
        Pair product = TwoProduct(static_cast<double>(y), logarithm.hi);
        Pair exponent = FastTwoSum(product.hi, product.lo + static_cast<double>(y) * logarithm.lo);
        if (std::fabs(exponent.hi) < 100.0) {
            Pair power = LongExp(exponent);
            if (power.hi >= 0x1p-126 && power.hi < 0x1.fffffep127) {
                double midpoint = 0.0;
                float magnitude = NearMidpoint<20>(power.hi) && IsExactMidpoint(std::fabs(x), y, power.hi, midpoint)
                                      ? static_cast<float>(midpoint)
                                      : RoundPair(power);
                return (x < 0.0f && odd) ? -magnitude : magnitude;
            }
        }
    }
    // Subnormal arguments and powers, and those beyond a float's range: one double each.
    double exponent = static_cast<double>(y) * LogOf(std::fabs(static_cast<double>(x)));
    double magnitude = exponent > 1000.0 ? std::numeric_limits<double>::infinity()
                       : exponent < -1000.0 ? 0.0
                                            : ExpOf(exponent);
    if (magnitude >= 0x1p-126 && magnitude < 0x1p128 && NearMidpoint<12>(magnitude))
        magnitude = ExactMidpointOr(std::fabs(x), y, magnitude);
    return ToFloat((x < 0.0f && odd) ? -magnitude : magnitude);
}

} // namespace

float StableMath::Sin(float x) {
    if (!Ordinary(x))
        return SinOfOther(x, 0);
    int quadrant = 0;
    double r = Reduce(x, quadrant);
    return SinOfQuadrantRounded(r, quadrant, x, 0);
}

float StableMath::Cos(float x) {
    if (!Ordinary(x))
        return SinOfOther(x, 1);
    int quadrant = 0;
    double r = Reduce(x, quadrant);
    return SinOfQuadrantRounded(r, (quadrant + 1) & 3, x, 1);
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

float StableMath::Atan(float x) {
    uint32_t bits = Bits(x);
    uint32_t ax = bits & 0x7fffffff;
    if (ax >= Bits(0x1p25f)) // atan rounds to pi/2 from here on; infinities and NaNs too
        return AtanLong(x);
    double v = WithSignOf(ShortAtanOfMagnitude(ax), bits);
    return NearMidpoint(v) ? AtanLong(x) : static_cast<float>(v);
}

// asin and acos of a in [0, 1] are base + factor asin s with s = a up to 1/2, else
// s = sqrt((1 - a) / 2): a row of these tables, picked by bits (a branch on the argument would
// be a coin toss), gives base and factor.
constexpr double cAsinBase[2] = {0.0, cHalfPi};
constexpr double cAsinFactor[2] = {1.0, -2.0};
// acos: rows for a <= 1/2 and x >= 0, a <= 1/2 and x < 0, x > 1/2, x < -1/2.
constexpr double cAcosBase[4] = {cHalfPi, cHalfPi, 0.0, cPi};
constexpr double cAcosFactor[4] = {-1.0, 1.0, 2.0, -2.0};

// asin s for the s and w = s^2 above, from a = |x| and whether a > 1/2.
[[gnu::always_inline]] inline double AsinOfReduced(double a, bool beyondHalf) {
    double z = (1.0 - a) * 0.5; // exact for a float a in [1/2, 1]
    // A branch on the argument is a coin toss, but cheaper than a square root every time.
    double w = beyondHalf ? z : a * a;
    double s = beyondHalf ? std::sqrt(z) : a;
    return AsinToHalf(s, w);
}

float StableMath::Asin(float x) {
    uint32_t bits = Bits(x);
    uint32_t ax = bits & 0x7fffffff;
    if (ax > Bits(1.0f))
        return OutsideUnit(x);
    bool beyondHalf = ax > Bits(0.5f);
    double v = cAsinBase[beyondHalf] + cAsinFactor[beyondHalf] * AsinOfReduced(FromBits(ax), beyondHalf);
    v = WithSignOf(v, bits);
    return NearMidpoint<17>(v) ? ArcLong(x, false) : static_cast<float>(v);
}

float StableMath::Acos(float x) {
    uint32_t bits = Bits(x);
    uint32_t ax = bits & 0x7fffffff;
    if (ax > Bits(1.0f))
        return OutsideUnit(x);
    bool beyondHalf = ax > Bits(0.5f);
    uint32_t row = (static_cast<uint32_t>(beyondHalf) << 1) | (bits >> 31);
    double v = cAcosBase[row] + cAcosFactor[row] * AsinOfReduced(FromBits(ax), beyondHalf);
    return NearMidpoint<17>(v) ? ArcLong(x, true) : static_cast<float>(v);
}

float StableMath::Exp(float x) {
    // Below 87 in magnitude e^x is a normal float; the rest (and NaNs) go the long way.
    if ((Bits(x) & 0x7fffffff) > Bits(87.0f))
        return ExpLong(x);
    double v = ShortExp2Of64ths(static_cast<double>(x) * c64OverLn2);
    return NearMidpoint(v) ? ExpLong(x) : static_cast<float>(v);
}

float StableMath::Log(float x) {
    uint32_t ix = Bits(x);
    // Positive normal floats; zeros, subnormals, negatives, infinities and NaNs go the long way.
    if (ix - 0x00800000u >= 0x7f000000u)
        return LogLong(x);
    double v = ShortLogOfBits(ix);
    return NearMidpoint(v) ? LogLong(x) : static_cast<float>(v);
}

float StableMath::Pow(float x, float y) {
    // The short way for a positive normal x and a finite non-zero y whose power is a normal
    // float: 64 log2 x^y is off by 2^-45.5 of its value, at most 2^-32.5 in all, so x^y by
    // 2^-38.5 of its value with the exponential's error: a wider window near midpoints.
    uint32_t ix = Bits(x);
    if (ix - 0x00800000u < 0x7f000000u && (Bits(y) & 0x7fffffff) - 1u < 0x7f7fffffu) {
        double exponent = static_cast<double>(y) * ShortLog2In64thsOfBits(ix);
        if (std::fabs(exponent) < 87.0 * c64OverLn2) {
            double v = ShortExp2Of64ths(exponent);
            if (!NearMidpoint<17>(v))
                return static_cast<float>(v);
        }
    }
    return PowLong(x, y);
}

glm::quat StableMath::AngleAxis(float radians, const glm::vec3& axis) {
    float half = radians * 0.5f;
    return glm::quat(Cos(half), axis * Sin(half));
}

} // namespace bf
