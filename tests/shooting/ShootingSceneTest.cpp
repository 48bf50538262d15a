#include "ShootingTestSupport.h"

#include "engine/render/Camera.h"

using namespace bf;

namespace {

class ShootingSceneTest : public test::ShootingFixture {};

TEST_F(ShootingSceneTest, TestSceneAndTemplatesAreValid) {
    for (const char* file : {"scenes/ShootingTest.json", "scenes/templates/battle_rig.json", "scenes/templates/projectiles.json"})
        EXPECT_NO_THROW(SceneFile::Validate(std::filesystem::path(BF_SOURCE_DIR) / file)) << file;
}

TEST_F(ShootingSceneTest, SingleShotFlies) {
    LoadTestScene();
    glm::vec2 centre(270, 480);
    Press(centre);
    Release(centre);
    EXPECT_EQ(mShots->mSingleCount, 9);
    EXPECT_EQ(CountObjects("Ball"), 1);
    for (const auto& line : Log::History())
        std::printf("%s\n", line.c_str());
}

} // namespace
