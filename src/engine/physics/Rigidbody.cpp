#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace bf {
namespace {
float SafeMass(float mass) { return std::max(mass, 1e-4f); }
} // namespace

Rigidbody::~Rigidbody() {
    TellWatchers(true);
    LeaveWorld();
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(gameObject()).AddBody(*this); }

void Rigidbody::OnDisable() { LeaveWorld(); }

void Rigidbody::LeaveWorld() {
    if (mWorld != nullptr)
        mWorld->RemoveBody(*this);
}

void Rigidbody::MarkChanged() {
    if (mWorld != nullptr && mChangedIndex < 0)
        mWorld->ListChanged(*this);
}

void Rigidbody::AddWatcher(BodyWatcher& watcher, uint32_t key) { mWatchers.push_back({&watcher, key}); }

void Rigidbody::RemoveWatcher(BodyWatcher& watcher, uint32_t key) {
    std::erase_if(mWatchers, [&](const Watch& w) { return w.watcher == &watcher && w.key == key; });
}

void Rigidbody::TellWatchers(bool going) {
    if (mWatchers.empty())
        return;
    if (going) {
        // The body forgets them first: a watcher told may let go of it at once.
        std::vector<Watch> watchers = std::move(mWatchers);
        mWatchers.clear();
        for (const Watch& w : watchers)
            w.watcher->OnBodyChanged(*this, w.key, true);
        return;
    }
    for (const Watch& w : mWatchers)
        w.watcher->OnBodyChanged(*this, w.key, false);
}

void Rigidbody::SetMass(float mass) {
    if (mass == mMass)
        return;
    mMass = mass;
    MarkChanged();
}

void Rigidbody::SetDrag(float drag) {
    if (drag == mDrag)
        return;
    mDrag = drag;
    MarkChanged();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    if (angularDrag == mAngularDrag)
        return;
    mAngularDrag = angularDrag;
    MarkChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity == mUseGravity)
        return;
    mUseGravity = useGravity;
    MarkChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (constraints == mConstraints)
        return;
    mConstraints = constraints;
    MarkChanged();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (mode == mCollisionDetectionMode)
        return;
    mCollisionDetectionMode = mode;
    MarkChanged();
}

void Rigidbody::OnDestroy() { TellWatchers(true); }

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == mKinematic)
        return;
    mKinematic = kinematic;
    if (mWorld != nullptr)
        mWorld->ApplyKinematic(*this);
    TellWatchers(false);
}

glm::vec3 Rigidbody::velocity() const { return mWorld != nullptr ? mWorld->LinearVelocity(mBody) : mStartVelocity; }

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (mWorld == nullptr) {
        mStartVelocity = v;
        return;
    }
    mWorld->SetLinearVelocity(mBody, v);
}

glm::vec3 Rigidbody::angularVelocity() const { return mWorld != nullptr ? mWorld->AngularVelocity(mBody) : mStartAngularVelocity; }

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (mWorld == nullptr) {
        mStartAngularVelocity = w;
        return;
    }
    mWorld->SetAngularVelocity(mBody, w);
}

glm::vec3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::SetPosition(const glm::vec3& p) { transform().SetPosition(p); }
glm::quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::SetRotation(const glm::quat& q) { transform().SetRotation(q); }
void Rigidbody::MovePosition(const glm::vec3& p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(const glm::quat& q) { transform().SetRotation(q); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: mPendingForce += force; break;
    case ForceMode::Acceleration: mPendingForce += force * SafeMass(mMass); break;
    case ForceMode::Impulse: mPendingImpulse += force; break;
    case ForceMode::VelocityChange: mPendingImpulse += force * SafeMass(mMass); break;
    }
    if (!mForcesPending && mWorld != nullptr)
        mWorld->QueueForces(*this);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode) {
    AddForce(force, mode);
    glm::vec3 arm = point - position();
    glm::vec3 moment = glm::cross(arm, force);
    switch (mode) {
    case ForceMode::Force: mPendingTorque += moment; break;
    case ForceMode::Acceleration: mPendingTorque += moment * SafeMass(mMass); break;
    case ForceMode::Impulse: mPendingAngularImpulse += moment; break;
    case ForceMode::VelocityChange: mPendingAngularImpulse += moment * SafeMass(mMass); break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: mPendingTorque += torque; break;
    case ForceMode::Acceleration: mPendingAngularVelocityChange += torque * Engine::cFixedDeltaTime; break;
    case ForceMode::Impulse: mPendingAngularImpulse += torque; break;
    case ForceMode::VelocityChange: mPendingAngularVelocityChange += torque; break;
    }
    if (!mForcesPending && mWorld != nullptr)
        mWorld->QueueForces(*this);
}

void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (mKinematic)
        return;
    glm::vec3 bodyPosition = position();
    glm::vec3 closest = bodyPosition;
    float best = -1.0f;
    for (Collider* collider : mColliders) {
        glm::vec3 p = collider->ClosestPoint(explosionPosition);
        float d = glm::length(p - explosionPosition);
        if (best < 0.0f || d < best) {
            best = d;
            closest = p;
        }
    }
    float distance = glm::length(closest - explosionPosition);
    if (distance > explosionRadius)
        return;
    float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    glm::vec3 source = explosionPosition - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 towards = distance > 1e-6f ? closest - source : bodyPosition - source;
    float length = glm::length(towards);
    glm::vec3 direction = length > 1e-6f ? towards / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForceAtPosition(direction * (explosionForce * falloff), closest, mode);
}

void Rigidbody::Sleep() {
    if (mWorld != nullptr && !mKinematic)
        mWorld->Sleep(mBody);
}

void Rigidbody::WakeUp() {
    if (mWorld != nullptr)
        mWorld->WakeUp(mBody);
}

bool Rigidbody::IsSleeping() const { return mWorld != nullptr && !mWorld->IsAwake(mBody); }

void Rigidbody::RegisterType() {
    using C = RigidbodyConstraints;
    EnumNames<C>::Set({{"None", C::None},
                       {"FreezePositionX", C::FreezePositionX},
                       {"FreezePositionY", C::FreezePositionY},
                       {"FreezePositionZ", C::FreezePositionZ},
                       {"FreezeRotationX", C::FreezeRotationX},
                       {"FreezeRotationY", C::FreezeRotationY},
                       {"FreezeRotationZ", C::FreezeRotationZ},
                       {"FreezePosition", C::FreezePosition},
                       {"FreezeRotation", C::FreezeRotation},
                       {"FreezeAll", C::FreezeAll}});
    EnumNames<CollisionDetectionMode>::Set(
        {{"Discrete", CollisionDetectionMode::Discrete}, {"Continuous", CollisionDetectionMode::Continuous}});
    TypeRegistry::Register<Rigidbody>()
        .Property("mass", &Rigidbody::SetMass)
        .Property("drag", &Rigidbody::SetDrag)
        .Property("angularDrag", &Rigidbody::SetAngularDrag)
        .Property("useGravity", &Rigidbody::SetUseGravity)
        .Property("constraints", &Rigidbody::SetConstraints)
        .Property("collisionDetectionMode", &Rigidbody::SetCollisionDetectionMode)
        .Property("isKinematic", &Rigidbody::SetKinematic);
}

} // namespace bf
