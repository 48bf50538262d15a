/*
 * Checks how scenes are loaded, added, replaced and unloaded, and how GameObject::Find looks up
 * names and paths. A registered builder fills its scene with one marker object, and the tests look
 * that object up to learn whether the scene is present. Async loads and unloads are requested
 * first and then given one engine frame to finish, so the order of request, Frame() and check
 * matters.
 */
#include "CoreTestSupport.h"

#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

using namespace bf;

namespace {
void RegisterScenes() {
    SceneManager::RegisterBuilder("Alpha", [](Scene& scene) { GameObject::Create("alpha-thing", &scene); });
    SceneManager::RegisterBuilder("Beta", [](Scene& scene) { GameObject::Create("beta-thing", &scene); });
}
} // namespace

TEST(SceneManager, SingleLoadReplacesScenesButKeepsKeptAliveObjects) {
    Engine engine;
    RegisterScenes();
    SceneManager::LoadSceneNow("Alpha");
    GameObject* keeper = GameObject::Create("keeper");
    SceneManager::DontDestroyOnLoad(keeper);
    // The Ref is taken while the object is alive and reads as false once it is destroyed. That
    // shows Alpha's object is really gone, not just hidden from Find.
    Ref<GameObject> alphaThing(GameObject::Find("alpha-thing"));
    ASSERT_TRUE(alphaThing);
    auto op = SceneManager::LoadSceneAsync("Beta", LoadSceneMode::Single);
    EXPECT_FALSE(op->isDone());
    engine.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(alphaThing);
    EXPECT_NE(GameObject::Find("beta-thing"), nullptr);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Beta");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST(SceneManager, AdditiveLoadAndUnload) {
    Engine engine;
    RegisterScenes();
    SceneManager::LoadSceneNow("Alpha");
    SceneManager::LoadSceneAsync("Beta", LoadSceneMode::Additive);
    engine.Frame();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // An additive load leaves the active scene alone: Alpha stays active although Beta came later.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Alpha");
    EXPECT_NE(GameObject::Find("alpha-thing"), nullptr);
    auto op = SceneManager::UnloadSceneAsync("Beta");
    engine.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(GameObject::Find("beta-thing"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST(SceneManager, UnknownSceneIsLoggedAndTheOperationFinishes) {
    Engine engine;
    Log::SetEcho(false);
    // The address of the local engine goes into the name, so it matches neither Alpha nor Beta.
    auto op = SceneManager::LoadSceneAsync("Nowhere_" + std::to_string(reinterpret_cast<uintptr_t>(&engine)));
    engine.Frame();
    Log::SetEcho(true);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(Log::Contains("no such scene"));
}

TEST(GameObject, FindByNameAndPathSkipsInactive) {
    Engine engine;
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform());
    EXPECT_EQ(GameObject::Find("Root/Child"), child);
    EXPECT_EQ(GameObject::Find("Child"), child);
    // The root stays active, so the child's own flag is enough to hide it from both forms of
    // lookup.
    child->SetActive(false);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/Child"), nullptr);
}
