#include "SceneTestSupport.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SceneError.h"

#include <glm/gtc/epsilon.hpp>

namespace bf::test {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

const char* cEveryKind = R"({
  "include": ["templates/shared.json"],
  "objects": [
    { "name": "Cannon", "tag": "Player", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [
        { "type": "Probe",
          "mFlag": true, "mCount": -7, "mSpeed": 2.5, "mPrecise": 0.125, "mLabel": "hello",
          "mKind": "pierce", "mKindByNumber": 3,
          "mSize": [1, 2], "mOffset": [0, 10, 5], "mTint": [0.1, 0.2, 0.3, 0.4], "mColour": "#ff800040",
          "mTurn": [0, 90, 0],
          "mObject": {"ref": "Cannon/Root/Tip"}, "mRoot": {"ref": "Cannon/Root"}, "mTarget": {"ref": "Cannon/Root/Tip"},
          "mBall": {"template": "Ball"}, "mClip": {"asset": "shot_2"},
          "mCounts": [1, 2, 3], "mGrid": [[1], [], [2, 3]],
          "mTargets": [{"ref": "Cannon/Root/Tip"}, null, {"ref": "Stand"}],
          "mAllTargets": {"inChildren": "Cannon"},
          "mBalls": [{"template": "Ball"}, {"template": "Shared"}, null],
          "mMass": 30 } ],
      "children": [
        { "name": "Root", "position": [0, 1, 0],
          "components": [ { "type": "Target", "mId": 1 } ],
          "children": [
            { "name": "Tip", "position": [0, 0, 1], "components": [ { "type": "SpecialTarget", "mId": 2, "mBonus": 0.5 } ] },
            { "name": "Hidden", "active": false, "components": [ { "type": "Target", "mId": 3 } ] } ] } ] },
    { "name": "Stand", "components": [ { "type": "Target", "mId": 4, "enabled": false } ] }
  ],
  "templates": { "Ball": { "components": [ { "type": "Target", "mId": 9 } ] } }
})";

const char* cShared = R"({ "templates": { "Shared": { "name": "SharedBall", "position": [0, 0, 7] } } })";

TEST_F(SceneFixture, BuildsNestedObjectsWithFieldsOfEveryKind) {
    Write("templates/shared.json", cShared);
    auto file = SceneFile::Load(Write("Every.json", cEveryKind));
    Scene& scene = mEngine->CreateScene("Every");
    std::vector<GameObject*> roots = file->Build(scene);
    ASSERT_EQ(roots.size(), 2u);

    GameObject* cannon = roots[0];
    EXPECT_EQ(cannon->name(), "Cannon");
    EXPECT_EQ(cannon->tag, "Player");
    EXPECT_EQ(cannon->layer, 5);
    EXPECT_EQ(cannon->scene(), &scene);
    Transform* tip = cannon->transform().Find("Root/Tip");
    ASSERT_NE(tip, nullptr);
    // Local poses compose: (0,1,1) scaled by 2, turned 90 degrees about Y, moved by (1,2,3).
    EXPECT_TRUE(Near(tip->position(), glm::vec3(3, 4, 3))) << tip->position().x << " " << tip->position().z;
    GameObject* hidden = &cannon->transform().Find("Root/Hidden")->gameObject();
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(hidden->GetComponent<Target>()->isActiveAndEnabled());
    EXPECT_FALSE(roots[1]->GetComponent<Target>()->enabled());

    auto* probe = cannon->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->TypeName(), "Probe");
    EXPECT_TRUE(probe->mFlag);
    EXPECT_EQ(probe->mCount, -7);
    EXPECT_FLOAT_EQ(probe->mSpeed, 2.5f);
    EXPECT_DOUBLE_EQ(probe->mPrecise, 0.125);
    EXPECT_EQ(probe->mLabel, "hello");
    EXPECT_EQ(probe->mKind, Kind::pierce);
    EXPECT_EQ(probe->mKindByNumber, Kind::laser);
    EXPECT_EQ(probe->mSize, glm::vec2(1, 2));
    EXPECT_EQ(probe->mOffset, glm::vec3(0, 10, 5));
    EXPECT_EQ(probe->mTint, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_NEAR(probe->mColour.r, 1.0f, 1e-6f);
    EXPECT_NEAR(probe->mColour.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(probe->mColour.b, 0.0f, 1e-6f);
    EXPECT_NEAR(probe->mColour.a, 64.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(Near(probe->mTurn * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)));

    EXPECT_EQ(probe->mObject.get(), &tip->gameObject());
    EXPECT_EQ(probe->mRoot.get(), cannon->transform().Find("Root"));
    EXPECT_EQ(probe->mTarget.get(), tip->gameObject().GetComponent<SpecialTarget>());
    ASSERT_TRUE(probe->mBall);
    EXPECT_EQ(probe->mBall->id(), "Ball");
    ASSERT_TRUE(probe->mClip);
    EXPECT_EQ(probe->mClip->id, "shot_2");
    EXPECT_EQ(probe->mCounts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(probe->mGrid, (std::vector<std::vector<int>>{{1}, {}, {2, 3}}));
    ASSERT_EQ(probe->mTargets.size(), 3u);
    EXPECT_EQ(probe->mTargets[0]->mId, 2);
    EXPECT_FALSE(probe->mTargets[1]);
    EXPECT_EQ(probe->mTargets[2]->mId, 4);
    std::vector<int> all;
    for (const auto& t : probe->mAllTargets)
        all.push_back(t->mId);
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3})); // inactive objects included, hierarchy order
    ASSERT_EQ(probe->mBalls.size(), 3u);
    EXPECT_EQ(probe->mBalls[1]->id(), "Shared");
    EXPECT_EQ(&probe->mBalls[1]->file(), &*SceneFile::Load(ContentFolder::Scenes() / "templates/shared.json"));
    EXPECT_FALSE(probe->mBalls[2]);

    // Awake ran once everything was set, setters included; setters ran after the references.
    EXPECT_TRUE(probe->mAwakeRan);
    EXPECT_TRUE(probe->mAwakeSawTarget);
    EXPECT_TRUE(probe->mAwakeSawObject);
    EXPECT_TRUE(probe->mAwakeSawMass);
    EXPECT_FLOAT_EQ(probe->mMass, 30.0f);
    EXPECT_TRUE(probe->mMassSetWithTarget);
}

