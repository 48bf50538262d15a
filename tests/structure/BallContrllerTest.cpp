#include "StructureFixture.h"

#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "shooting/PlayerControl.h"
#include "structure/BallContrller.h"

namespace bf::test {
namespace {

class BallTest : public StructureTest {
protected:
    static constexpr uint32_t cExpLayer = 1u << cBlockLayer;

    BallTest() {
        GameObject* rig = GameObject::Create("Rig");
        mRig = rig->AddComponent<PlayerControl>();
        for (int i = 0; i < 4; ++i) {
            GameObject* fx = GameObject::Create("Effect" + std::to_string(i));
            mEffects[i] = fx->AddComponent<ParticleSystem>();
        }
        mRig->mParticleSystem_single = mEffects[0];
        mRig->mParticleSystem_four = mEffects[1];
        mRig->mParticleSystem_pierce = mEffects[2];
        mRig->mParticleSystem_laser = mEffects[3];
    }

    /// A projectile at `position` with a damage sphere of world x scale `sphereScale`;
    /// with `body` it is a flying ball, without one it only stands where it is put.
    BallContrller* Ball(const glm::vec3& position, float sphereScale, bool pierce, bool body = false) {
        GameObject* go = GameObject::Create(pierce ? "Pierce" : "Ball");
        go->layer = 2;
        go->transform().SetPosition(position);
        if (body) {
            go->AddComponent<SphereCollider>()->SetRadius(0.3f);
            go->AddComponent<Rigidbody>();
        }
        GameObject* sphere = GameObject::Create("DamageSphere");
        sphere->transform().SetParent(&go->transform(), false);
        sphere->transform().SetLocalScale(glm::vec3(sphereScale));
        auto* ball = go->AddComponent<BallContrller>();
        ball->mExpLayer = cExpLayer;
        ball->mDamageSphere = &sphere->transform();
        ball->mIsPierce = pierce;
        ball->mShootingType = pierce ? BallContrller::ShootingType::pierce : BallContrller::ShootingType::single;
        return ball;
    }

    /// A row of blocks from x = -3 to 3 on the ground, one group.
    std::vector<HitBox*> Row() {
        Ground();
        HitBoxContrller* group = Group("Row");
        std::vector<HitBox*> row;
        for (int x = -3; x <= 3; ++x)
            row.push_back(Block(group, "X" + std::to_string(x), glm::vec3(static_cast<float>(x), 0.0f, 0.0f)));
        return row;
    }

    static Collision ContactWith(GameObject* other) {
        Collision c;
        c.gameObject = other;
        c.collider = other->GetComponent<Collider>();
        c.transform = &other->transform();
        return c;
    }

