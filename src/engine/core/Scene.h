#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Subsystem.h"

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

    /// Gives the scene a system of its own; the frame loop runs its hooks after the engine's
    /// subsystems, in the order added, and it goes with the scene (after its objects).
    template <typename T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        mSystems.push_back(std::move(system));
        return ref;
    }
    /// The scene's first system of type T, or null.
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : mSystems)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }
    /// The scene's systems, in the order added.
    const std::vector<std::unique_ptr<Subsystem>>& systems() const { return mSystems; }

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
    // Declared before the objects, so that it outlives them when the scene goes.
    std::vector<std::unique_ptr<Subsystem>> mSystems;
    // A released object leaves an empty slot, closed at the next read: tearing down a scene of
    // many objects stays linear.
    mutable std::vector<std::shared_ptr<GameObject>> mObjects;
    mutable size_t mHoles = 0;
};

} // namespace bf
