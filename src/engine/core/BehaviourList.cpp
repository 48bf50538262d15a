/*
 * Works out which frame callbacks each behaviour is due and keeps three CallbackLists in step with
 * that. New behaviours wait in mNewBehaviours until RunStarts registers them; after their Start
 * step they move on to the Update and LateUpdate lists. Refresh is the one place that derives
 * mWants, from the enabled, destroyed, started and switched-off states.
 */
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

void BehaviourList::Refresh(Behaviour& b) {
    if (!b.mRegistered)
        return;
    uint8_t wants = 0;
    if (b.mEnabledCalled && !b.IsDestroyed()) {
        // Start excludes the other two until it has run. For example, overrides 7 with unwanted 4
        // on a started behaviour gives 7 & ~4 & 6 = 2, Update alone.
        wants = b.mStarted ? static_cast<uint8_t>(b.mOverrides & ~b.mUnwanted & (Behaviour::cUpdate | Behaviour::cLateUpdate)) : Behaviour::cStart;
    }
    if (wants == b.mWants)
        return;
    b.mWants = wants;
    mStarts.Refresh(b);
    mUpdates.Refresh(b);
    mLateUpdates.Refresh(b);
}

void BehaviourList::OnDestroyed(Behaviour& b) {
    mAnyDestroyed = true;
    if (!b.mRegistered)
        return;
    // Has to precede clearing mRegistered, because Refresh ignores unregistered behaviours.
    Refresh(b);
    b.mRegistered = false;
    --mRegisteredCount;
}

void BehaviourList::RegisterNew() {
    std::vector<Behaviour*> added;
    added.swap(mNewBehaviours);
    for (Behaviour* b : added) {
        if (b->IsDestroyed())
            continue;
        b->mRegistered = true;
        ++mRegisteredCount;
        Refresh(*b);
    }
}

void BehaviourList::RunStarts() {
    // A behaviour created inside a Start stays in mNewBehaviours until the next RunStarts.
    RegisterNew();
    mStarts.Run([this](Behaviour& b) {
        // Set before the call, so a Start that throws is not repeated. Types without a Start pass
        // through here too, as Update depends on this flag.
        b.mStarted = true;
        Refresh(b);
        if ((b.mOverrides & Behaviour::cStart) != 0)
            CallbackGuard::Run(b, "Start", [&b] { b.Start(); });
    });
}

void BehaviourList::RunUpdates() {
    mUpdates.Run([](Behaviour& b) { CallbackGuard::Run(b, "Update", [&b] { b.Update(); }); });
}

void BehaviourList::RunLateUpdates() {
    mLateUpdates.Run([](Behaviour& b) { CallbackGuard::Run(b, "LateUpdate", [&b] { b.LateUpdate(); }); });
}

// Touches only the behaviours that stopped being due (the destroyed among them).
void BehaviourList::RemoveDestroyed() {
    mStarts.DropLeaving();
    mUpdates.DropLeaving();
    mLateUpdates.DropLeaving();
    if (!mAnyDestroyed)
        return;
    mAnyDestroyed = false;
    // Behaviours destroyed before registration are held by this vector alone, not by the lists
    // above.
    std::erase_if(mNewBehaviours, [](const Behaviour* b) { return b->IsDestroyed(); });
}

void BehaviourList::Clear() {
    mStarts.Clear();
    mUpdates.Clear();
    mLateUpdates.Clear();
    mNewBehaviours.clear();
    mRegisteredCount = 0;
    mAnyDestroyed = false;
}

} // namespace bf
