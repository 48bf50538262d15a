#pragma once

#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace bf {

/// A loaded scene: it owns its game objects.
class Scene {
public:
    explicit Scene(std::string name) : mName(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return mName; }
    bool isLoaded() const { return mLoaded; }
    /// The objects at the root of the scene, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    /// Every object of the scene, in creation order.
    const std::vector<std::shared_ptr<GameObject>>& objects() const;

private:
    friend class DestroyQueue;
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;
    void Adopt(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> Release(GameObject* object);

    void CloseHoles() const;

    std::string mName;
    bool mLoaded = true;
    // A released object leaves an empty slot, closed at the next read: tearing down a scene of
    // many objects stays linear.
    mutable std::vector<std::shared_ptr<GameObject>> mObjects;
    mutable size_t mHoles = 0;
};

} // namespace bf
