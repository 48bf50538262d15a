#pragma once

#include "engine/core/Object.h"

#include <string>

namespace bf {

class GameObject;
class Transform;

/// A part of a game object. Engine components (bodies, colliders, renderers) and the
/// game's behaviours both derive from it.
class Component : public Object {
public:
    GameObject& gameObject() const { return *mGameObject; }
    Transform& transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    /// Enabled flag of this component; an inactive object's components do not run either way.
    bool enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Called once, when the object is first active (after the whole scene or template is built).
    virtual void Awake() {}
    /// Called each time the component becomes active and enabled.
    virtual void OnEnable() {}
    /// Called each time the component stops being active and enabled (and before destruction).
    virtual void OnDisable() {}
    /// Called when the component or its object is destroyed.
    virtual void OnDestroy() {}

    /// The type name used in logs and scene files.
    const std::string& TypeName() const { return mTypeName; }

private:
    friend class Behaviour;
    friend class BehaviourList;
    friend class CallbackGuard;
    friend class Engine;
    friend class ComponentLifecycle;
    friend class DestroyQueue;
    friend class GameObject;
    GameObject* mGameObject = nullptr;
    std::string mTypeName;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mEnabledCalled = false; // OnEnable ran and OnDisable has not yet
    bool mBuildPending = false;  // built inside BeginBuild/EndBuild, not yet awoken
    bool mIsBehaviour = false;
};

} // namespace bf
