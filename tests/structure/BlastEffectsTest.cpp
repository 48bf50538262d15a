/*
 * Checks that a blast shows itself in the same frame in which it frees a block, and that blocks a
 * group lets go get a smaller effect of their own. A ball is flown into a coloured wall by the
 * physics, and the particle counts are read before and after the frame of the hit. The second test
 * frees a block by hand and leaves the rest to the group's check, so puffs can be told from
 * blasts.
 */
#include "StructureFixture.h"

#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "shooting/PlayerControl.h"
#include "structure/BallContrller.h"
#include "structure/BlastEffects.h"

namespace bf::test {
namespace {

// A wall of kinematic blocks, the rig's impact effect, the level's blast effects and a camera.
class BlastEffectsTest : public StructureTest {
protected:
    // The camera gets no shake component here; the one read after the blast has to come from the
    // code being tested. The rig and its sparks are in place before a ball flies.
    BlastEffectsTest() {
        mRig = GameObject::Create("Rig")->AddComponent<PlayerControl>();
        mSparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
        mRig->mParticleSystem_single = mSparks;
        mEffects = &BlastEffects::In(GameObject::Find("Rig")->scene());
        GameObject* camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->transform().SetPosition(glm::vec3(0.0f, 3.0f, -12.0f));
        camera->AddComponent<Camera>();
    }

    std::vector<HitBox*> Wall() {
        Ground();
        HitBoxContrller* group = Group("Wall");
        std::vector<HitBox*> wall;
        for (int x = -3; x <= 3; ++x) {
            wall.push_back(Block(group, "W" + std::to_string(x), glm::vec3(static_cast<float>(x), 0.0f, 0.0f)));
            // The debris takes its tint from this colour, so each block needs a renderer.
            wall.back()->gameObject().AddComponent<MeshRenderer>(MeshKind::Box, cWallColour);
        }
        return wall;
    }

    // The shooting type and piercing flag keep their defaults, and the rig's single-shot sparks
    // are the ones expected to play.
    BallContrller* FlyingBall(const glm::vec3& position, const glm::vec3& velocity) {
        GameObject* go = GameObject::Create("Ball");
        go->layer = 2;
        go->transform().SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(0.3f);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity(velocity);
        GameObject* sphere = GameObject::Create("DamageSphere");
        sphere->transform().SetParent(&go->transform(), false);
        sphere->transform().SetLocalScale(glm::vec3(2.0f));
        auto* ball = go->AddComponent<BallContrller>();
        ball->mExpLayer = 1u << cBlockLayer;
        ball->mDamageSphere = &sphere->transform();
        return ball;
    }

    static constexpr glm::vec4 cWallColour{0.2f, 0.4f, 0.9f, 1.0f};
    PlayerControl* mRig = nullptr;
    ParticleSystem* mSparks = nullptr;
    BlastEffects* mEffects = nullptr;
};

TEST_F(BlastEffectsTest, EveryEffectStartsOnTheFrameOfTheBlast) {
    std::vector<HitBox*> wall = Wall();
    Frames(2);
    FlyingBall(glm::vec3(0.0f, 0.5f, -6.0f), glm::vec3(0.0f, 0.0f, 30.0f));
    int frame = 0;
    // The checks run before each frame, so they cover the flight but not the frame of the hit. The
    // ball needs about 11 frames for its 5.2 units; 60 is a limit that stops the loop if it
    // misses.
    for (; frame < 60 && !wall[3]->unlocked; ++frame) {
        EXPECT_EQ(mSparks->particleCount(), 0);
        EXPECT_EQ(mEffects->mFlash->particleCount(), 0);
        Frames(1);
    }
    ASSERT_TRUE(wall[3]->unlocked) << "the ball reached the wall";
    // The frame that freed the block has already simulated and would draw all of these.
    EXPECT_GT(mSparks->particleCount(), 0);
    EXPECT_GT(mEffects->mFlash->particleCount(), 0);
    EXPECT_GT(mEffects->mDebris->particleCount(), 0);
    EXPECT_GT(mEffects->mDust->particleCount(), 0);
    EXPECT_GT(Camera::main()->GetComponent<CameraShake>()->strength(), 0.0f);
    // Out of the struck face (z = -0.5), towards the camera, so the wall does not hide it.
    for (const auto& p : mEffects->mFlash->particles())
        EXPECT_LT(p.position.z, -0.5f);
    // Debris carries the struck block's colour.
    EXPECT_EQ(mEffects->mDebris->particles().front().tint, cWallColour);
}

TEST_F(BlastEffectsTest, BlocksFreedByAGroupReleasePuffOnceEach) {
    Ground();
    HitBoxContrller* group = Group("Column");
    // Eight fixed blocks are just enough for the group to stand. One less and it comes down at its
    // next check.
    std::vector<HitBox*> column = Column(group, "C", 0.0f, 0.0f, 8);
    Frames(3);
    ASSERT_FALSE(column[0]->unlocked);
    column[5]->Unlock(); // struck: its own blast shows it, not a puff
    Frames(1);
    ASSERT_TRUE(column[0]->unlocked) << "the group came down";
    // Seven blocks were let go by the group, with three particles each, which makes 21. The struck
    // block would have made it 24.
    EXPECT_EQ(mEffects->mPuffs->particleCount(), 7 * 3);
    group->UnLock(); // released again: nothing new comes loose
    EXPECT_EQ(mEffects->mPuffs->particleCount(), 7 * 3);
    EXPECT_EQ(mEffects->mFlash->particleCount(), 0) << "a release is no blast";
}

} // namespace
} // namespace bf::test
