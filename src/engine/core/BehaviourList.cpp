#include "engine/core/BehaviourList.h"

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackGuard.h"

#include <algorithm>

namespace bf {

std::map<std::string, int>& BehaviourList::ExecutionOrders() {
    static std::map<std::string, int> orders;
    return orders;
}

void BehaviourList::Add(Behaviour& behaviour) {
    auto& orders = ExecutionOrders();
    auto it = orders.find(behaviour.TypeName());
    behaviour.mExecutionOrder = it != orders.end() ? it->second : 0;
    behaviour.mSequence = mNextSequence++;
    mNewBehaviours.push_back(&behaviour);
}

void BehaviourList::Sort() {
    if (mNewBehaviours.empty())
        return;
    for (Behaviour* b : mNewBehaviours)
        if (!b->IsDestroyed())
            mBehaviours.push_back(b);
    mNewBehaviours.clear();
    std::stable_sort(mBehaviours.begin(), mBehaviours.end(), [](const Behaviour* a, const Behaviour* b) {
        return a->mExecutionOrder != b->mExecutionOrder ? a->mExecutionOrder < b->mExecutionOrder : a->mSequence < b->mSequence;
    });
}

void BehaviourList::RunStarts() {
    Sort();
    size_t count = mBehaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = mBehaviours[i];
        if (b->mStarted || !b->isActiveAndEnabled())
            continue;
        b->mStarted = true;
        CallbackGuard::Run(*b, "Start", [b] { b->Start(); });
    }
}

void BehaviourList::RunUpdates() {
    size_t count = mBehaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = mBehaviours[i];
        if (b->mStarted && b->isActiveAndEnabled())
            CallbackGuard::Run(*b, "Update", [b] { b->Update(); });
    }
}

void BehaviourList::RunLateUpdates() {
    size_t count = mBehaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = mBehaviours[i];
        if (b->mStarted && b->isActiveAndEnabled())
            CallbackGuard::Run(*b, "LateUpdate", [b] { b->LateUpdate(); });
    }
}

void BehaviourList::RemoveDestroyed() {
    auto dead = [](const Behaviour* b) { return b->IsDestroyed(); };
    mBehaviours.erase(std::remove_if(mBehaviours.begin(), mBehaviours.end(), dead), mBehaviours.end());
    mNewBehaviours.erase(std::remove_if(mNewBehaviours.begin(), mNewBehaviours.end(), dead), mNewBehaviours.end());
}

void BehaviourList::Clear() {
    mBehaviours.clear();
    mNewBehaviours.clear();
}

} // namespace bf
