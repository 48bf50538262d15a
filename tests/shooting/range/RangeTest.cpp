/*
 * Runs the shooting range on the engine's own frame loop and checks its spawner, moving target,
 * launcher and breakable crate, first apart and then together in the loaded scene. Time is counted
 * in frames, 60 to the second, so durations are written as seconds times 60. A spawner hands its
 * target to the launcher, which fires while it holds one; the separate tests cut that link with a
 * very long interval or a switched-off spawner. Outcomes are read from live objects, their tags
 * and the log.
 */
#include "TestSandbox.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/ContentFolder.h"
#include "engine/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "services/GameSounds.h"
#include "shooting/ShootingTypes.h"
#include "shooting/range/AutoShoot.h"
#include "shooting/range/Fracture.h"
#include "shooting/range/Projectile.h"
#include "shooting/range/RangeTypes.h"
#include "shooting/range/Target.h"
#include "shooting/range/TargetMovement.h"
#include "shooting/range/TargetSpawn.h"

#include <gtest/gtest.h>

namespace bf::test {
namespace {

class RangeTest : public SandboxTest {
protected:
    // The base fixture and `engine` already exist when this body runs. Component types and the
    // scene source are registered here, before a test loads a template or the Range scene.
    RangeTest() {
        RegisterEngineTypes();
        RegisterShootingTypes();
        GameSounds::Register();
        RegisterRangeTypes();
        SceneFile::InstallSceneSource();
        PhysicsWorld::Get();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame();
    }
    // Counts history lines, not occurrences: a line holding the text twice adds one, and an empty
    // history gives 0.
    static size_t Count(const std::string& text) {
        size_t n = 0;
        for (const std::string& line : Log::History())
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    /// The range scene's templates.
    std::shared_ptr<const Template> RangeTemplate(const std::string& id) {
        return SceneFile::Load(SceneFile::PathOfScene("Range"))->GetTemplate(id);
    }

    Engine engine;
};

TEST_F(RangeTest, SpawnerWithoutChildrenSpawnsNothingAndSaysSoOnce) {
    auto* launcher = GameObject::Create("Launcher")->AddComponent<AutoShoot>();
    auto* spawn = GameObject::Create("Spawn")->AddComponent<TargetSpawn>();
    spawn->target = RangeTemplate("RangeTarget");
    spawn->auto_ = launcher;
    // Half a second of frames gives the spawner many chances to repeat its message; the count of 1
    // below shows that it does not.
    Frames(30);
    EXPECT_EQ(spawn->TargetIns(), nullptr);
    EXPECT_FALSE(launcher->target);
    EXPECT_EQ(Count("has no spawn points"), 1u);
}

TEST_F(RangeTest, SpawnerWithOneChildAlwaysSpawnsThereAndReplacesADestroyedTarget) {
    auto* launcher = GameObject::Create("Launcher")->AddComponent<AutoShoot>();
    // Far longer than the few frames played here, so no shot falls due and the target goes only
    // through the Destroy below.
    launcher->limit = 1000.0f;
    GameObject* spawnObject = GameObject::Create("Spawn");
    GameObject* point = GameObject::Create("Point");
    point->transform().SetParent(&spawnObject->transform());
    point->transform().SetPosition(glm::vec3(4.0f, 3.0f, -20.0f));
    auto* spawn = spawnObject->AddComponent<TargetSpawn>();
    spawn->target = RangeTemplate("RangeTarget");
    spawn->auto_ = launcher;
    Frames(1);
    for (int round = 0; round < 3; ++round) {
        GameObject* target = spawn->TargetIns();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->transform().parent(), &point->transform());
        EXPECT_EQ(launcher->target.get(), target);
        // By reference and id, not address: the allocator may hand the old target's memory to the new one.
        Ref<GameObject> old(target);
        const uint64_t oldId = target->GetInstanceID();
        Object::Destroy(target);
        // Destruction takes effect in the loop, not at the call, and the replacement follows a
        // frame later, hence two frames.
        Frames(2);
        EXPECT_FALSE(old);
        GameObject* next = spawn->TargetIns();
        ASSERT_NE(next, nullptr) << "a new one the frame after";
        EXPECT_NE(next->GetInstanceID(), oldId);
    }
}

TEST_F(RangeTest, MovingTargetReachesTheGoalAfterFifteenSecondsAndTurnsBack) {
    auto* mover = GameObject::Create("Target")->AddComponent<TargetMovement>();
    Frames(1);
    EXPECT_FLOAT_EQ(mover->Distance(), 30.0f);
    // Each leg ends with one frame exactly on its end point; find those frames.
    std::vector<int> atEnds;
    // 31 seconds cover two legs of 15 with one to spare and stop well before a third could end at
    // 45. A leg of 30 units in 15 seconds averages 2 units a second, or 1/30 a frame, so a
    // neighbouring frame lies about 0.033 from the end and fails the 1e-4 test.
    for (int frame = 1; frame <= 31 * 60; ++frame) {
        Frames(1);
        float x = mover->transform().position().x;
        if (std::abs(std::abs(x) - 15.0f) < 1e-4f)
            atEnds.push_back(frame);
        EXPECT_FLOAT_EQ(mover->transform().position().y, 3.0f);
    }
    ASSERT_EQ(atEnds.size(), 2u);
    EXPECT_NEAR(atEnds[0] / 60.0f, 15.0f, 0.1f);
    EXPECT_NEAR((atEnds[1] - atEnds[0]) / 60.0f, 15.0f, 0.1f);
}

TEST_F(RangeTest, LauncherFiresEveryLimitWhileATargetExistsAndAtOnceAtANewOne) {
    SceneManager::LoadSceneNow("Range");
    GameObject* spawn = GameObject::Find("TargetSpawn");
    ASSERT_NE(spawn, nullptr);
    spawn->SetActive(false); // the launcher alone, with a target of our own
    auto* launcher = GameObject::Find("Launcher")->GetComponent<AutoShoot>();
    Frames(1);
    launcher->target = nullptr;
    auto balls = [] { return GameObject::FindGameObjectsWithTag(Projectile::cTag).size(); };
    // The launcher's wait runs on without a target: after five seconds it is past the limit, so a
    // new target is shot at on the next frame.
    Frames(5 * 60);
    EXPECT_EQ(balls(), 0u) << "no target, no shot";
    GameObject* target = GameObject::Create("Dummy");
    target->transform().SetPosition(glm::vec3(0.0f, 3.0f, -20.0f));
    launcher->target = target;
    Frames(1);
    EXPECT_EQ(balls(), 1u) << "fired at once after the long pause";
    // 118 frames stay short of the 120 that make two seconds; three more reach 121, so the second
    // shot may be one frame early or late. The tag search finds balls that still exist, so the
    // first one must last this long.
    Frames(2 * 60 - 2);
    EXPECT_EQ(balls(), 1u);
    Frames(3);
    EXPECT_EQ(balls(), 2u) << "and again two seconds later";
}

TEST_F(RangeTest, FractureBreaksOnlyForProjectiles) {
    auto* crate = GameObject::Create("Crate")->AddComponent<Fracture>();
    crate->fracturedObject = RangeTemplate("CrateBroken");
    GameObject* stone = GameObject::Create("Stone");
    Collision hit;
    hit.gameObject = stone;
    crate->OnCollisionEnter(hit);
    EXPECT_FALSE(crate->gameObject().IsDestroyPending()) << "untagged: stays whole";
    stone->tag = Projectile::cTag;
    // Two contacts before the next frame must break the crate once. A second break would add nine
    // more objects to the count below.
    crate->OnCollisionEnter(hit);
    crate->OnCollisionEnter(hit);
    EXPECT_TRUE(crate->gameObject().IsDestroyPending());
    // The frame removes the crate itself, and the stone now has the projectile tag, so neither is
    // among the 1 + 8 = 9.
    Frames(1);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 1u + 8u) << "the broken crate and its 8 pieces";
}

TEST_F(RangeTest, TheRangePlaysByItself) {
    SceneManager::LoadSceneNow("Range");
    // 1200 frames in which the test steers nothing. A target must stand at the end, and a log line
    // containing "exception" fails the test and is printed.
    Frames(20 * 60);
    EXPECT_NE(GameObject::Find("TargetSpawn")->GetComponent<TargetSpawn>()->TargetIns(), nullptr);
    for (const std::string& line : Log::History())
        EXPECT_EQ(line.find("exception"), std::string::npos) << line;
}

} // namespace
} // namespace bf::test
