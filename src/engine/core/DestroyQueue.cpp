#include "engine/core/DestroyQueue.h"

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/TimedCalls.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace bf {

DestroyQueue::DestroyQueue(ComponentLifecycle& lifecycle, RoutineRunner& routines, TimedCalls& timedCalls)
    : mLifecycle(lifecycle), mRoutines(routines), mTimedCalls(timedCalls) {}

void DestroyQueue::Request(Object& object, float delaySeconds, double now) {
    if (delaySeconds > 0.0f) {
        mDelayed.push_back({object.weak_from_this(), now + delaySeconds});
        return;
    }
    if (object.mDestroyPending)
        return;
    object.mDestroyPending = true;
    mQueue.push_back(object.weak_from_this());
}

void DestroyQueue::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children())
        CollectSubtree(child->gameObject(), out);
}

void DestroyQueue::DestroyNow(GameObject& object) {
    if (object.IsDestroyed())
        return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        o->mDestroyPending = true;
        mRoutines.StopAllOn(*o);
        for (size_t i = 0; i < o->mComponents.size(); ++i)
            mLifecycle.Disable(*o->mComponents[i]);
    }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->mComponents.size(); ++i) {
            Component& c = *o->mComponents[i];
            if (c.mAwoken && !c.IsDestroyed())
                CallbackGuard::Run(c, "OnDestroy", [&c] { c.OnDestroy(); });
        }
    object.transform().DetachFromParent();
    // One pass for the marks and the release: a scene's teardown walks thousands of blocks,
    // and each further pass would fetch every object from memory again.
    for (GameObject* o : subtree) {
        for (auto& c : o->mComponents) {
            c->mDestroyPending = true;
            c->mDestroyed = true;
            mLifecycle.OnDestroyed(*c);
            if (c->mIsBehaviour)
                mTimedCalls.Cancel(static_cast<Behaviour&>(*c), nullptr);
        }
        o->mDestroyed = true;
        o->mActiveInHierarchy = false;
        if (Scene* scene = o->mScene)
            if (auto owned = scene->Release(o))
                mGraveyard.push_back(std::move(owned));
    }
}

void DestroyQueue::DestroyComponent(Component& component) {
    if (component.IsDestroyed() || dynamic_cast<Transform*>(&component) != nullptr)
        return;
    component.mDestroyPending = true;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        mRoutines.StopAll(*b);
        mTimedCalls.Cancel(*b, nullptr);
    }
    mLifecycle.Disable(component);
    if (component.mAwoken)
        CallbackGuard::Run(component, "OnDestroy", [&component] { component.OnDestroy(); });
    component.mDestroyed = true;
    mLifecycle.OnDestroyed(component);
    auto& list = component.gameObject().mComponents;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        mGraveyard.push_back(std::move(*it));
        list.erase(it);
    }
}

void DestroyQueue::Run(double now) {
    for (size_t i = 0; i < mDelayed.size();) {
        if (now + FrameClock::cTimeEpsilon >= mDelayed[i].dueTime) {
            if (auto object = mDelayed[i].object.lock())
                Request(*object, 0.0f, now);
            mDelayed.erase(mDelayed.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; those go in this frame too.
    while (!mQueue.empty()) {
        std::vector<std::weak_ptr<Object>> queue;
        queue.swap(mQueue);
        for (auto& weak : queue) {
            auto object = weak.lock();
            if (!object || object->mDestroyed)
                continue;
            if (auto* go = dynamic_cast<GameObject*>(object.get()))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(object.get()))
                DestroyComponent(*c);
        }
    }
}

} // namespace bf
