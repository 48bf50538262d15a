#include "ShootingTestSupport.h"
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"

#include <cmath>

using namespace bf;

namespace {

// A launcher alone at P = (0, 1, 0), with the arc settings of the worked example.
class ProjectileThrowTest : public test::ShootingFixture {
protected:
    void SetUp() override {
        ShootingFixture::SetUp();
        mEngine->BeginBuild();
        GameObject* object = GameObject::Create("ShootPoint");
        object->transform().SetPosition(cP);
        mLine = object->AddComponent<LineRenderer>();
        mThrow = object->AddComponent<ProjectileThrow>();
        mThrow->mMaterials = {Material::Create("Arc"), Material::Create("Beam")};
        mThrow->archCalcInterval = 0.2f;
        mThrow->archHeightLimit = 0.0f;
        mThrow->archLineCount = 50;
        mThrow->throwAngle = 45.0f;
        mEngine->EndBuild();
        Step();
    }

    // A static box on a layer, for rays to stop on.
    static GameObject* Wall(glm::vec3 position, glm::vec3 size, int layer) {
        GameObject* wall = GameObject::Create("Wall");
        wall->layer = layer;
        wall->transform().SetPosition(position);
        wall->AddComponent<BoxCollider>()->SetSize(size);
        return wall;
    }
    // A rig with only its layer mask, which the straight preview reads.
    static void Rig(uint32_t checkLayer) {
        GameObject* rig = GameObject::Create("Rig");
        rig->AddComponent<PlayerControl>()->mCheckLayer = checkLayer;
    }