    PlayerControl* mRig = nullptr;
    ParticleSystem* mEffects[4] = {};
};

// Sphere of radius 2 at (0, 0.5, -1): the boxes of x = -2..2 reach into it, x = ±3 do not.
TEST_F(BallTest, SolidBlastFreesAndUnlocksBlocksInItsSphereAndHidesTheBall) {
    std::vector<HitBox*> row = Row();
    GameObject* post = &Block(nullptr, "Post", glm::vec3(-1.2f, 2.0f, -1.0f))->gameObject();
    Object::Destroy(post->GetComponent<Rigidbody>()); // a block without a body: left alone
    Frames(2);
    row[1]->mRigidbody->SetConstraints(RigidbodyConstraints::FreezeAll);
    BallContrller* ball = Ball(glm::vec3(0.0f, 0.5f, -1.0f), 4.0f, false);
    ball->OnCollisionEnter(ContactWith(&row[3]->gameObject()));

    for (size_t i = 0; i < row.size(); ++i) {
        bool inside = i >= 1 && i <= 5;
        EXPECT_EQ(row[i]->unlocked, inside) << "block " << i;
        EXPECT_EQ(Fixed(row[i]), !inside) << "block " << i;
    }
    EXPECT_EQ(row[1]->mRigidbody->constraints(), RigidbodyConstraints::None);
    EXPECT_FALSE(post->GetComponent<HitBox>()->unlocked);
    EXPECT_EQ(Structure()->mHitbox.size(), 2u);
    EXPECT_FALSE(ball->gameObject().activeSelf()) << "gone from view at once";
    EXPECT_TRUE(mEffects[0]->isPlaying());
    EXPECT_FALSE(mEffects[2]->isPlaying());
    // The effect sits on the struck face: the ray from behind the ball along +Z meets z = -0.5.
    EXPECT_NEAR(mEffects[0]->transform().position().z, -0.5f, 1e-3f);
    Ref<GameObject> gone(&ball->gameObject());
    Frames(5 * 60 + 2);
    EXPECT_FALSE(gone) << "destroyed five seconds later";
}

// A ball at the foot of a wall, fired from a cannon 20 m in front: what it frees goes back and
// out, away from the cannon; the blocks over the impact do not shoot straight up.
TEST_F(BallTest, BaseHitThrowsBlocksAwayFromTheCannonNotStraightUp) {
    Ground();
    mRig->transform().SetPosition(glm::vec3(0.0f, 1.0f, -20.0f));
    HitBoxContrller* group = Group("Wall");
    std::vector<HitBox*> centre = Column(group, "C", 0.0f, 0.0f, 3);
    std::vector<HitBox*> side = Column(group, "S", 2.0f, 0.0f, 1);
    Frames(2);
    BallContrller* ball = Ball(glm::vec3(0.0f, 0.4f, -0.8f), 5.0f, false);
    ball->OnCollisionEnter(ContactWith(&centre[0]->gameObject()));
    Frames(3);
    for (HitBox* block : {centre[1], centre[2], side[0]}) {
        glm::vec3 v = block->mRigidbody->velocity();
        EXPECT_GT(v.z, 1.0f) << block->gameObject().name() << " goes away from the cannon";
        EXPECT_GT(glm::length(glm::vec2(v.x, v.z)), 0.5f * v.y) << block->gameObject().name() << " is not thrown straight up";
    }
    EXPECT_GT(side[0]->mRigidbody->velocity().x, 0.5f) << "out from the impact";
}

TEST_F(BallTest, ContactOffTheExplosionLayersKeepsItFlying) {
    std::vector<HitBox*> row = Row();
    Frames(2);
    BallContrller* ball = Ball(glm::vec3(0.0f, 0.5f, -1.0f), 4.0f, false);
    ball->OnCollisionEnter(ContactWith(GameObject::Find("Ground")));
    EXPECT_TRUE(ball->gameObject().activeSelf());
    EXPECT_FALSE(row[3]->unlocked);
    EXPECT_FALSE(mEffects[0]->isPlaying());
    ball->OnCollisionEnter(ContactWith(&row[3]->gameObject()));
    EXPECT_TRUE(row[3]->unlocked) << "a later contact still blasts";
    EXPECT_FALSE(ball->gameObject().activeSelf());
}

TEST_F(BallTest, FlyingBallBlastsOnTheWallThroughThePhysics) {
    std::vector<HitBox*> row = Row();
    Frames(2);
    BallContrller* ball = Ball(glm::vec3(0.0f, 0.5f, -6.0f), 2.0f, false, true);
    Rigidbody* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(glm::vec3(0.0f, 0.0f, 30.0f));
    Frames(30);
    EXPECT_TRUE(row[3]->unlocked);
    EXPECT_FALSE(row[0]->unlocked);
    EXPECT_FALSE(ball->gameObject().activeSelf());
}

TEST_F(BallTest, PiercingBallMakesFourBlastsAtMostWithItsTwoFactors) {
    Ground();
    HitBoxContrller* group = Group("G");
    // Damage sphere of x scale 10: radius 6 for the first blast, 2.5 for the later ones.
    std::vector<HitBox*> far, near;
    for (int i = 0; i < 5; ++i) {
        float x = 20.0f * static_cast<float>(i);
        far.push_back(Block(group, "Far" + std::to_string(i), glm::vec3(x, 0.0f, 4.5f)));   // face 4 away
        near.push_back(Block(group, "Near" + std::to_string(i), glm::vec3(x, 0.0f, -2.5f))); // face 2 away
    }
    Frames(2);
    BallContrller* ball = Ball(glm::vec3(0.0f, 0.5f, 0.0f), 10.0f, true);
    Collider& exitOnLayer = *near[0]->mCollider;
    for (int i = 0; i < 5; ++i) {
        ball->transform().SetPosition(glm::vec3(20.0f * static_cast<float>(i), 0.5f, 0.0f));
        ball->OnTriggerExit(exitOnLayer);
        EXPECT_EQ(ball->mBoomNumber, std::min(i + 1, 4)) << "exit " << i;
        EXPECT_EQ(far[i]->unlocked, i == 0) << "only the first blast reaches 4 units";
        EXPECT_EQ(near[i]->unlocked, i < 4) << "the later ones reach 2 units; a fifth never comes";
        while (ball->IsCd())
            Frames(1);
    }
    EXPECT_TRUE(ball->gameObject().activeSelf()) << "a piercing ball flies on";
    EXPECT_TRUE(mEffects[2]->isPlaying());
}

TEST_F(BallTest, CoolDownIgnoresExitsAndStartsOnExitsOffTheLayers) {
    Ground();
    HitBoxContrller* group = Group("G");
    HitBox* block = Block(group, "Block", glm::vec3(0.0f, 0.0f, 5.0f));
    Frames(2);
    auto framesOfCoolDown = [&](bool exitsDuring) {
        BallContrller* ball = Ball(glm::vec3(0.0f, 0.5f, 0.0f), 1.0f, true);
        ball->OnTriggerExit(*GameObject::Find("Ground")->GetComponent<Collider>());
        EXPECT_TRUE(ball->IsCd()) << "an exit off the layers starts the cool-down";
        EXPECT_EQ(ball->mBoomNumber, 0);
        int frames = 0;
        while (ball->IsCd()) {
            if (exitsDuring)
                ball->OnTriggerExit(*block->mCollider);
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(ball->mBoomNumber, 0) << "exits during the cool-down are ignored";
        EXPECT_FLOAT_EQ(ball->mCurretCd, ball->mCd);
        return frames;
    };
    int quiet = framesOfCoolDown(false);
    int busy = framesOfCoolDown(true);
    EXPECT_EQ(quiet, busy) << "ignored exits do not extend the cool-down";
    EXPECT_GE(quiet, 3);
    EXPECT_LE(quiet, 4);
}

} // namespace
} // namespace bf::test
