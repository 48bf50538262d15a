#include "engine/physics/BulletWorld.h"

#include <algorithm>

namespace bf {
namespace {

bool Standing(const btRigidBody& body) { return body.isKinematicObject() && body.getActivationState() == ISLAND_SLEEPING; }

} // namespace

void BulletWorld::Park(btRigidBody& body) {
    if (body.getBroadphaseHandle() == nullptr || IsParked(body) || !Standing(body))
        return;
    if (body.getUserIndex2() == cWoken)
        Forget(body);
    body.setUserIndex2(cParking);
    mParkingDue = true;
}

void BulletWorld::Unpark(btRigidBody& body) {
    int state = body.getUserIndex2();
    if (state == cParked) {
        restoreRigidBody(&body);
        --mParkedCount;
    } else if (state != cParking) {
        return;
    }
    body.setUserIndex2(cWoken);
    mWoken.push_back(&body);
}

int BulletWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
    if (mParkingDue)
        TakeOutParking();
    int steps = btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
    ParkThoseAsleep();
    return steps;
}

void BulletWorld::removeRigidBody(btRigidBody* body) {
    int state = body->getUserIndex2();
    body->setUserIndex2(cListed);
    if (state == cWoken)
        Forget(*body);
    if (state != cParked) {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        return;
    }
    --mParkedCount;
    removeSetAsideRigidBody(body);
}

void BulletWorld::TakeOutParking() {
    // One pass over each list for the whole burst (a level's blocks come in thousands); the
    // order of the rest is kept, so the step treats them as before.
    auto leave = [](btRigidBody* body, void* world) {
        if (body->getUserIndex2() != cParking)
            return false;
        if (!Standing(*body)) { // woken without a word
            body->setUserIndex2(cWoken);
            static_cast<BulletWorld*>(world)->mWoken.push_back(body);
            return false;
        }
        body->setUserIndex2(cParked);
        return true;
    };
    mParkedCount += setAsideRigidBodies(leave, this);
    mParkingDue = false;
}

void BulletWorld::ParkThoseAsleep() {
    auto settled = [this](btRigidBody* body) {
        if (!body->isKinematicObject()) {
            body->setUserIndex2(cListed);
            return true;
        }
        if (!Standing(*body))
            return false;
        body->setUserIndex2(cParking);
        mParkingDue = true;
        return true;
    };
    mWoken.erase(std::remove_if(mWoken.begin(), mWoken.end(), settled), mWoken.end());
}

void BulletWorld::Forget(btRigidBody& body) { mWoken.erase(std::remove(mWoken.begin(), mWoken.end(), &body), mWoken.end()); }

} // namespace bf
