/*
 * Drives small scene helpers one engine frame at a time and checks the state they leave behind. A
 * test attaches the helper to a fresh object, sets its public fields, then steps the engine so
 * that its update runs. Where a rate per second is under test, the headless frame time is set
 * first, because the expected angle is rate times delta. The screenshot tests compare file names
 * and look for a logged warning.
 */
#include "ShootingTestSupport.h"

#include "engine/core/Transform.h"
#include "shooting/DrawShpere.h"
#include "shooting/RotateObject.h"
#include "shooting/RotateSelf.h"
#include "shooting/RotateSelf2.h"
#include "shooting/ScreenshotName.h"
#include "shooting/TakeScreenShot.h"

#include <cmath>

using namespace bf;

namespace {

class SceneUtilityTest : public test::ShootingFixture {
protected:
    template <typename T>
    T* Make(const std::string& name) {
        // The returned pointer is a plain view of the component and the test does not free it.
        GameObject* object = GameObject::Create(name);
        return object->AddComponent<T>();
    }
    static float Yaw(const Transform& t) { return t.eulerAngles().y; }
};

TEST_F(SceneUtilityTest, RotateObjectTurnsOnlyWithOneFlag) {
    mEngine->SetHeadlessDelta(0.5f);
    struct Case {
        bool left, right;
        float yaw; // after one 0.5 s frame at 60 degrees per second
    };
    // One frame turns 60 * 0.5 = 30 degrees. Left is the negative direction, so it reads 360 - 30
    // = 330; both flags together cancel out to 0.
    const Case cases[] = {{true, false, 330.0f}, {false, true, 30.0f}, {true, true, 0.0f}, {false, false, 0.0f}};
    for (const Case& c : cases) {
        auto* rotate = Make<RotateObject>("Spinner");
        rotate->mIsRotateLeft = c.left;
        rotate->mIsRotateRight = c.right;
        Step(); // one Update
        // Compares angles modulo 360, so a yaw of 360 counts as 0. The added 720 keeps the
        // argument of fmod positive.
        EXPECT_NEAR(std::fmod(Yaw(rotate->transform()) - c.yaw + 720.0f, 360.0f), 0.0f, 0.05f) << c.left << c.right;
        Object::Destroy(&rotate->gameObject());
    }
}

TEST_F(SceneUtilityTest, RotateWithSpeedSetsTheFlagAndTheSpeed) {
    auto* rotate = Make<RotateObject>("Spinner");
    rotate->RotateRightWithSpeed(90.0f);
    EXPECT_TRUE(rotate->mIsRotateRight);
    EXPECT_FLOAT_EQ(rotate->mIsRotateSpeed, 90.0f);
    rotate->RotateLeftWithSpeed(10.0f);
    EXPECT_TRUE(rotate->mIsRotateLeft);
    EXPECT_TRUE(rotate->mIsRotateRight) << "nothing here clears the other flag";
}

TEST_F(SceneUtilityTest, RotateSelfOrbitsByDegreesPerFrame) {
    GameObject* centre = GameObject::Create("Centre");
    auto* orbit = Make<RotateSelf>("Moon");
    orbit->transform().SetPosition({2, 0, 0});
    orbit->mAroundWhere = &centre->transform();
    orbit->mSpeed = 90.0f;
    mEngine->SetHeadlessDelta(0.25f); // the step ignores the frame time
    // A quarter turn about the vertical axis carries +X to -Z, so (2, 0, 0) lands on (0, 0, -2).
    // Scaled by the frame time it would be 22.5 degrees.
    Step();
    EXPECT_NEAR(glm::distance(orbit->transform().position(), glm::vec3(0, 0, -2)), 0.0f, 1e-4f);
}

TEST_F(SceneUtilityTest, RotateSelf2TurnsAnotherTransform) {
    GameObject* wheel = GameObject::Create("Wheel");
    auto* spin = Make<RotateSelf2>("Spinner");
    spin->mTransform = &wheel->transform();
    spin->mSpeed = {0, 0, 40};
    mEngine->SetHeadlessDelta(0.5f);
    Step();
    // 40 degrees per second over half a second gives 20, and the component's own transform must
    // stay unturned.
    EXPECT_NEAR(wheel->transform().localEulerAngles().z, 20.0f, 1e-3f);
    EXPECT_EQ(spin->transform().localEulerAngles(), glm::vec3(0.0f));
}

TEST_F(SceneUtilityTest, DrawShpereShowsOnlyInTheDebugView) {
    auto* marker = Make<DrawShpere>("Marker");
    Step(2);
    EXPECT_EQ(marker->gizmo(), nullptr);
    DrawShpere::sShowGizmos = true;
    Step();
    ASSERT_NE(marker->gizmo(), nullptr);
    EXPECT_NEAR(marker->gizmo()->transform().lossyScale().x, 1.0f, 1e-5f) << "diameter twice the radius";
    // The flag is static and outlives this test, so it goes back to false, which also lets the
    // removal of the gizmo be checked.
    DrawShpere::sShowGizmos = false;
    Step(2);
    EXPECT_EQ(marker->gizmo(), nullptr);
}

TEST_F(SceneUtilityTest, ScreenshotsInOneSecondShareAName) {
    std::time_t when = 1700000000;
    std::string name = ScreenshotName(when);
    EXPECT_EQ(name, ScreenshotName(when));
    EXPECT_NE(name, ScreenshotName(when + 1));
    // The expected text is built from local time, so the test holds in whatever time zone it runs.
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    std::tm local{};
    localtime_r(&when, &local);
    char expected[64];
    std::snprintf(expected, sizeof expected, "Screenshot_%04d_%02d_%02d_%02d_%02d_%02d.png", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    EXPECT_EQ(name, expected);
}

TEST_F(SceneUtilityTest, ScreenshotKeyWithoutRendererOnlyWarns) {
    auto* shot = Make<TakeScreenShot>("Camera");
    shot->mTakeKey = Key::F9;
    Step();
    Feed(ScriptedEvent::KeyTap(Key::F9));
    EXPECT_TRUE(Log::Contains("TakeScreenShot"));
}

} // namespace
