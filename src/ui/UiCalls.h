#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace bf {

/// Operations that scene controls may call by name ("BattelPanel.NextLevel"): buttons
/// through `ClickCall`, animation ends and the like.
class UiCalls {
public:
    /// Runs the operation on an object; `argument` is passed to operations taking an int.
    using Call = std::function<void(GameObject& target, int argument)>;

    static void Register(const std::string& name, Call call);
    /// `Type.Op` for a member `void Op()` of a component type T.
    template <typename T>
    static void Register(const std::string& name, void (T::*op)()) {
        Register(name, [name, op](GameObject& target, int) { (Find<T>(target, name).*op)(); });
    }
    /// `Type.Op` for a member `void Op(int)`.
    template <typename T>
    static void Register(const std::string& name, void (T::*op)(int)) {
        Register(name, [name, op](GameObject& target, int argument) { (Find<T>(target, name).*op)(argument); });
    }
    /// The operation of that name, or null.
    static const Call* Get(const std::string& name);
    static std::vector<std::string> Names();

private:
    template <typename T>
    static T& Find(GameObject& target, const std::string& name) {
        T* component = target.GetComponent<T>();
        if (component == nullptr)
            ThrowNoComponent(target, name);
        return *component;
    }
    [[noreturn]] static void ThrowNoComponent(GameObject& target, const std::string& name);
};

/// Binds the button on its object to a named operation of `UiCalls` on `mTarget`.
class ClickCall : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The object whose component runs the operation.
    Ref<GameObject> mTarget;
    /// The operation, "Type.Op".
    std::string mCall;
    /// Passed to operations that take an int (the star of a rating, the ammo kind).
    int mArgument = 0;

    void Awake() override;
    /// Runs the operation now (the button's click).
    void Run();
};

} // namespace bf
