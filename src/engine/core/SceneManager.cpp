#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <map>
#include <stdexcept>

namespace bf {
namespace {

struct Registry {
    SceneManager::Source source;
    std::map<std::string, SceneManager::Builder> builders;
};

Registry& Sources() {
    static Registry registry;
    return registry;
}

SceneManager::Builder FindBuilder(const std::string& name) {
    auto& r = Sources();
    if (auto it = r.builders.find(name); it != r.builders.end())
        return it->second;
    if (r.source)
        return r.source(name);
    return nullptr;
}

Scene& Load(const std::string& name, LoadSceneMode mode) {
    Engine& engine = Engine::Current();
    SceneManager::Builder builder = FindBuilder(name);
    if (!builder)
        throw std::runtime_error("scene '" + name + "' cannot be loaded: no such scene");
    if (mode == LoadSceneMode::Single) {
        std::vector<Scene*> old;
        for (const auto& scene : engine.scenes())
            if (scene.get() != &engine.keepAliveScene())
                old.push_back(scene.get());
        for (Scene* scene : old)
            engine.UnloadScene(*scene);
    }
    Scene& scene = engine.CreateScene(name);
    if (mode == LoadSceneMode::Single || engine.activeScene() == nullptr ||
        engine.activeScene() == &engine.keepAliveScene())
        engine.SetActiveScene(&scene);
    engine.BeginBuild();
    try {
        builder(scene);
    } catch (...) {
        engine.EndBuild();
        throw;
    }
    engine.EndBuild();
    return scene;
}

} // namespace

void SceneManager::SetSource(Source source) { Sources().source = std::move(source); }

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) { Sources().builders[name] = std::move(builder); }

void SceneManager::ClearSources() { Sources() = Registry{}; }

bool SceneManager::CanLoad(const std::string& name) { return static_cast<bool>(FindBuilder(name)); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    Engine::Current().QueueSceneWork([name, mode, operation] {
        try {
            Load(name, mode);
        } catch (const std::exception& e) {
            Log::Errorf("loading scene '{}' failed: {}", name, e.what());
        }
        operation->mDone = true;
    });
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    Engine::Current().QueueSceneWork([name, operation] {
        if (Scene* scene = GetSceneByName(name))
            Engine::Current().UnloadScene(*scene);
        else
            Log::Warningf("unloading scene '{}': it is not loaded", name);
        operation->mDone = true;
    });
    return operation;
}

Scene& SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) { return Load(name, mode); }

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

bool SceneManager::SetActiveScene(Scene* scene) {
    if (scene == nullptr || !scene->isLoaded())
        return false;
    Engine::Current().SetActiveScene(scene);
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    Engine& engine = Engine::Current();
    for (const auto& scene : engine.scenes())
        if (scene->name() == name && scene.get() != &engine.keepAliveScene())
            return scene.get();
    return nullptr;
}

int SceneManager::sceneCount() {
    Engine& engine = Engine::Current();
    return static_cast<int>(engine.scenes().size()) - 1; // the keep-alive scene is not counted
}

Scene* SceneManager::GetSceneAt(int index) {
    Engine& engine = Engine::Current();
    int i = 0;
    for (const auto& scene : engine.scenes()) {
        if (scene.get() == &engine.keepAliveScene())
            continue;
        if (i++ == index)
            return scene.get();
    }
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr)
        return;
    Transform* root = object->transform().root();
    Engine& engine = Engine::Current();
    Scene* from = root->gameObject().scene();
    Scene& to = engine.keepAliveScene();
    if (from == &to || from == nullptr)
        return;
    std::vector<GameObject*> moving;
    for (const auto& o : from->objects())
        if (o->transform().IsChildOf(*root))
            moving.push_back(o.get());
    for (GameObject* o : moving)
        to.Adopt(from->Release(o));
}

} // namespace bf
