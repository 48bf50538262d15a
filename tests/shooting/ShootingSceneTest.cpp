/*
 * Checks that the shooting scene and its templates pass validation, and that a tap on an
 * ammunition button changes the kind of shot without reaching the aiming code.
 */
#include "ShootingTestSupport.h"

#include "engine/render/Camera.h"

using namespace bf;

namespace {

class ShootingSceneTest : public test::ShootingFixture {};

TEST_F(ShootingSceneTest, TestSceneAndTemplatesAreValid) {
    for (const char* file : {"scenes/ShootingTest.json", "scenes/templates/battle_rig.json", "scenes/templates/projectiles.json"})
        EXPECT_NO_THROW(SceneFile::Validate(std::filesystem::path(BF_SOURCE_DIR) / file)) << file;
}

TEST_F(ShootingSceneTest, AmmoButtonsSelectTheKindWithoutAiming) {
    LoadTestScene();
    // The "Pierce" button: third of four along the bottom (canvas scale 540 / 720).
    glm::vec2 pierce(270.0f + 85.0f * 0.75f, (30.0f + 75.0f) * 0.75f);
    // The point works out to (333.75, 78.75). Press and Release each run a frame, so the button
    // sees a complete click.
    Press(pierce);
    Release(pierce);
    EXPECT_EQ(mShots->mShootingType, TouchManager::ShootingType::pierce);
    EXPECT_EQ(mShots->mSingleCount, 10) << "a press on a button is no shot";
    EXPECT_EQ(CountObjects("Bal_Pierce"), 0);
    EXPECT_FALSE(mRig->mAimIcon->activeSelf());
}

} // namespace
