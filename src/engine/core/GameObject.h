#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace bf {

class Scene;

/// A named thing in a scene: a transform, components, a tag and a layer (0 to 31).
class GameObject : public Object {
public:
    /// Creates an object in the active scene (or the given one), at the root.
    static GameObject* Create(const std::string& name = "GameObject", Scene* scene = nullptr);
    /// The first active object with this name (or path "A/B/C" from a root) in the loaded scenes.
    static GameObject* Find(const std::string& nameOrPath);
    /// Every active object with this tag in the loaded scenes.
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    static GameObject* FindWithTag(const std::string& tag);

    ~GameObject() override;

    Transform& transform() { return *mTransform; }
    const Transform& transform() const { return *mTransform; }
    Scene* scene() const { return mScene; }

    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(const std::string& other) const { return tag == other; }

    void SetActive(bool active);
    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }

    /// Adds a component of type T built from `args`.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_base_of_v<Behaviour, T>)
            Behaviour::NoteCallbacks(*raw);
        Attach(std::move(component), TypeNameOf<T>());
        return raw;
    }
    /// Adds an already built component (scene files use this).
    Component* AddComponent(std::shared_ptr<Component> component, const std::string& typeName);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyPending())
                return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyPending())
                found.push_back(t);
        return found;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !mActiveInHierarchy)
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (Transform* child : mTransform->children())
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = mTransform; t != nullptr; t = t->parent())
            if (T* found = t->gameObject().GetComponent<T>())
                return found;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return mComponents; }

    /// The type name of T as scene files and logs write it (the class name, no namespace).
    template <typename T>
    static const std::string& TypeNameOf() {
        static const std::string sName = CleanTypeName(typeid(T).name()); // demangling is dear, and every AddComponent asks
        return sName;
    }
    static std::string CleanTypeName(const char* mangled);

private:
    friend class ComponentLifecycle;
    friend class DestroyQueue;
    friend class Scene;
    friend class Transform;
    explicit GameObject(std::string name);
    void Attach(std::shared_ptr<Component> component, std::string typeName);
    void UpdateActiveInHierarchy(bool parentActive);

    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !mActiveInHierarchy)
            return;
        for (T* own : GetComponents<T>())
            found.push_back(own);
        for (Transform* child : mTransform->children())
            child->gameObject().CollectInChildren(found, includeInactive);
    }

    Transform* mTransform = nullptr;
    std::vector<std::shared_ptr<Component>> mComponents;
    Scene* mScene = nullptr;
    size_t mSceneSlot = 0; // where the scene keeps this object, so leaving it costs O(1)
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
};

template <typename T> T* Component::GetComponent() const { return mGameObject->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return mGameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return mGameObject->GetComponentInParent<T>(); }

} // namespace bf
