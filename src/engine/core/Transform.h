#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace bf {

enum class Space { World, Self };

class Transform;

/// The transforms one watcher (a physics world) follows, and those of them changed since it
/// last looked. Each transform is followed by at most one watcher; the watcher's going lets
/// them all go.
class TransformWatch {
public:
    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    ~TransformWatch();

    /// Moves the followed transforms changed since the last call into `out`, each once (cleared first).
    void TakeChanged(std::vector<Transform*>& out);

private:
    friend class Transform;
    std::vector<Transform*> mChanged;  // a destroyed or released one leaves a null
    std::vector<Transform*> mFollowed; // a released one leaves a null, closed when many
    size_t mHoles = 0;
};

/// Position, rotation and scale of a game object, relative to its parent.
/// Y is up and +Z is forward; Euler angles are degrees applied Z, then X, then Y.
class Transform : public Component {
public:
    glm::vec3 localPosition() const { return mLocalPosition; }
    void SetLocalPosition(const glm::vec3& position);
    glm::quat localRotation() const { return mLocalRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 localScale() const { return mLocalScale; }
    void SetLocalScale(const glm::vec3& scale);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// World scale, ignoring shear.
    glm::vec3 lossyScale() const;
    /// Sets world position and rotation at once.
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    /// Sets local position and rotation at once (one change, not two).
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const { return glm::inverse(rotation()) * world; }

    /// Turns forward towards `target`, keeping up as close to `worldUp` as possible.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0)) { LookAt(target.position(), worldUp); }
    /// Rotates by Euler angles in degrees, about the local axes (Self) or the world axes (World).
    void Rotate(const glm::vec3& degrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    /// Rotates about an axis through a world point.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void Translate(const glm::vec3& delta, Space space = Space::Self);

    Transform* parent() const { return mParent; }
    /// Moves under a new parent (null: the scene root), keeping the world pose or the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return mChildren.size(); }
    Transform* GetChild(size_t index) const { return mChildren.at(index); }
    const std::vector<Transform*>& children() const { return mChildren; }
    /// A descendant by name or by a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    Transform* root();
    bool IsChildOf(const Transform& other) const;
    size_t GetSiblingIndex() const;

    /// Raised on every change of this transform or of an ancestor.
    uint64_t version() const { return mVersion; }

    ~Transform() override;
    /// From now on every change of this transform (or an ancestor) lists it in `watch` (and no
    /// longer in the watch that followed it before).
    void Watch(TransformWatch& watch);

private:
    friend class DestroyQueue;
    friend class GameObject;
    friend class TransformWatch;
    void Unwatch();
    void MarkDirty();
    void DetachFromParent();

    glm::vec3 mLocalPosition{0.0f};
    glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mLocalScale{1.0f};
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    mutable glm::mat4 mWorld{1.0f};
    mutable bool mWorldDirty = true;
    TransformWatch* mWatch = nullptr;
    int mChangedIndex = -1; // place in the watch's changed list while listed
    size_t mFollowIndex = 0; // place in the watch's followed list
    uint64_t mVersion = 1;
};

/// Rotation from Euler angles in degrees (Z, then X, then Y).
glm::quat EulerToQuat(const glm::vec3& degrees);
/// Euler angles in degrees, each in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& rotation);

} // namespace bf
