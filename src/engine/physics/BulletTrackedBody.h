#pragma once

// Private to the physics adapter: a Bullet body that says when a step has moved it.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace bf {

class Rigidbody;

/// After each step Bullet hands every awake dynamic body's pose to its motion state; this body's
/// motion state lists the body instead, so that writing poses back costs only what moved.
class TrackedBody final : public btRigidBody {
public:
    TrackedBody(const btRigidBodyConstructionInfo& info, Rigidbody& owner, std::vector<Rigidbody*>& moved)
        : btRigidBody(info), mReport(*this, owner, moved) {
        setMotionState(&mReport);
    }

private:
    class Report final : public btMotionState {
    public:
        Report(const btRigidBody& body, Rigidbody& owner, std::vector<Rigidbody*>& moved)
            : mBody(body), mOwner(owner), mMoved(moved) {}
        // Bullet reads a kinematic body's pose through here: it is the one the body already has.
        void getWorldTransform(btTransform& pose) const override { pose = mBody.getWorldTransform(); }
        void setWorldTransform(const btTransform&) override { mMoved.push_back(&mOwner); }

    private:
        const btRigidBody& mBody;
        Rigidbody& mOwner;
        std::vector<Rigidbody*>& mMoved;
    };
    Report mReport;
};

} // namespace bf
