#pragma once

#include <vector>

namespace bf {

class BehaviourList;
class Component;
class GameObject;

/// Awake, OnEnable and OnDisable of components as they are made, enabled and their objects
/// (de)activated; components built inside BeginBuild/EndBuild wake together at the end.
class ComponentLifecycle {
public:
    /// Tells `behaviours` whenever a behaviour starts or stops being active and enabled.
    explicit ComponentLifecycle(BehaviourList& behaviours) : mBehaviours(behaviours) {}
    /// A new component: it wakes now if its object is active, or at the end of the build.
    void OnAdded(Component& component);
    /// Holds Awake/OnEnable of new components until the matching `EndBuild`.
    void BeginBuild() { ++mBuildDepth; }
    /// Ends a build; the outermost one wakes the components built inside it.
    void EndBuild();
    /// Wakes or disables every component of an object whose activity changed.
    void OnActivationChanged(GameObject& object);
    /// Enables or disables a component whose enabled flag changed.
    void OnEnabledChanged(Component& component);
    /// Awake once, then OnEnable when the component is active and enabled and not yet enabled.
    void AwakeAndEnable(Component& component);
    /// OnDisable, when OnEnable ran and OnDisable has not since.
    void Disable(Component& component);
    /// A component was destroyed (its flag is set).
    void OnDestroyed(Component& component);
    /// Drops destroyed components from the pending build.
    void RemoveDestroyed();

private:
    void ActiveChanged(Component& component);

    BehaviourList& mBehaviours;
    std::vector<Component*> mPendingAwake; // built during BeginBuild/EndBuild
    int mBuildDepth = 0;
};

} // namespace bf
