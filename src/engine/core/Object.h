#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace bf {

/// Raised when code reaches through a reference to an object that is gone.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Base of everything the engine owns: game objects and their components.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// A component's name is its game object's.
    virtual const std::string& name() const { return mName; }
    virtual void SetName(std::string name) { mName = std::move(name); }
    uint64_t GetInstanceID() const { return mInstanceId; }

    /// True once the object has really been destroyed (at the end of the frame of `Destroy`).
    bool IsDestroyed() const { return mDestroyed; }
    /// True from the call of `Destroy` on.
    bool IsDestroyPending() const { return mDestroyPending; }

    /// Destroys a game object or component at the end of this frame, or after `delaySeconds`.
    static void Destroy(Object* object, float delaySeconds = 0.0f);

protected:
    std::string mName;

private:
    friend class DestroyQueue;
    friend class GameObject;
    uint64_t mInstanceId;
    bool mDestroyed = false;
    bool mDestroyPending = false;
};

/// A safe, non-owning reference. It tests false once its object is destroyed;
/// reaching through a null one throws `NullReferenceError`.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : mRaw(object) {
        if (object != nullptr)
            mAlive = object->weak_from_this();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    /// The object, or null when there is none or it is destroyed.
    T* get() const { return mRaw != nullptr && !mAlive.expired() && !mRaw->IsDestroyed() ? mRaw : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* Checked() const {
        T* raw = get();
        if (raw == nullptr)
            throw NullReferenceError(std::string("null reference to ") + typeid(T).name());
        return raw;
    }

    T* mRaw = nullptr;
    std::weak_ptr<const Object> mAlive;
};

} // namespace bf
