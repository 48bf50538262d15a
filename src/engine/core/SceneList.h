#pragma once

#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bf {

/// The loaded scenes, the keep-alive scene and the active one, and the scene loads queued
/// for the frame's scene step.
class SceneList {
public:
    /// Makes the keep-alive scene.
    SceneList();

    /// A new, empty scene at the end of the list.
    Scene& Create(const std::string& name);
    /// Takes a scene out of the list (its objects already destroyed); when it was active,
    /// the last other scene that is not the keep-alive one becomes active. Null when unknown.
    std::unique_ptr<Scene> Remove(Scene& scene);
    /// Every scene, in load order.
    const std::vector<std::unique_ptr<Scene>>& all() const { return mScenes; }
    /// The scene whose objects live across single loads.
    Scene& keepAlive() { return *mKeepAlive; }
    /// True for the keep-alive scene.
    bool IsKeepAlive(const Scene& scene) const { return &scene == mKeepAlive; }
    /// The scene new objects go to; null when none is loaded.
    Scene* active() const { return mActive; }
    /// Makes a scene the active one.
    void SetActive(Scene* scene) { mActive = scene; }

    /// Queues scene work (loads, unloads) for the scene step after Update.
    void QueueWork(std::function<void()> work) { mWork.push_back(std::move(work)); }
    /// Runs the work queued so far; work queued meanwhile waits for the next frame.
    void RunWork();
    /// Drops the queued work.
    void ClearWork() { mWork.clear(); }
    /// Drops every scene (their objects already destroyed).
    void Clear() { mScenes.clear(); }

private:
    std::vector<std::unique_ptr<Scene>> mScenes;
    Scene* mKeepAlive = nullptr;
    Scene* mActive = nullptr;
    std::vector<std::function<void()>> mWork;
};

} // namespace bf
