// Our trigonometry must give one float for one argument on every build. The pinned values are
// the true values rounded to float (worked out in long double, not read back from this code);
// the first rows are arguments where glibc's and the browser's musl results differ.
#include "engine/core/StableMath.h"

#include <gtest/gtest.h>

#include <cmath>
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
    // Huge arguments lose accuracy but stay bounded.
    EXPECT_LE(std::fabs(StableMath::Sin(1e30f)), 1.0f);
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
