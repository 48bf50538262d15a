#include "ShootingTestSupport.h"
#include "flow/LevelReferee.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

#include <vector>

using namespace bf;

namespace {

using Type = TouchManager::ShootingType;

class TouchManagerTest : public test::ShootingFixture {
protected:
    bool IconShown() const { return mRig->mAimIcon->activeSelf(); }
};

TEST_F(TouchManagerTest, PressAndReleaseInOneFrameFire) {
    LoadTestScene();
    ScriptedInput::Queue(ScriptedEvent::Down(mAim));
    ScriptedInput::Queue(ScriptedEvent::Up(mAim));
    Step();
    EXPECT_EQ(CountObjects("Ball"), 1);
    EXPECT_EQ(mShots->mSingleCount, 9);
    EXPECT_FALSE(mShots->mIsMoving);
    EXPECT_FALSE(IconShown());
    // The press aimed at the icon's new position: the rig ran first.
    EXPECT_NEAR(glm::distance(glm::vec2(mRig->mAimIcon->transform().position()), mAim), 0.0f, 1e-3f);
}

TEST_F(TouchManagerTest, PressAimsTurnsTheCannonAndShowsTheIcon) {
    LoadTestScene();
    glm::quat before = mShots->mCannonRoot->rotation();
    Press(mAim);
    EXPECT_TRUE(IconShown());
    EXPECT_TRUE(mShots->mIsMoving);
    EXPECT_GT(mShots->MarkPos().z, 15.0f) << "the aim point lies on the blocks";
    EXPECT_NE(mShots->mCannonRoot->rotation(), before);
    EXPECT_FLOAT_EQ(mLauncher->throwAngle, 45.0f);
    EXPECT_GT(mLauncher->line->positionCount(), 2) << "the arc preview";
    Release(mAim);
    EXPECT_EQ(mLauncher->line->positionCount(), 0) << "the launch clears the preview";
}

TEST_F(TouchManagerTest, PressIntoTheSkyKeepsThePreviousAim) {
    LoadTestScene();
    Press(mAim);
    glm::vec3 aimed = mShots->MarkPos();
    glm::quat turned = mShots->mCannonRoot->rotation();
    Drag({270.0f, 955.0f}); // above the wall and the ground: nothing within 500 units
    EXPECT_EQ(mShots->MarkPos(), aimed);
    EXPECT_EQ(mShots->mCannonRoot->rotation(), turned);
}

// Above the wall and the ground: nothing within 500 units.
constexpr glm::vec2 cSky{270.0f, 955.0f};

struct SkyCase {
    int type;
    const char* projectile;
};
void PrintTo(const SkyCase& c, std::ostream* out) { *out << c.projectile; }

class SkyReleaseTest : public TouchManagerTest, public ::testing::WithParamInterface<SkyCase> {
protected:
    int Count() const {
        switch (GetParam().type) {
        case 1: return mShots->mSingleCount;
        case 2: return mShots->mFourCount;
        case 3: return mShots->mPierceCount;
        default: return mShots->mLaserCount;
        }
    }
    void Prepare() {
        LoadTestScene();
        mEngine->SetHeadlessDelta(0.02f);
        mShots->mPierceCount = 3;
        mShots->mLaserCount = 3;
        mShots->SetType(GetParam().type);
    }
};

TEST_P(SkyReleaseTest, WithNothingAimedYetFiresAndSpendsNothing) {
    Prepare();
    int before = Count();
    Press(cSky);
    Step(5);
    Release(cSky);
    Step(120); // a burst would have finished
    EXPECT_EQ(CountObjects(GetParam().projectile), 0);
    EXPECT_EQ(Count(), before);
    EXPECT_FALSE(mShots->mIsMoving);
    EXPECT_EQ(mLauncher->line->positionCount(), 0) << "no preview of a shot that cannot fire";
}

TEST_P(SkyReleaseTest, AfterAnAimFiresAtTheLastAimedPoint) {
    Prepare();
    Press(mAim);
    glm::vec3 aimed = mShots->MarkPos();
    Drag(cSky);
    int before = Count();
    Release(cSky);
    ASSERT_GE(CountObjects(GetParam().projectile), 1);
    EXPECT_EQ(Count(), before - 1);
    // Forward at the wall, never back towards the world origin behind the cannon.
    glm::vec3 p = mLauncher->transform().position();
    glm::vec2 way = glm::normalize(glm::vec2(aimed.x - p.x, aimed.z - p.z));
    glm::vec3 v = mLauncher->ShootVec();
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec2(v.x, v.z)), way), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SkyReleaseTest,
                         ::testing::Values(SkyCase{1, "Ball"}, SkyCase{2, "Ball_Four"}, SkyCase{3, "Bal_Pierce"},
                                           SkyCase{4, "Ball_Laserl"}),
                         [](const auto& named) { return std::string(named.param.projectile); });

