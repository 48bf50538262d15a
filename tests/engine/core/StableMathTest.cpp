// Our elementary functions must give one float for one argument on every build. The pinned values are
// the true values rounded to float (worked out in long double, not read back from this code);
// the first rows are arguments where glibc's and the browser's musl results differ.
#include "engine/core/StableMath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

using namespace bf;

namespace {

struct Case {
    const char* name;
    float (*op)(float);
    float x, expected;
};

float Sin(float x) { return StableMath::Sin(x); }
float Cos(float x) { return StableMath::Cos(x); }
float Tan(float x) { return StableMath::Tan(x); }
float Asin(float x) { return StableMath::Asin(x); }
float Acos(float x) { return StableMath::Acos(x); }

// The same float, bit for bit (so -0 is not 0), or both NaN.
bool Same(float a, float b) {
    uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y || (std::isnan(a) && std::isnan(b));
}

// Within one unit in the last place of the true value.
bool Near(float got, long double truth) {
    auto t = static_cast<float>(truth);
    const float inf = std::numeric_limits<float>::infinity();
    return got == t || got == std::nextafter(t, inf) || got == std::nextafter(t, -inf);
}

TEST(StableMath, PinnedValues) {
    const Case cases[] = {
        {"tan, glibc and musl differ", Tan, 0x1.114048p+0f, 0x1.d0d4cep+0f},
        {"sin, glibc and musl differ", Sin, 0x1.7b340cp+1f, 0x1.6cc5a8p-3f},
        {"cos, glibc and musl differ", Cos, -0x1.1316f8p+1f, -0x1.17e0bcp-1f},
        {"cos, glibc and musl differ", Cos, -0x1.52bbb2p+0f, 0x1.f5f574p-3f},
        {"sin 0.5", Sin, 0.5f, 0x1.eaee88p-2f},
        {"cos 1", Cos, 1.0f, 0x1.14a28p-1f},
        {"tan 2.5", Tan, 2.5f, -0x1.7e79b4p-1f},
        {"sin -3", Sin, -3.0f, -0x1.210386p-3f},
        {"cos 100 (reduced 63 times)", Cos, 100.0f, 0x1.b981dcp-1f},
        {"tan of the camera's half field of view", Tan, 0x1.0c1524p-1f, 0x1.279a74p-1f},
        {"asin 0.3", Asin, 0.3f, 0x1.38015ap-2f},
        {"acos -0.7", Acos, -0.7f, 0x1.2c5014p+1f},
        {"asin -1", Asin, -1.0f, -0x1.921fb6p+0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.op(c.x), c.expected) << c.name << " at " << c.x;
    EXPECT_EQ(StableMath::Atan2(1.0f, 2.0f), 0x1.dac67p-2f);
    EXPECT_EQ(StableMath::Atan2(-3.0f, -4.0f), -0x1.3fc176p+1f);
    EXPECT_EQ(StableMath::Atan2(5.0f, -0.25f), 0x1.9ee9c8p+0f);
}

TEST(StableMath, WithinOneUnitOfTheTrueValueOverASweep) {
    for (int i = -4000; i <= 4000; ++i) {
        float x = static_cast<float>(i) * 0.00271f;
        float y = static_cast<float>(4000 - std::abs(i)) * 0.0013f - 1.7f;
        EXPECT_TRUE(Near(StableMath::Sin(x), std::sin(static_cast<long double>(x)))) << "sin " << x;
        EXPECT_TRUE(Near(StableMath::Cos(x), std::cos(static_cast<long double>(x)))) << "cos " << x;
        EXPECT_TRUE(Near(StableMath::Atan2(y, x), std::atan2(static_cast<long double>(y), static_cast<long double>(x))))
            << "atan2 " << y << ", " << x;
        float u = x / 11.0f;
        EXPECT_TRUE(Near(StableMath::Asin(u), std::asin(static_cast<long double>(u)))) << "asin " << u;
        EXPECT_TRUE(Near(StableMath::Acos(u), std::acos(static_cast<long double>(u)))) << "acos " << u;
    }
}

TEST(StableMath, Symmetries) {
    for (float x : {0.1f, 0.7853982f, 1.3f, 2.9f, 7.5f, 123.456f}) {
        EXPECT_EQ(StableMath::Sin(-x), -StableMath::Sin(x)) << x;
        EXPECT_EQ(StableMath::Cos(-x), StableMath::Cos(x)) << x;
        EXPECT_EQ(StableMath::Tan(-x), -StableMath::Tan(x)) << x;
        EXPECT_EQ(StableMath::Atan2(-x, 1.0f), -StableMath::Atan2(x, 1.0f)) << x;
    }
    for (float u : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        EXPECT_EQ(StableMath::Asin(-u), -StableMath::Asin(u)) << u;
        EXPECT_FLOAT_EQ(StableMath::Acos(u) + StableMath::Acos(-u), 0x1.921fb6p+1f) << u;
    }
}

TEST(StableMath, RangesAndEdges) {
    const float pi = 0x1.921fb6p+1f;
    for (int i = -2000; i <= 2000; ++i) {
        float x = static_cast<float>(i) * 0.0137f;
        EXPECT_LE(std::fabs(StableMath::Sin(x * 100.0f)), 1.0f);
        EXPECT_LE(std::fabs(StableMath::Cos(x * 100.0f)), 1.0f);
        float a = StableMath::Atan2(x, 0.3f - x);
        EXPECT_TRUE(a >= -pi && a <= pi) << x;
        float u = x / 27.4f;
        EXPECT_TRUE(std::fabs(StableMath::Asin(u)) <= pi / 2.0f) << u;
        EXPECT_TRUE(StableMath::Acos(u) >= 0.0f && StableMath::Acos(u) <= pi) << u;
    }
    // The C library's answers for zeros and infinities.
    EXPECT_EQ(StableMath::Atan2(0.0f, -0.0f), pi);
    EXPECT_EQ(StableMath::Atan2(-0.0f, -1.0f), -pi);
    EXPECT_TRUE(std::signbit(StableMath::Atan2(-0.0f, 1.0f)));
    EXPECT_TRUE(std::signbit(StableMath::Sin(-0.0f)));
    EXPECT_EQ(StableMath::Atan2(1.0f, 0.0f), pi / 2.0f);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(StableMath::Atan2(inf, -inf), 0x1.2d97c8p+1f); // 3 pi / 4
    EXPECT_TRUE(std::isnan(StableMath::Sin(inf)));
    EXPECT_TRUE(std::isnan(StableMath::Asin(1.5f)));
    EXPECT_TRUE(std::isnan(StableMath::Atan2(std::nanf(""), 1.0f)));
}

// Arguments drawn from every float exponent alike (bit patterns, a fixed seed): each result is
// the true value rounded to float. Huge arguments included: sin 1e20 is 0.6566, not garbage.
TEST(StableMath, CorrectlyRoundedOverTheWholeFloatRange) {
    struct Function {
        const char* name;
        float (*ours)(float);
        long double (*truth)(long double);
        float low, high; // where the argument is taken (its magnitude)
    };
    const Function functions[] = {
        {"sin", StableMath::Sin, sinl, 0.0f, 3e38f},
        {"cos", StableMath::Cos, cosl, 0.0f, 3e38f},
        {"tan", StableMath::Tan, tanl, 0.0f, 3e38f},
        {"atan", StableMath::Atan, atanl, 0.0f, 3e38f},
        {"asin", StableMath::Asin, asinl, 0.0f, 1.0f},
        {"acos", StableMath::Acos, acosl, 0.0f, 1.0f},
        {"exp", StableMath::Exp, expl, 0.0f, 88.0f},
        {"log", StableMath::Log, logl, 1e-45f, 3e38f},
    };
    uint32_t state = 2027;
    for (const Function& f : functions) {
        int wrong = 0;
        float firstWrong = 0.0f;
        for (int i = 0; i < 100000; ++i) {
            state = state * 1664525u + 1013904223u;
            uint32_t bits = state & 0x7fffffffu;
            float x = 0.0f;
            std::memcpy(&x, &bits, sizeof x);
            if (!(x >= f.low && x <= f.high))
                continue;
            if (f.ours != StableMath::Log && (state >> 31) != 0)
                x = -x;
            if (f.ours(x) != static_cast<float>(f.truth(x)) && wrong++ == 0)
                firstWrong = x;
        }
        EXPECT_EQ(wrong, 0) << f.name << ", first at " << firstWrong;
    }
    int wrongAngles = 0;
    for (int i = 0; i < 100000; ++i) {
        uint32_t bits[2];
        for (uint32_t& b : bits) {
            state = state * 1664525u + 1013904223u;
            b = state & 0x7f7fffffu; // finite, both signs drawn below
        }
        float y = 0.0f, x = 0.0f;
        std::memcpy(&y, &bits[0], sizeof y);
        std::memcpy(&x, &bits[1], sizeof x);
        if ((state >> 31) != 0)
            x = -x;
        if ((state >> 30 & 1) != 0)
            y = -y;
        wrongAngles += StableMath::Atan2(y, x) != static_cast<float>(atan2l(y, x));
    }
    EXPECT_EQ(wrongAngles, 0) << "atan2";
    EXPECT_EQ(StableMath::Sin(1e20f), static_cast<float>(sinl(static_cast<long double>(1e20f))));
    EXPECT_NEAR(StableMath::Sin(1e20f), 0.6566f, 1e-4f);
    for (float x : {1e6f, 1.5e6f, 0x1.fffffep127f, 3.0e9f, -7.77e25f})
        EXPECT_EQ(StableMath::Cos(x), static_cast<float>(cosl(x))) << x;
}

// Every float in a stretch around each seam of the short ways (where one way or one table
// step hands over to the next), each result the true value rounded to float.
TEST(StableMath, CorrectlyRoundedAcrossTheSeams) {
    struct Stretch {
        const char* name;
        float (*ours)(float);
        long double (*truth)(long double);
        float around;
        int floats; // on either side
    };
    const Stretch stretches[] = {
        {"log around 1 (the step where c = 1)", StableMath::Log, logl, 1.0f, 1 << 17},
        {"log at the table's start", StableMath::Log, logl, 0x1.66p-1f, 4096},
        {"log at the least normal float", StableMath::Log, logl, 0x1p-126f, 4096},
        {"exp around 0", StableMath::Exp, expl, 0x1p-25f, 4096},
        {"exp at 87", StableMath::Exp, expl, 87.0f, 4096},
        {"exp at -87", StableMath::Exp, expl, -87.0f, 4096},
        {"asin at 1/2", StableMath::Asin, asinl, 0.5f, 8192},
        {"asin at -1/2", StableMath::Asin, asinl, -0.5f, 8192},
        {"asin at 1", StableMath::Asin, asinl, 1.0f, 8192},
        {"acos at 1/2", StableMath::Acos, acosl, 0.5f, 8192},
        {"acos at -1/2", StableMath::Acos, acosl, -0.5f, 8192},
        {"acos at -1", StableMath::Acos, acosl, -1.0f, 8192},
        {"atan at 2^-5 (the table's start)", StableMath::Atan, atanl, 0x1p-5f, 8192},
        {"atan at 2^25 (the table's end)", StableMath::Atan, atanl, 0x1p25f, 8192},
        {"atan where the table's step rounds up", StableMath::Atan, atanl, 0x1.0fp+0f, 8192},
        {"atan at -1", StableMath::Atan, atanl, -1.0f, 8192},
        {"sin at 2^-12 (the tiny ones)", StableMath::Sin, sinl, 0x1p-12f, 4096},
        {"sin at pi", StableMath::Sin, sinl, 0x1.921fb6p+1f, 8192},
        {"cos at pi/2", StableMath::Cos, cosl, 0x1.921fb6p+0f, 8192},
        {"cos at pi/4 (a quadrant's edge)", StableMath::Cos, cosl, 0x1.921fb6p-1f, 8192},
    };
    for (const Stretch& s : stretches) {
        int wrong = 0;
        float firstWrong = 0.0f;
        float x = s.around;
        for (int i = 0; i < s.floats; ++i)
            x = std::nextafter(x, -std::numeric_limits<float>::infinity());
        for (int i = 0; i <= 2 * s.floats; ++i, x = std::nextafter(x, std::numeric_limits<float>::infinity()))
            if (!Same(s.ours(x), static_cast<float>(s.truth(x))) && wrong++ == 0)
                firstWrong = x;
        EXPECT_EQ(wrong, 0) << s.name << ", first at " << firstWrong;
    }
}

// The arguments whose true value lies so near a midpoint that even the long ways' double
// evaluation rounded them the wrong way (found by checking every float).
TEST(StableMath, HardCasesRoundTheRightWay) {
    struct Hard {
        const char* name;
        float (*ours)(float);
        long double (*truth)(long double);
        float x;
    };
    const Hard cases[] = {
        {"sin 9830.4", StableMath::Sin, sinl, 0x1.33333p+13f},
        {"sin -9830.4", StableMath::Sin, sinl, -0x1.33333p+13f},
        {"cos 2^51 1.27", StableMath::Cos, cosl, 0x1.4555p+51f},
        {"cos 2^63 1.19", StableMath::Cos, cosl, 0x1.3170fp+63f},
        {"cos -2^67 1.17", StableMath::Cos, cosl, -0x1.2b9622p+67f},
        {"acos 2^-26 1.07", StableMath::Acos, acosl, 0x1.110b46p-26f},
        {"acos 2^-12 1.02", StableMath::Acos, acosl, 0x1.04c444p-12f},
        {"ln 2^25 1.73", StableMath::Log, logl, 0x1.bacb4ap+25f},
        {"ln 2^76 1.69", StableMath::Log, logl, 0x1.b121a6p+76f},
        {"ln 2^95 1.39", StableMath::Log, logl, 0x1.6351d8p+95f},
    };
    for (const Hard& h : cases)
        EXPECT_EQ(h.ours(h.x), static_cast<float>(h.truth(h.x))) << h.name;
}

// A power that is exactly a midpoint between two floats rounds to the even one, as the
// hardware rounds.
TEST(StableMath, PowOfAnExactMidpointRoundsToEven) {
    struct Power {
        const char* name;
        float x, y, expected;
    };
    const Power powers[] = {
        {"4097^2 = 2^24 + 8193", 4097.0f, 2.0f, 16785408.0f},
        {"(-4097)^2", -4097.0f, 2.0f, 16785408.0f},
        {"66049^1.5 = 257^3", 66049.0f, 1.5f, 16974592.0f},
        {"(-257)^3", -257.0f, 3.0f, -16974592.0f},
        {"(4097/64)^2", 4097.0f / 64.0f, 2.0f, 16785408.0f / 4096.0f},
        {"4095^2 (exact)", 4095.0f, 2.0f, 16769025.0f},
        {"3^15 (exact)", 3.0f, 15.0f, 14348907.0f},
    };
    for (const Power& p : powers)
        EXPECT_EQ(StableMath::Pow(p.x, p.y), p.expected) << p.name;
    // Every square of an odd 13-bit number (a 25-bit one: a midpoint), at several scales, and
    // powers with halves and quarters of a whole exponent.
    int wrong = 0;
    for (int m = 4097; m < 5793; m += 2)
        for (int k = -20; k <= 20; k += 5) {
            float x = std::ldexp(static_cast<float>(m), k);
            wrong += StableMath::Pow(x, 2.0f) != static_cast<float>(powl(x, 2.0L));
        }
    for (int a = 3; a < 64; a += 2)
        for (int n = 1; n < 30; n += 2) {
            float x = static_cast<float>(a * a * a * a);
            wrong += StableMath::Pow(x, n / 4.0f) != static_cast<float>(powl(x, n / 4.0L));
            wrong += StableMath::Pow(x, n / 2.0f) != static_cast<float>(powl(x, n / 2.0L));
        }
    EXPECT_EQ(wrong, 0);
}

// A power whose true value lies 2^-25.7 of a unit below a midpoint, closer than one double
// evaluation tells (found among 40 million random pairs).
TEST(StableMath, PowJustBelowAMidpointRoundsDown) {
    EXPECT_EQ(StableMath::Pow(0x1.ed054cp+7f, 0x1.2ca6e8p+2f), 0x1.40cab8p+37f);
}

TEST(StableMath, PowIsCorrectlyRoundedOverManyExponents) {
    uint32_t state = 99;
    int wrong = 0;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        float x = 0x1p-8f + static_cast<float>(state >> 8) * 0x1p-16f; // up to 256
        state = state * 1664525u + 1013904223u;
        float y = (static_cast<float>(state >> 8) * 0x1p-24f - 0.5f) * 30.0f;
        if (StableMath::Pow(x, y) != static_cast<float>(powl(x, y)) && wrong++ < 3)
            ADD_FAILURE() << x << " ^ " << y;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(StableMath, PowIsCorrectlyRoundedWhereBulletsDampingTakesIt) {
    uint32_t state = 7;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        float x = 0.5f + static_cast<float>(state >> 8) * 0x1p-25f; // the base 1 - damping
        float y = static_cast<float>(i % 200) * 0.001f + 0.001f;   // a time step
        ASSERT_EQ(StableMath::Pow(x, y), static_cast<float>(powl(x, y))) << x << " ^ " << y;
    }
}

// What the C standard gives the float functions at their edges, errno included.
TEST(StableMath, InfinitiesNaNsAndZerosAsTheCStandardSays) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Edge {
        const char* name;
        float got, expected; // NaN: any NaN
        bool negative;       // the sign bit expected (zeros and infinities)
        int error;           // errno after the call (0: left alone)
    };
    auto call = [](float (*op)(float), float x, int& error) {
        errno = 0;
        float r = op(x);
        error = errno;
        return r;
    };
    auto call2 = [](float (*op)(float, float), float x, float y, int& error) {
        errno = 0;
        float r = op(x, y);
        error = errno;
        return r;
    };
    int e[40] = {};
    const Edge edges[] = {
        {"sin inf", call(StableMath::Sin, inf, e[0]), nan, false, EDOM},
        {"sin -inf", call(StableMath::Sin, -inf, e[1]), nan, false, EDOM},
        {"cos inf", call(StableMath::Cos, inf, e[2]), nan, false, EDOM},
        {"tan -inf", call(StableMath::Tan, -inf, e[3]), nan, false, EDOM},
        {"sin nan", call(StableMath::Sin, nan, e[4]), nan, false, 0},
        {"sin -0", call(StableMath::Sin, -0.0f, e[5]), -0.0f, true, 0},
        {"tan -0", call(StableMath::Tan, -0.0f, e[6]), -0.0f, true, 0},
        {"cos -0", call(StableMath::Cos, -0.0f, e[7]), 1.0f, false, 0},
        {"asin 2", call(StableMath::Asin, 2.0f, e[8]), nan, false, EDOM},
        {"acos -inf", call(StableMath::Acos, -inf, e[9]), nan, false, EDOM},
        {"atan inf", call(StableMath::Atan, inf, e[10]), 0x1.921fb6p+0f, false, 0},
        {"atan -0", call(StableMath::Atan, -0.0f, e[11]), -0.0f, true, 0},
        {"exp inf", call(StableMath::Exp, inf, e[12]), inf, false, 0},
        {"exp -inf", call(StableMath::Exp, -inf, e[13]), 0.0f, false, 0},
        {"exp 100 overflows", call(StableMath::Exp, 100.0f, e[14]), inf, false, ERANGE},
        {"exp -200 underflows", call(StableMath::Exp, -200.0f, e[15]), 0.0f, false, ERANGE},
        {"exp nan", call(StableMath::Exp, nan, e[16]), nan, false, 0},
        {"log 0", call(StableMath::Log, 0.0f, e[17]), -inf, true, ERANGE},
        {"log -0", call(StableMath::Log, -0.0f, e[18]), -inf, true, ERANGE},
        {"log -1", call(StableMath::Log, -1.0f, e[19]), nan, false, EDOM},
        {"log inf", call(StableMath::Log, inf, e[20]), inf, false, 0},
        {"log 1", call(StableMath::Log, 1.0f, e[21]), 0.0f, false, 0},
        {"pow nan^0", call2(StableMath::Pow, nan, 0.0f, e[22]), 1.0f, false, 0},
        {"pow 1^nan", call2(StableMath::Pow, 1.0f, nan, e[23]), 1.0f, false, 0},
        {"pow 0^-1", call2(StableMath::Pow, -0.0f, -1.0f, e[24]), -inf, true, ERANGE},
        {"pow 0^-2", call2(StableMath::Pow, -0.0f, -2.0f, e[25]), inf, false, ERANGE},
        {"pow -0^3", call2(StableMath::Pow, -0.0f, 3.0f, e[26]), -0.0f, true, 0},
        {"pow -1^inf", call2(StableMath::Pow, -1.0f, inf, e[27]), 1.0f, false, 0},
        {"pow 0.5^-inf", call2(StableMath::Pow, 0.5f, -inf, e[28]), inf, false, 0},
        {"pow 2^-inf", call2(StableMath::Pow, 2.0f, -inf, e[29]), 0.0f, false, 0},
        {"pow -inf^3", call2(StableMath::Pow, -inf, 3.0f, e[30]), -inf, true, 0},
        {"pow -inf^-3", call2(StableMath::Pow, -inf, -3.0f, e[31]), -0.0f, true, 0},
        {"pow -inf^2", call2(StableMath::Pow, -inf, 2.0f, e[32]), inf, false, 0},
        {"pow -8^(1/3)", call2(StableMath::Pow, -8.0f, 1.0f / 3.0f, e[33]), nan, false, EDOM},
        {"pow -2^3", call2(StableMath::Pow, -2.0f, 3.0f, e[34]), -8.0f, true, 0},
        {"pow 10^40 overflows", call2(StableMath::Pow, 10.0f, 40.0f, e[35]), inf, false, ERANGE},
        {"pow 2^0.5", call2(StableMath::Pow, 2.0f, 0.5f, e[36]), 0x1.6a09e6p+0f, false, 0},
    };
    int index = 0;
    for (const Edge& edge : edges) {
        if (std::isnan(edge.expected)) {
            EXPECT_TRUE(std::isnan(edge.got)) << edge.name << " gave " << edge.got;
        } else {
            EXPECT_EQ(edge.got, edge.expected) << edge.name;
            EXPECT_EQ(std::signbit(edge.got), edge.negative) << edge.name;
        }
        EXPECT_EQ(e[index], edge.error) << edge.name;
        ++index;
    }
}

TEST(StableMath, AngleAxisIsGlmsRotation) {
    glm::quat q = StableMath::AngleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    glm::vec3 turned = q * glm::vec3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.z, -1.0f, 1e-6f);
    glm::quat reference = glm::angleAxis(0.8f, glm::normalize(glm::vec3(1.0f, 2.0f, 3.0f)));
    glm::quat ours = StableMath::AngleAxis(0.8f, glm::normalize(glm::vec3(1.0f, 2.0f, 3.0f)));
    EXPECT_NEAR(glm::dot(reference, ours), 1.0f, 1e-6f);
}

} // namespace
