#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/StableMath.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cmath>

namespace bf {

glm::quat EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    return StableMath::AngleAxis(r.y, glm::vec3(0, 1, 0)) * StableMath::AngleAxis(r.x, glm::vec3(1, 0, 0)) *
           StableMath::AngleAxis(r.z, glm::vec3(0, 0, 1));
}

namespace {
float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f)
        w += 360.0f;
    if (w >= 360.0f - 1e-4f)
        w = 0.0f;
    return w;
}
} // namespace

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    glm::mat4 m = glm::mat4_cast(glm::normalize(rotation));
    // glm::extractEulerAngleYXZ, with the same sines everywhere.
    float y = StableMath::Atan2(m[2][0], m[2][2]);
    float x = StableMath::Atan2(-m[2][1], std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]));
    float s = StableMath::Sin(y);
    float c = StableMath::Cos(y);
    float z = StableMath::Atan2(s * m[1][2] - c * m[1][0], c * m[0][0] - s * m[0][2]);
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

TransformWatch::~TransformWatch() {
    for (Transform* t : mFollowed)
        if (t != nullptr) {
            t->mWatch = nullptr;
            t->mChangedIndex = -1;
        }
}

void TransformWatch::TakeChanged(std::vector<Transform*>& out) {
    out.clear();
    out.swap(mChanged);
    for (Transform* t : out)
        if (t != nullptr)
            t->mChangedIndex = -1;
}

void Transform::Watch(TransformWatch& watch) {
    if (mWatch == &watch)
        return;
    Unwatch();
    mWatch = &watch;
    mFollowIndex = watch.mFollowed.size();
    watch.mFollowed.push_back(this);
}

void Transform::Unwatch() {
    TransformWatch* watch = mWatch;
    if (watch == nullptr)
        return;
    if (mChangedIndex >= 0)
        watch->mChanged[static_cast<size_t>(mChangedIndex)] = nullptr;
    mChangedIndex = -1;
    watch->mFollowed[mFollowIndex] = nullptr;
    mWatch = nullptr;
    // Closed up once half is holes: a level's worth of blocks going costs linear time.
    if (++watch->mHoles * 2 > watch->mFollowed.size()) {
        size_t kept = 0;
        for (Transform* t : watch->mFollowed)
            if (t != nullptr) {
                t->mFollowIndex = kept;
                watch->mFollowed[kept++] = t;
            }
        watch->mFollowed.resize(kept);
        watch->mHoles = 0;
    }
}

Transform::~Transform() { Unwatch(); }

void Transform::MarkDirty() {
    mWorldDirty = true;
    ++mVersion;
    if (mWatch != nullptr && mChangedIndex < 0) {
        mChangedIndex = static_cast<int>(mWatch->mChanged.size());
        mWatch->mChanged.push_back(this);
    }
    for (Transform* child : mChildren)
        child->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    mLocalPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    mLocalRotation = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    mLocalScale = scale;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(mLocalRotation); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (mWorldDirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), mLocalPosition) * glm::mat4_cast(mLocalRotation) *
                          glm::scale(glm::mat4(1.0f), mLocalScale);
        mWorld = mParent != nullptr ? mParent->localToWorldMatrix() * local : local;
        mWorldDirty = false;
    }
    return mWorld;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& position) {
    if (mParent == nullptr)
        SetLocalPosition(position);
    else
        SetLocalPosition(mParent->InverseTransformPoint(position));
}

glm::quat Transform::rotation() const {
    glm::quat q = mLocalRotation;
    for (const Transform* p = mParent; p != nullptr; p = p->mParent)
        q = p->mLocalRotation * q;
    return q;
}

void Transform::SetRotation(const glm::quat& rotation) {
    if (mParent == nullptr)
        SetLocalRotation(rotation);
    else
        SetLocalRotation(glm::inverse(mParent->rotation()) * rotation);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    if (mParent == nullptr) {
        mLocalPosition = position;
        mLocalRotation = glm::normalize(rotation);
        MarkDirty();
        return;
    }
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    mLocalPosition = position;
    mLocalRotation = glm::normalize(rotation);
    MarkDirty();
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = mLocalScale;
    for (const Transform* p = mParent; p != nullptr; p = p->mParent)
        s *= p->mLocalScale;
    return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 direction = target - position();
    if (glm::length(direction) < 1e-6f)
        return;
    direction = glm::normalize(direction);
    glm::vec3 up = worldUp;
    if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f)
        up = std::abs(direction.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(direction, up));
}

void Transform::Rotate(const glm::vec3& degrees, Space space) {
    glm::quat delta = EulerToQuat(degrees);
    if (space == Space::Self)
        SetLocalRotation(mLocalRotation * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    glm::quat delta = StableMath::AngleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        SetLocalRotation(mLocalRotation * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat delta = StableMath::AngleAxis(glm::radians(degrees), glm::normalize(axis));
    glm::vec3 offset = position() - point;
    SetPositionAndRotation(point + delta * offset, delta * rotation());
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::DetachFromParent() {
    if (mParent == nullptr)
        return;
    auto& siblings = mParent->mChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    mParent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == mParent || parent == this || (parent != nullptr && parent->IsChildOf(*this)))
        return;
    glm::vec3 worldPosition = position();
    glm::quat worldRotation = rotation();
    glm::vec3 worldScale = lossyScale();
    DetachFromParent();
    mParent = parent;
    if (parent != nullptr)
        parent->mChildren.push_back(this);
    if (worldPositionStays) {
        mLocalScale = parent != nullptr ? worldScale / parent->lossyScale() : worldScale;
        mLocalRotation = parent != nullptr ? glm::inverse(parent->rotation()) * worldRotation : worldRotation;
        mLocalPosition = parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    }
    MarkDirty();
    gameObject().UpdateActiveInHierarchy(parent == nullptr || parent->gameObject().activeInHierarchy());
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* child : mChildren) {
        if (child->gameObject().name() != head)
            continue;
        if (slash == std::string::npos)
            return child;
        if (Transform* found = child->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->mParent != nullptr)
        t = t->mParent;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->mParent)
        if (t == &other)
            return true;
    return false;
}

size_t Transform::GetSiblingIndex() const {
    if (mParent == nullptr)
        return 0;
    auto& siblings = mParent->mChildren;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

} // namespace bf