    static constexpr glm::vec3 cP{0.0f, 1.0f, 0.0f};
    LineRenderer* mLine = nullptr;
    ProjectileThrow* mThrow = nullptr;
};

TEST_F(ProjectileThrowTest, SolvesTheSpeedAtFortyFiveDegrees) {
    struct Case {
        glm::vec3 target;
        glm::vec3 velocity;
    };
    const Case cases[] = {
        {{0, 1, 10}, {0, 7.004f, 7.004f}},
        {{10, 1, 0}, {7.004f, 7.004f, 0}},
        {{-6, 1, -8}, {-4.2024f, 7.004f, -5.6032f}}, // the same distance in another direction
    };
    for (const Case& c : cases) {
        mThrow->CheckVector(c.target, 3, true);
        EXPECT_NEAR(mThrow->SpdVec() * mThrow->SpdVec(), 98.1f, 0.01f);
        EXPECT_NEAR(mThrow->ShootVec().x, c.velocity.x, 2e-3f);
        EXPECT_NEAR(mThrow->ShootVec().y, c.velocity.y, 2e-3f);
        EXPECT_NEAR(mThrow->ShootVec().z, c.velocity.z, 2e-3f);
    }
}

TEST_F(ProjectileThrowTest, ArcSamplesEndAtTheFirstBelowTheLimitFarEndFirst) {
    mThrow->CheckVector({0, 1, 10}, 3, true);
    const float heights[] = {-0.351f, 1.191f, 2.341f, 3.099f, 3.464f, 3.436f, 3.017f, 2.205f, 1.0f};
    ASSERT_EQ(mLine->positionCount(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(mLine->GetPosition(i).y, heights[i], 2e-3f) << "point " << i;
        EXPECT_NEAR(mLine->GetPosition(i).x, 0.0f, 1e-4f);
    }
    EXPECT_NEAR(mLine->GetPosition(8).z, 0.0f, 1e-4f) << "the launch point comes last";
    // The "start" settings sit at the launch end, the "end" settings at the far end.
    EXPECT_FLOAT_EQ(mLine->startWidth, mThrow->endLineWidth);
    EXPECT_FLOAT_EQ(mLine->endWidth, mThrow->startLineWidth);
    EXPECT_NEAR(mLine->colorGradient.Evaluate(0.0f).a, mThrow->endAlpha, 1e-5f);
    EXPECT_NEAR(mLine->colorGradient.Evaluate(1.0f).a, mThrow->startAlpha, 1e-5f);
}

TEST_F(ProjectileThrowTest, LineKeepsTheSamplesNearestTheFarEnd) {
    mThrow->archLineCount = 4;
    mThrow->CheckVector({0, 1, 10}, 3, true);
    ASSERT_EQ(mLine->positionCount(), 4);
    EXPECT_NEAR(mLine->GetPosition(0).y, -0.351f, 2e-3f);
    EXPECT_NEAR(mLine->GetPosition(3).y, 3.099f, 2e-3f);
}

TEST_F(ProjectileThrowTest, ArcStopsAtAWallWithAMarkerThere) {
    Wall({0, 2, 5}, {4, 4, 1}, 0); // front face at z = 4.5
    mThrow->markPref = SceneFile::Load(std::filesystem::path(BF_SOURCE_DIR) / "scenes/templates/battle_rig.json")->GetTemplate("ArcMarker");
    mThrow->showTrajectoryVertex = true;
    mThrow->CheckVector({0, 1, 10}, 3, true);
    ASSERT_GT(mLine->positionCount(), 1);
    EXPECT_NEAR(mLine->GetPosition(0).z, 4.5f, 1e-3f) << "the far end is on the wall";
    ASSERT_EQ(mThrow->ArchObj().size(), static_cast<size_t>(mLine->positionCount()));
    EXPECT_NEAR(mThrow->ArchObj().back()->transform().position().z, 4.5f, 1e-3f);
}

TEST_F(ProjectileThrowTest, LaunchPointAtTheLimitDrawsNothing) {
    mThrow->archHeightLimit = 1.0f;
    mThrow->CheckVector({0, 1, 10}, 3, true);
    EXPECT_EQ(mLine->positionCount(), 0);
}

TEST_F(ProjectileThrowTest, UnreachableTargetKeepsThePreviousVelocity) {
    mThrow->CheckVector({0, 1, 10}, 3, true);
    glm::vec3 before = mThrow->ShootVec();
    int points = mLine->positionCount();
    const glm::vec3 unreachable[] = {
        {0, 13, 10},  // above the 45° line of sight
        cP,           // the launch point itself: 0/0
        {0, 6, 0},    // straight above
    };
    for (const glm::vec3& target : unreachable) {
        Log::ClearHistory();
        mThrow->CheckVector(target, 3, true);
        EXPECT_TRUE(Log::Contains("impossible hit point"));
        EXPECT_EQ(mThrow->SpdVec(), 0.0f);
        EXPECT_EQ(mThrow->ShootVec(), before);
        EXPECT_EQ(mLine->positionCount(), points);
    }
}

TEST_F(ProjectileThrowTest, LaunchAfterAnUnreachableTargetUsesThePreviousVelocity) {
    auto ball = SceneFile::Load(std::filesystem::path(BF_SOURCE_DIR) / "scenes/templates/projectiles.json")->GetTemplate("Ball");
    ASSERT_TRUE(ball);
    mThrow->CheckVector({0, 1, 10}, 3, true);
    mThrow->ShootAtObject(ball, {0, 13, 10});
    GameObject* shot = GameObject::Find("Ball");
    ASSERT_NE(shot, nullptr);
    // The impulse acts in the next fixed step; the ball is the first thing in its world, whose
    // clock starts with it.
    PhysicsWorld& world = *shot->GetComponent<Rigidbody>()->world();
    const uint64_t steps = world.stepCount();
    for (int frame = 0; frame < 10 && world.stepCount() == steps; ++frame)
        Step();
    ASSERT_EQ(world.stepCount(), steps + 1);
    glm::vec3 velocity = shot->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(velocity.z, 7.004f, 0.01f);
    EXPECT_NEAR(velocity.x, 0.0f, 0.01f);
    EXPECT_GT(velocity.y, 6.0f);
}

TEST_F(ProjectileThrowTest, StraightPreviewRunsToThreeTimesTheTargetWhenNothingIsHit) {
    Rig(1u << 8);
    Wall({0, 1, 6}, {4, 4, 1}, 0); // not on the preview's layers
    mThrow->throwAngle = 0.0f;
    glm::vec3 target(1, 2, 4);
    mThrow->CheckVector(target, 3, false);
    ASSERT_EQ(mLine->positionCount(), 2);
    EXPECT_EQ(mLine->GetPosition(0), cP);
    glm::vec3 far = cP + 3.0f * (target - cP);
    EXPECT_NEAR(glm::distance(mLine->GetPosition(1), far), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(mThrow->ShootVec(), 3.0f * (target - cP)), 0.0f, 1e-5f);
    EXPECT_EQ(mLine->material(), mThrow->mMaterials[0]);
    EXPECT_EQ(mLine->startColor(), glm::vec4(1.0f));
}

TEST_F(ProjectileThrowTest, StraightPreviewStopsAtTheFirstColliderOnTheLayers) {
    Rig(1u << 8);
    Wall({0, 1, 6}, {4, 4, 1}, 8);
    mThrow->throwAngle = 0.0f;
    mThrow->CheckVector({0, 1, 10}, 8, true);
    EXPECT_NEAR(glm::distance(mLine->GetPosition(1), glm::vec3(0, 1, 5.5f)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(mThrow->ShootVec(), glm::vec3(0, 0, 80)), 0.0f, 1e-4f);
    EXPECT_EQ(mLine->material(), mThrow->mMaterials[1]) << "the laser's beam";
}

TEST_F(ProjectileThrowTest, TilingFollowsTheFarEnd) {
    Rig(0);
    mThrow->throwAngle = 0.0f;
    struct Case {
        float farZ;
        float tiling;
    };
    const Case cases[] = {{1.0f, 0.2f}, {20.0f, 2.0f}, {1.44f, 0.144f}, {1.43f, 0.2f}, {-5.0f, 0.2f}};
    for (const Case& c : cases) {
        // With nothing hit the far end is P + 3·(T − P); P.z is 0.
        mThrow->CheckVector({0, 1, c.farZ / 3.0f}, 3, false);
        glm::vec2 scale = mLine->material()->GetTextureScale("_MainTex");
        EXPECT_NEAR(scale.x, c.tiling, 1e-4f) << "far end at z " << c.farZ;
        EXPECT_FLOAT_EQ(scale.y, 0.98f);
    }
}

TEST_F(ProjectileThrowTest, MaterialIndexOutsideTheListIsAnError) {
    EXPECT_THROW(mThrow->SetColor(0), std::out_of_range);
    EXPECT_THROW(mThrow->SetColor(3), std::out_of_range);
    EXPECT_NO_THROW(mThrow->SetColor(2));
}

TEST_F(ProjectileThrowTest, MissingTemplateIsANullReference) {
    try {
        mThrow->ShootAtObject(nullptr, {0, 1, 10});
        FAIL() << "no error";
    } catch (const NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "shootObj");
    }
}

} // namespace
