#include "engine/core/ComponentLifecycle.h"

#include "engine/core/BehaviourList.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace bf {

void ComponentLifecycle::OnAdded(Component& component) {
    if (mBuildDepth > 0) {
        component.mBuildPending = true;
        mPendingAwake.push_back(&component);
    } else if (component.gameObject().activeInHierarchy()) {
        AwakeAndEnable(component);
    }
}

void ComponentLifecycle::EndBuild() {
    if (--mBuildDepth > 0)
        return;
    std::vector<Component*> pending;
    pending.swap(mPendingAwake);
    for (Component* c : pending)
        c->mBuildPending = false;
    for (Component* c : pending)
        if (!c->IsDestroyed() && c->gameObject().activeInHierarchy())
            AwakeAndEnable(*c);
}

void ComponentLifecycle::AwakeAndEnable(Component& c) {
    if (c.mBuildPending || c.IsDestroyed())
        return;
    if (!c.mAwoken) {
        c.mAwoken = true;
        CallbackGuard::Run(c, "Awake", [&c] { c.Awake(); });
    }
    if (c.mEnabled && !c.mEnabledCalled && c.gameObject().activeInHierarchy() && !c.IsDestroyed()) {
        c.mEnabledCalled = true;
        ActiveChanged(c);
        CallbackGuard::Run(c, "OnEnable", [&c] { c.OnEnable(); });
    }
}

void ComponentLifecycle::Disable(Component& c) {
    if (!c.mEnabledCalled)
        return;
    c.mEnabledCalled = false;
    ActiveChanged(c);
    CallbackGuard::Run(c, "OnDisable", [&c] { c.OnDisable(); });
}

// The frame loop reads this flag instead of walking to the object for its activity.
void ComponentLifecycle::ActiveChanged(Component& c) {
    if (c.mIsBehaviour)
        mBehaviours.Refresh(static_cast<Behaviour&>(c));
}

void ComponentLifecycle::OnDestroyed(Component& c) {
    if (c.mIsBehaviour)
        mBehaviours.OnDestroyed(static_cast<Behaviour&>(c));
}

void ComponentLifecycle::OnActivationChanged(GameObject& object) {
    // By index: a callback may add components to the object.
    if (object.activeInHierarchy()) {
        for (size_t i = 0; i < object.mComponents.size(); ++i)
            AwakeAndEnable(*object.mComponents[i]);
    } else {
        for (size_t i = 0; i < object.mComponents.size(); ++i)
            Disable(*object.mComponents[i]);
    }
}

void ComponentLifecycle::OnEnabledChanged(Component& component) {
    if (component.mEnabled && component.gameObject().activeInHierarchy())
        AwakeAndEnable(component);
    else
        Disable(component);
}

void ComponentLifecycle::RemoveDestroyed() {
    mPendingAwake.erase(std::remove_if(mPendingAwake.begin(), mPendingAwake.end(), [](const Component* c) { return c->IsDestroyed(); }),
                        mPendingAwake.end());
}

} // namespace bf