TEST_F(TouchManagerTest, LaserFiresOnThePressAndAfterEachCooldownSpendingOneUnit) {
    WithAccount();
    LoadTestScene();
    WithMainUI();
    mEngine->SetHeadlessDelta(0.02f); // cooldown 0.05 s: idle again in the third frame after a shot
    mShots->mLaserCount = 3;
    mShots->SetType(4);
    Press(mAim);
    EXPECT_EQ(CountObjects("Ball_Laserl"), 1);
    EXPECT_TRUE(mShots->IsCoolingDown());
    std::vector<int> counts;
    for (int i = 0; i < 6; ++i) {
        Step(); // held: a drag step every frame
        counts.push_back(CountObjects("Ball_Laserl"));
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 2, 2, 2, 3}));
    Release(mAim);
    EXPECT_EQ(mShots->mLaserCount, 2);
    EXPECT_EQ(AccountValue("Account.mLaserCount"), "2");
    EXPECT_TRUE(std::filesystem::exists(DataManager::SaveFolder() / "Account.dat"));
    EXPECT_EQ(mLauncher->line->positionCount(), 0);
    EXPECT_FLOAT_EQ(mLauncher->line->startWidth, 0.0f);
}

TEST_F(TouchManagerTest, LaserPressDuringTheCooldownIsNoAim) {
    WithAccount();
    LoadTestScene();
    WithMainUI();
    mShots->mLaserCount = 3;
    mShots->mCd = mShots->mCurretCd = 10.0f;
    mShots->SetType(4);
    Press(mAim);
    Release(mAim);
    ASSERT_EQ(mShots->mLaserCount, 2);
    ASSERT_TRUE(mShots->IsCoolingDown());
    Press(mAim);
    EXPECT_FALSE(IconShown());
    EXPECT_FALSE(mShots->mIsMoving);
    Release(mAim);
    EXPECT_EQ(mShots->mLaserCount, 2) << "the release of that press does nothing";
    EXPECT_EQ(CountObjects("Ball_Laserl"), 1);
}

TEST_F(TouchManagerTest, LaserReleaseWithNoneLeftSavesZero) {
    WithAccount();
    LoadTestScene();
    WithMainUI();
    mShots->mLaserCount = 0;
    mShots->SetType(4);
    Press(mAim);
    EXPECT_TRUE(mHome->mOutText->activeSelf());
    EXPECT_EQ(CountObjects("Ball_Laserl"), 0);
    Release(mAim);
    EXPECT_EQ(mShots->mLaserCount, 0);
    EXPECT_EQ(AccountValue("Account.mLaserCount"), "0");
}

TEST_F(TouchManagerTest, PierceShotIsSpentAndSaved) {
    WithAccount();
    LoadTestScene();
    mShots->mPierceCount = 2;
    mShots->SetType(3);
    Press(mAim);
    EXPECT_FLOAT_EQ(mLauncher->throwAngle, 0.0f) << "the straight preview";
    Release(mAim);
    EXPECT_EQ(CountObjects("Bal_Pierce"), 1);
    EXPECT_EQ(mShots->mPierceCount, 1);
    EXPECT_EQ(AccountValue("Account.mPierceCount"), "1");
}