TEST_F(SceneFixture, PrefabEntriesTakeOverridesAndKeepTheirOwnReferences) {
    Write("Prefabs.json", R"({
      "objects": [
        { "prefab": "Gun", "name": "Left", "position": [-5, 0, 0] },
        { "prefab": "Gun", "name": "Right", "position": [5, 0, 0], "active": false },
        { "name": "Aim", "components": [ { "type": "Probe", "mTarget": {"ref": "Right/Barrel"}, "mObject": {"ref": "Left"} } ] }
      ],
      "templates": {
        "Gun": { "position": [0, 1, 0], "tag": "Gun",
                 "components": [ { "type": "Probe", "mTarget": {"ref": "Barrel"}, "mObject": {"ref": "."} } ],
                 "children": [ { "name": "Barrel", "components": [ { "type": "Target", "mId": 7 } ] } ] }
      }
    })");
    auto file = SceneFile::Load(ContentFolder::Scenes() / "Prefabs.json");
    std::vector<GameObject*> roots = file->Build(mEngine->CreateScene("Prefabs"));
    ASSERT_EQ(roots.size(), 3u);
    GameObject* left = roots[0];
    GameObject* right = roots[1];
    EXPECT_EQ(left->name(), "Left");
    EXPECT_EQ(left->tag, "Gun");
    EXPECT_EQ(left->transform().position(), glm::vec3(-5, 0, 0));
    EXPECT_TRUE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    EXPECT_EQ(left->GetComponent<Probe>()->mTarget.get(), left->transform().Find("Barrel")->gameObject().GetComponent<Target>());
    EXPECT_EQ(left->GetComponent<Probe>()->mObject.get(), left);
    EXPECT_EQ(right->GetComponent<Probe>()->mObject.get(), right);
    auto* aim = roots[2]->GetComponent<Probe>();
    EXPECT_EQ(aim->mTarget.get(), right->transform().Find("Barrel")->gameObject().GetComponent<Target>());
    EXPECT_EQ(aim->mObject.get(), left);
}

TEST_F(SceneFixture, ParsesOnceAndReadsAgainWhenTheFileChanges) {
    auto path = Write("Cached.json", R"({ "objects": [ { "name": "A" } ] })");
    auto first = SceneFile::Load(path);
    EXPECT_EQ(SceneFile::Load(path), first);

    Write("Cached.json", R"({ "objects": [ { "name": "B" } ] })");
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    auto second = SceneFile::Load(path);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Build(mEngine->CreateScene("Cached")).at(0)->name(), "B");
    // A template handed out before keeps its file alive.
    EXPECT_EQ(first->displayName(), "scenes/Cached.json");
}

TEST_F(SceneFixture, SceneNamesCannotLeaveTheScenesFolder) {
    EXPECT_EQ(SceneFile::PathOfScene("Level_01"), ContentFolder::Scenes() / "Level_01.json");
    for (const char* bad : {"", "../secret", "a/b", "..", ".hidden", "a\\b"})
        EXPECT_THROW(SceneFile::PathOfScene(bad), std::invalid_argument) << bad;
    SceneFile::InstallSceneSource();
    Write("../outside.json", R"({ "objects": [] })");
    EXPECT_FALSE(SceneManager::CanLoad("../outside"));
    EXPECT_FALSE(SceneManager::CanLoad("Missing"));
}

class ValidateWithoutEngine : public SceneFixture {
protected:
    ValidateWithoutEngine() { mWantEngine = false; }
};

TEST_F(ValidateWithoutEngine, ChecksAWholeFileWithoutAnEngine) {
    Write("templates/shared.json", cShared);
    auto path = Write("Every.json", cEveryKind);
    EXPECT_FALSE(Engine::Exists());
    EXPECT_NO_THROW(SceneFile::Validate(path));
    // The dry run made no component: Awake-time singletons and the like are untouched.
    EXPECT_FALSE(Engine::Exists());
}

} // namespace
} // namespace bf::test
