#pragma once

#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>

namespace bf {

enum class LoadSceneMode { Single, Additive };

/// A scene load or unload in progress; routines can `co_await` it.
class AsyncOperation {
public:
    bool isDone() const { return mDone; }
    /// 0 until the work is done, then 1.
    float progress() const { return mDone ? 1.0f : 0.0f; }

private:
    friend class SceneManager;
    bool mDone = false;
};

/// Loads scenes by name, asynchronously: the work happens at the routine step of the next frame.
class SceneManager {
public:
    /// Fills a new scene with its objects; throws when the scene does not exist.
    using Builder = std::function<void(Scene& scene)>;
    /// Finds the builder for a scene name (the scene files do this); null when unknown.
    using Source = std::function<Builder(const std::string& name)>;

    /// Where scenes come from when no builder is registered under their name.
    static void SetSource(Source source);
    /// A scene made by code (tests, samples), under its name.
    static void RegisterBuilder(const std::string& name, Builder builder);
    /// Forgets every registered builder and the source (a test starts with none).
    static void ClearSources();
    /// True when a scene of that name can be loaded.
    static bool CanLoad(const std::string& name);

    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    /// Loads at once (outside a frame: start-up and tests).
    static Scene& LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    /// Moves a root object (and its children) out of its scene so that single loads keep it.
    static void DontDestroyOnLoad(GameObject* object);
};

} // namespace bf
