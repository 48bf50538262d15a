/*
 * Checks that scenes kept as JSON files load through SceneManager, either replacing what is there
 * or adding to it. The fixture writes four small files and installs the file source; each test
 * then loads by bare name and steps one engine frame, because the load finishes in a frame and not
 * in the call. One object is kept across scene changes, while references into unloaded scenes must
 * turn empty.
 */
#include "SceneTestSupport.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace bf::test {
namespace {

class SceneLoadFixture : public SceneFixture {
protected:
    void SetUp() override {
        // Must come first: it sets mContent, which Write uses to build its paths.
        SceneFixture::SetUp();
        SceneFile::InstallSceneSource();
        Write("First.json", R"({ "objects": [
            { "name": "Keeper", "components": [ { "type": "Target", "mId": 1 } ], "children": [ { "name": "Kid" } ] },
            { "name": "Plain", "components": [ { "type": "Probe", "mObject": {"ref": "Keeper/Kid"} } ] } ] })");
        Write("Second.json", R"({ "objects": [ { "name": "Level", "components": [ { "type": "Probe", "mTarget": {"ref": "Level/Block"} } ],
            "children": [ { "name": "Block", "components": [ { "type": "Target", "mId": 2 } ] } ] } ] })");
        Write("Overlay.json", R"({ "objects": [ { "name": "Hud" } ] })");
        // RegisterTestTypes registers no "Nope", so this file parses as JSON but fails when its
        // component is built.
        Write("Broken.json", R"({ "objects": [ { "components": [ { "type": "Nope" } ] } ] })");
    }

    // The operation must still be pending when LoadSceneAsync returns, and done after one frame. A
    // failed load counts as done too, so callers check the scene themselves.
    void Load(const std::string& name, LoadSceneMode mode) {
        auto operation = SceneManager::LoadSceneAsync(name, mode);
        EXPECT_FALSE(operation->isDone());
        mEngine->Frame();
        EXPECT_TRUE(operation->isDone());
    }
};

TEST_F(SceneLoadFixture, SingleAndAdditiveLoadsFromFiles) {
    Load("First", LoadSceneMode::Single);
    ASSERT_NE(SceneManager::GetSceneByName("First"), nullptr);
    GameObject* keeper = GameObject::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    auto* plain = GameObject::Find("Plain")->GetComponent<Probe>();
    EXPECT_EQ(plain->mObject.get(), GameObject::Find("Keeper/Kid"));
    EXPECT_TRUE(plain->mAwakeSawObject);
    Ref<Probe> plainRef(plain);
    SceneManager::DontDestroyOnLoad(keeper);

    Load("Second", LoadSceneMode::Single);
    EXPECT_EQ(SceneManager::GetSceneByName("First"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByName("Second"));
    // Plain was not kept, so the Ref reads as empty; the raw pointer plain must not be used from
    // here on.
    EXPECT_FALSE(plainRef);
    ASSERT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(keeper->GetComponent<Target>()->mId, 1);
    EXPECT_NE(GameObject::Find("Keeper/Kid"), nullptr);
    Ref<Probe> level(GameObject::Find("Level")->GetComponent<Probe>());
    EXPECT_EQ(level->mTarget->mId, 2);

    Load("Overlay", LoadSceneMode::Additive);
    // Second and Overlay make 2: the kept Keeper adds no scene to the count.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByName("Second"));
    ASSERT_NE(GameObject::Find("Hud"), nullptr);
    EXPECT_EQ(GameObject::Find("Hud")->scene(), SceneManager::GetSceneByName("Overlay"));
    EXPECT_NE(GameObject::Find("Level"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);

    // Loading the same scene again builds it anew from the kept parse.
    Load("Second", LoadSceneMode::Single);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::Find("Hud"), nullptr);
    // The Ref belonged to the earlier copy of Second, so it is empty although a new Level with the
    // same name exists.
    EXPECT_FALSE(level);
    EXPECT_EQ(GameObject::Find("Level")->GetComponent<Probe>()->mTarget->mId, 2);
}

TEST_F(SceneLoadFixture, ABrokenSceneFileIsLoggedWithItsPath) {
    Load("Broken", LoadSceneMode::Additive);
    EXPECT_TRUE(Log::Contains("loading scene 'Broken' failed: scenes/Broken.json: /objects/0/components/0/type: unknown type 'Nope'"));
    // Either no scene or an empty one is accepted, but no half-built objects.
    EXPECT_TRUE(SceneManager::GetSceneByName("Broken") == nullptr || SceneManager::GetSceneByName("Broken")->objects().empty());
}

} // namespace
} // namespace bf::test
