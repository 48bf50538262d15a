#pragma once

// Private to the physics adapter: Bullet's world, with standing bodies set aside.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace bf {

/// Bullet's discrete world that sets sleeping kinematic bodies aside through our patch of the
/// world (patches/0004): such a body keeps its broadphase proxy (rays, overlaps and contacts
/// find it as before) but leaves the lists that Bullet walks every step, so a standing
/// structure costs the step nothing. The body's user index 2 holds its state here. Every body
/// must be removed before the world goes.
class BulletWorld : public btDiscreteDynamicsWorld {
public:
    BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {}

    /// Sets a sleeping kinematic body aside from the next step on (nothing if not in the world).
    void Park(btRigidBody& body);
    /// Puts a body set aside back into the step; call it before waking or freeing the body.
    void Unpark(btRigidBody& body);
    /// Whether the body is set aside or about to be.
    static bool IsParked(const btRigidBody& body) { return body.getUserIndex2() == cParked || body.getUserIndex2() == cParking; }
    /// The bodies the step moves: every dynamic one, and the kinematic ones not set aside.
    const btAlignedObjectArray<btRigidBody*>& SteppedBodies() const { return getNonStaticRigidBodies(); }
    /// Objects in the world, those set aside included.
    int ObjectCount() const { return getNumCollisionObjects() + mParkedCount; }

    int stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) override;
    void removeRigidBody(btRigidBody* body) override;

private:
    static constexpr int cListed = -1; // Bullet's default: stepped as usual
    static constexpr int cParking = 1; // still listed, leaves at the next step
    static constexpr int cParked = 2;  // in the broadphase only
    static constexpr int cWoken = 3;   // back in the lists; set aside again once Bullet lets it sleep

    void TakeOutParking();
    void ParkThoseAsleep();
    void Forget(btRigidBody& body);

    std::vector<btRigidBody*> mWoken;
    int mParkedCount = 0;
    bool mParkingDue = false;
};

} // namespace bf
