#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TypeRegistry.h"

#include <cmath>

namespace bf {

Collider::~Collider() {
    if (mWorld != nullptr)
        mWorld->RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Of(gameObject()).AddCollider(*this); }

void Collider::OnDisable() {
    if (mWorld != nullptr)
        mWorld->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return mBody; }

void Collider::MarkChanged() {
    if (mWorld != nullptr && mChangedIndex < 0)
        mWorld->ListChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == mIsTrigger)
        return;
    mIsTrigger = trigger;
    MarkChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (center == mCenter)
        return;
    mCenter = center;
    MarkChanged();
}

Collider::Frame Collider::WorldFrame() const {
    const Transform& t = transform();
    Frame frame;
    frame.position = t.TransformPoint(mCenter);
    frame.rotation = t.rotation();
    frame.scale = glm::abs(t.lossyScale());
    return frame;
}

Bounds Collider::bounds() const {
    Frame frame = WorldFrame();
    Bounds b;
    b.center = frame.position;
    b.extents = WorldExtents(glm::mat3_cast(frame.rotation), frame.scale);
    return b;
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    Frame frame = WorldFrame();
    glm::quat inverse = glm::inverse(frame.rotation);
    glm::vec3 local = ClosestPointLocal(inverse * (point - frame.position), frame.scale);
    return frame.position + frame.rotation * local;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length))
        return false;
    glm::vec3 direction = ray.direction / length;
    Frame frame = WorldFrame();
    glm::quat inverse = glm::inverse(frame.rotation);
    float distance = 0.0f;
    glm::vec3 normal(0.0f);
    if (!RaycastLocal(inverse * (ray.origin - frame.position), inverse * direction, maxDistance, frame.scale, distance, normal))
        return false;
    hit.point = ray.origin + direction * distance;
    hit.normal = glm::normalize(frame.rotation * normal);
    hit.distance = distance;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = mBody;
    hit.transform = &transform();
    return true;
}

void Collider::RegisterType() {
    TypeRegistry::Register<Collider>().Property("isTrigger", &Collider::SetTrigger).Property("center", &Collider::SetCenter);
}

} // namespace bf
