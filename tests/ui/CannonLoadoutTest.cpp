#include "CannonFixture.h"

#include "engine/core/Transform.h"
#include "shooting/PlayerCannon.h"
#include "shooting/PlayerControl.h"
#include "shooting/ProjectileThrow.h"
#include "shooting/TouchManager.h"
#include "ui/CannonLoadout.h"

using namespace bf;

namespace {

// The first level scene from its file, loaded beside the main UI the way the flow loads it.
class CannonLoadoutTest : public test::CannonFixture {
protected:
    void SetUp() override {
        CannonFixture::SetUp();
        SceneManager::RegisterBuilder("Level_01", [](Scene& scene) { SceneFile::Load(SceneFile::PathOfScene("Level_01"))->Build(scene); });
    }
    void LoadLevel() {
        SceneManager::LoadSceneAsync("Level_01", LoadSceneMode::Additive);
        Frames(3);
        ASSERT_NE(PlayerControl::mInstance, nullptr);
    }
    static std::vector<PlayerCannon*> Cannons() {
        return PlayerControl::mInstance->transform().root()->gameObject().GetComponentsInChildren<PlayerCannon>();
    }
    static bool Under(const Transform& part, const PlayerCannon& cannon) { return part.IsChildOf(cannon.transform()); }
};

TEST_F(CannonLoadoutTest, TheStoredCannonFightsTheNextLevel) {
    Account::Store("Account.UnLock_Cannon_04", "1");
    Account::Save("Account.Cannon", "Cannon_04");
    LoadLevel();

    std::vector<PlayerCannon*> cannons = Cannons();
    ASSERT_EQ(cannons.size(), 1u);
    PlayerCannon& cannon = *cannons[0];
    EXPECT_EQ(cannon.mCannonName, "Cannon_04");
    EXPECT_EQ(cannon.gameObject().name(), "Cannon_04");
    PlayerControl& rig = *PlayerControl::mInstance;
    TouchManager& shots = *rig.mTouchManager;
    EXPECT_TRUE(Under(*shots.mCannonRoot, cannon));
    EXPECT_TRUE(Under(*rig.mFirePoint, cannon));
    ASSERT_TRUE(shots.shootMgr);
    EXPECT_TRUE(Under(shots.shootMgr->transform(), cannon));

    // It shoots from its own muzzle.
    ProjectileThrow& launcher = *shots.shootMgr->GetComponent<ProjectileThrow>();
    glm::vec3 muzzle = shots.shootMgr->transform().position();
    launcher.ShootAtObject(shots.Ball, muzzle + glm::vec3(0.0f, 0.0f, 10.0f));
    GameObject* ball = GameObject::Find("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_LT(glm::distance(ball->transform().position(), muzzle), 0.5f);
}

TEST_F(CannonLoadoutTest, ALockedOrUnknownCannonLeavesTheRigsOwn) {
    for (const char* stored : {"Cannon_06", "Cannon_99"}) {
        if (std::string(stored) == "Cannon_99")
            Account::Store("Account.UnLock_Cannon_99", "1");
        Account::Save("Account.Cannon", stored);
        LoadLevel();
        std::vector<PlayerCannon*> cannons = Cannons();
        ASSERT_EQ(cannons.size(), 1u);
        EXPECT_EQ(cannons[0]->mCannonName, "Cannon_01") << stored;
        EXPECT_TRUE(Under(*PlayerControl::mInstance->mTouchManager->mCannonRoot, *cannons[0]));
        SceneManager::UnloadSceneAsync("Level_01");
        Frames(2);
    }
    EXPECT_TRUE(Log::Contains("no cannon model 'Cannon_99'"));
}

TEST_F(CannonLoadoutTest, EveryModelCanStandIn) {
    LoadLevel();
    auto* loadout = mCollection->GetComponent<CannonLoadout>();
    ASSERT_NE(loadout, nullptr);
    ASSERT_EQ(loadout->mCannons.size(), 7u);
    for (const auto& model : loadout->mCannons) {
        GameObject* in = loadout->Equip(*PlayerControl::mInstance, model->id());
        ASSERT_NE(in, nullptr) << model->id();
        EXPECT_EQ(in->GetComponent<PlayerCannon>()->mCannonName, model->id());
        EXPECT_TRUE(Under(*PlayerControl::mInstance->mTouchManager->mCannonRoot, *in->GetComponent<PlayerCannon>()));
        // The launch point the controller holds follows the model.
        EXPECT_TRUE(Under(PlayerControl::mInstance->mTouchManager->shootMgr->transform(), *in->GetComponent<PlayerCannon>()));
        Frames(1);
        EXPECT_EQ(Cannons().size(), 1u) << model->id();
    }
}

} // namespace
