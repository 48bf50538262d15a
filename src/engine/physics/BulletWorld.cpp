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
        body.setWorldArrayIndex(m_collisionObjects.size());
        m_collisionObjects.push_back(&body);
        m_nonStaticRigidBodies.push_back(&body);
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
    // Not in the body list, so skip Bullet's search of it; its own removal finds it by index.
    --mParkedCount;
    body->setWorldArrayIndex(m_collisionObjects.size());
    m_collisionObjects.push_back(body);
    btCollisionWorld::removeCollisionObject(body);
}

void BulletWorld::TakeOutParking() {
    // One pass over each list for the whole burst (a level's blocks come in thousands);
    // the order of the rest is kept, so the step treats them as before.
    int kept = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getUserIndex2() == cParking && !Standing(*body)) { // woken without a word
            body->setUserIndex2(cWoken);
            mWoken.push_back(body);
        }
        if (body->getUserIndex2() != cParking)
            m_nonStaticRigidBodies[kept++] = body;
    }
    m_nonStaticRigidBodies.resize(kept);
    kept = 0;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (object->getUserIndex2() == cParking) {
            object->setUserIndex2(cParked);
            object->setWorldArrayIndex(-1);
            // What the island pass leaves on a kinematic object, which it no longer visits.
            object->setIslandTag(-1);
            object->setCompanionId(-2);
            ++mParkedCount;
            continue;
        }
        object->setWorldArrayIndex(kept);
        m_collisionObjects[kept++] = object;
    }
    m_collisionObjects.resize(kept);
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
