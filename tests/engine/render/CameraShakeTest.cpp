/*
 * Runs a camera with a shake component through real engine frames and compares its local position
 * with a fixed rest position. A kick raises the strength, later frames turn that strength into an
 * offset and let it fall, and at zero the camera must stand at its rest position again. Frames
 * must be run between a kick and a check of the offset, since the engine's frames drive the shake.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/CameraShake.h"

#include <gtest/gtest.h>

namespace bf {
namespace {

class CameraShakeTest : public ::testing::Test {
protected:
    CameraShakeTest() {
        Log::SetEcho(false);
        mCamera = GameObject::Create("Main Camera");
        mCamera->transform().SetLocalPosition(cRest);
        mShake = &CameraShake::On(*mCamera);
    }
    // The flag is static and outlives the fixture, so it is cleared here or the reduced motion
    // test would still the shakes of later tests.
    ~CameraShakeTest() override { CameraShake::sReducedMotion = false; }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            mEngine.Frame();
    }
    glm::vec3 Position() const { return mCamera->transform().localPosition(); }

    static constexpr glm::vec3 cRest{0.0f, 10.0f, -10.0f};
    Engine mEngine;
    GameObject* mCamera = nullptr;
    CameraShake* mShake = nullptr;
};

TEST_F(CameraShakeTest, KickShakesThenDecaysToZeroAndReturnsExactly) {
    Frames(1);
    mShake->Kick(0.8f);
    Frames(1);
    float first = glm::length(mShake->offset());
    EXPECT_GT(first, 0.0f);
    EXPECT_LE(first, mShake->amplitude * 1.5f);
    float previousStrength = mShake->strength();
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        EXPECT_LT(mShake->strength(), previousStrength) << "falls every frame of the game clock";
        previousStrength = mShake->strength();
    }
    // Turns the duration into frames at 60 a second and adds two, so rounding down cannot end the
    // wait too early.
    Frames(static_cast<int>(mShake->duration * 60.0f) + 2);
    EXPECT_EQ(mShake->strength(), 0.0f);
    EXPECT_EQ(mShake->offset(), glm::vec3(0.0f));
    EXPECT_EQ(Position(), cRest);
    Frames(3);
    EXPECT_EQ(Position(), cRest) << "still once it is over";
}

TEST_F(CameraShakeTest, KicksAddUpToFullStrengthAtMost) {
    mShake->Kick(0.7f);
    mShake->Kick(0.7f);
    // 0.7 + 0.7 would be 1.4, so this holds only if the sum is capped at 1.
    EXPECT_EQ(mShake->strength(), 1.0f);
}

TEST_F(CameraShakeTest, ReducedMotionKeepsTheCameraStill) {
    CameraShake::sReducedMotion = true;
    mShake->Kick(1.0f);
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_EQ(Position(), cRest);
    }
}

// Someone else moving the camera mid-shake (a cut to another view) is not undone.
TEST_F(CameraShakeTest, AMoveDuringTheShakeIsKept) {
    mShake->Kick(1.0f);
    Frames(2);
    const glm::vec3 moved = cRest + glm::vec3(30.0f, 0.0f, 0.0f);
    mCamera->transform().SetLocalPosition(moved);
    Frames(60);
    EXPECT_EQ(mShake->offset(), glm::vec3(0.0f));
    // The bound is one amplitude instead of equality, because the move lands while a shake offset
    // is applied.
    EXPECT_LE(glm::distance(Position(), moved), mShake->amplitude);
}

TEST_F(CameraShakeTest, DisablingPutsTheCameraBack) {
    mShake->Kick(1.0f);
    Frames(2);
    // Without a visible offset here, the check after disabling would pass even if nothing were put
    // back.
    ASSERT_NE(Position(), cRest);
    mShake->SetEnabled(false);
    EXPECT_EQ(Position(), cRest);
}

} // namespace
} // namespace bf