TEST_F(TouchManagerTest, BurstLaunchesFourBallsFurtherUpAndLeftInTheModeOfTheMoment) {
    LoadTestScene();
    mEngine->SetHeadlessDelta(0.01f);
    mShots->SetType(2);
    Press(mAim);
    Release(mAim);
    Camera& camera = *Camera::main();
    float released = Time::time();
    std::vector<float> times;
    std::vector<glm::vec3> velocities;
    std::vector<glm::vec3> expected; // straight: three times the way to the point under the shifted aim
    glm::vec3 lastFound(0.0f);
    auto record = [&] {
        int k = static_cast<int>(times.size());
        if (CountObjects("Ball_Four") <= k)
            return;
        times.push_back(Time::time() - released);
        velocities.push_back(mLauncher->ShootVec());
        glm::vec3 screen(mAim.x - 30.0f * (k + 1), mAim.y + 50.0f * (k + 1), 0.0f);
        RaycastHit hit;
        // Past the wall: at the last point that was found (the release's aim for the first ball).
        glm::vec3 target = expected.empty() ? mShots->MarkPos() : lastFound;
        if (Physics::Raycast(camera.ScreenPointToRay(screen), hit, 500.0f, Physics::AllLayers))
            target = camera.ScreenToWorldPoint(glm::vec3(screen.x, screen.y, hit.distance));
        lastFound = target;
        expected.push_back(3.0f * (target - mLauncher->transform().position()));
    };
    record();
    for (int frame = 0; frame < 200 && times.size() < 4; ++frame) {
        if (times.size() == 2 && mShots->mShootingType == Type::four) {
            // The player picks the single shot and aims: later balls fly on the 45° arc.
            mShots->SetType(1);
            Press(mAim);
        } else {
            Step();
        }
        record();
    }
    ASSERT_EQ(times.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_GE(times[k], 0.44f * k - 1e-4f) << "ball " << k;
        EXPECT_LT(times[k], 0.44f * k + 0.0101f) << "ball " << k;
    }
    EXPECT_EQ(mShots->mFourCount, 7);
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(glm::distance(velocities[k], expected[k]), 0.0f, 1e-3f) << "ball " << k;
    EXPECT_LT(velocities[1].x, velocities[0].x) << "further left";
    EXPECT_GT(velocities[1].y, velocities[0].y) << "further up";
    for (int k = 2; k < 4; ++k) {
        float horizontal = glm::length(glm::vec2(velocities[k].x, velocities[k].z));
        EXPECT_NEAR(velocities[k].y, horizontal, 1e-3f) << "ball " << k << " on the 45° arc";
    }
}

TEST_F(TouchManagerTest, LastShotShowsTheFailureScreenOnce) {
    WithAccount();
    LoadTestScene();
    WithMainUI();
    mShots->mSingleCount = 1;
    mShots->mFourCount = 0;
    mShots->mPierceCount = 0;
    mShots->mLaserCount = 0;
    Press(mAim);
    Release(mAim);
    EXPECT_EQ(mShots->mSingleCount, 0);
    EXPECT_EQ(CountObjects("Ball"), 1);
    EXPECT_TRUE(LevelReferee::Current().Lost());
    EXPECT_TRUE(mFail->gameObject().activeSelf());
    EXPECT_FALSE(IconShown());

    mFail->gameObject().SetActive(false);
    Press(mAim);
    Release(mAim);
    EXPECT_FALSE(mFail->gameObject().activeSelf()) << "shown once";
    EXPECT_TRUE(mHome->mOutText->activeSelf());
    EXPECT_EQ(CountObjects("Ball"), 1);
    EXPECT_EQ(mShots->mSingleCount, 0);
}

TEST_F(TouchManagerTest, SetTypeTakesOneToFour) {
    LoadTestScene();
    struct Case {
        int index;
        Type expected;
    };
    mShots->mShootingType = Type::four;
    const Case cases[] = {{0, Type::four}, {5, Type::four}, {-1, Type::four}, {4, Type::laser}, {1, Type::single}, {3, Type::pierce}};
    for (const Case& c : cases) {
        mShots->SetType(c.index);
        EXPECT_EQ(mShots->mShootingType, c.expected) << "SetType(" << c.index << ")";
    }
}

TEST_F(TouchManagerTest, CountsComeFromTheAccount) {
    WithAccount();
    mData->AddData("Account.mPierceCount", "4", "");
    mData->AddData("Account.mLaserCount", "junk", "");
    LoadTestScene();
    EXPECT_EQ(mShots->mSingleCount, 10);
    EXPECT_EQ(mShots->mFourCount, 8);
    EXPECT_EQ(mShots->mPierceCount, 4);
    EXPECT_EQ(mShots->mLaserCount, 5) << "an unreadable value keeps the scene's count";
    EXPECT_TRUE(Log::Contains("mLaserCount"));
}

} // namespace
