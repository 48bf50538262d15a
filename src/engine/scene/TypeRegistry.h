#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldContext.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace bf {

/// A component type that scene files can name: its factory and its field table.
class TypeInfo {
public:
    /// Reads one field's JSON value into the component (null in a dry run: decode and discard).
    using Apply = std::function<void(Component* target, const nlohmann::json& value, FieldContext& context)>;

    const std::string& name() const { return mName; }
    /// False for abstract or non-default-constructible types (bases registered for their fields).
    bool creatable() const { return static_cast<bool>(mFactory); }
    std::shared_ptr<Component> Create() const { return mFactory ? mFactory() : nullptr; }
    /// The field of this type or of a base named by `Inherit`; null when there is none.
    const Apply* FindField(const std::string& field) const;
    /// Every field name, bases included, sorted.
    std::vector<std::string> FieldNames() const;
    /// True when the registered class is T or derives from T.
    template <typename T>
    bool IsA() const {
        // The answer is found by a throw (microseconds natively, more in the browser), asked
        // for every reference a scene resolves: kept once found.
        auto [known, added] = mIsA.try_emplace(std::type_index(typeid(T)), false);
        if (!added)
            return known->second;
        try {
            mThrowNull();
        } catch (T*) {
            known->second = true;
        } catch (...) {
        }
        return known->second;
    }

private:
    friend class TypeRegistry;
    template <typename T> friend class TypeBuilder;
    std::string mName;
    std::type_index mType = typeid(void);
    std::function<std::shared_ptr<Component>()> mFactory;
    std::map<std::string, Apply> mFields;
    std::vector<std::string> mBases;
    void (*mThrowNull)() = nullptr; // throws a null pointer of the registered class, for IsA
    mutable std::map<std::type_index, bool> mIsA; // IsA's answers (scenes are built on the main thread)
};

/// Adds fields to a registered type; returned by `TypeRegistry::Register`.
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : mInfo(info) {}

    /// A public data member set straight from the scene value.
    template <typename M, typename C>
    TypeBuilder& Field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base of it");
        mInfo.mFields[name] = [member](Component* target, const nlohmann::json& value, FieldContext& context) {
            if (target == nullptr) {
                M scratch{};
                FieldCodec<M>::Decode(value, scratch, context);
                return;
            }
            FieldCodec<M>::Decode(value, Cast(*target).*member, context);
        };
        return *this;
    }
    /// A value passed to `setter(T&, const V&)` once the references of the build are bound.
    template <typename V, typename F>
    TypeBuilder& Setter(const std::string& name, F setter) {
        using Value = std::remove_cv_t<std::remove_reference_t<V>>;
        mInfo.mFields[name] = [setter](Component* target, const nlohmann::json& value, FieldContext& context) {
            auto decoded = std::make_shared<Value>();
            FieldCodec<Value>::Decode(value, *decoded, context);
            if (target == nullptr)
                return;
            T* object = &Cast(*target);
            context.AfterReferences([setter, object, decoded] { setter(*object, *decoded); });
        };
        return *this;
    }
    /// A value passed to a member function such as `void SetMass(float)`.
    template <typename V, typename C>
    TypeBuilder& Property(const std::string& name, void (C::*setter)(V)) {
        static_assert(std::is_base_of_v<C, T>, "the setter must belong to the type or a base of it");
        return Setter<V>(name, [setter](T& object, const std::remove_cv_t<std::remove_reference_t<V>>& v) { (object.*setter)(v); });
    }
    /// Also accepts the fields registered for `baseName` (now or later).
    TypeBuilder& Inherit(const std::string& baseName) {
        mInfo.mBases.push_back(baseName);
        return *this;
    }

private:
    static T& Cast(Component& target) {
        T* object = dynamic_cast<T*>(&target);
        if (object == nullptr)
            throw std::logic_error("scene field applied to a component of another type");
        return *object;
    }
    TypeInfo& mInfo;
};

/// Maps type names in scene files to component types. Every module registers its own types
/// at start-up (`RegisterEngineTypes()`, the game's own functions); registering again is harmless.
class TypeRegistry {
public:
    /// Registers T under `name`, or returns the existing entry to add fields to.
    template <typename T>
    static TypeBuilder<T> Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be named in scenes");
        TypeInfo& info = Entry(name, typeid(T));
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.mFactory = [] {
                auto component = std::make_shared<T>();
                if constexpr (std::is_base_of_v<Behaviour, T>)
                    Behaviour::NoteCallbacks(*component);
                return std::static_pointer_cast<Component>(component);
            };
        info.mThrowNull = [] { throw static_cast<T*>(nullptr); };
        return TypeBuilder<T>(info);
    }
    /// Registers T under its class name.
    template <typename T>
    static TypeBuilder<T> Register() { return Register<T>(GameObject::TypeNameOf<T>()); }

    /// The type of that name; null when none is registered.
    static const TypeInfo* Find(const std::string& name);
    /// Every registered name, sorted.
    static std::vector<std::string> Names();

private:
    static TypeInfo& Entry(const std::string& name, std::type_index type);
};

/// The reference target for a field of type Ref<T>.
template <typename T>
ReferenceTarget ReferenceTargetFor() {
    ReferenceTarget target;
    if constexpr (!std::is_same_v<T, GameObject> && !std::is_base_of_v<T, Transform>) {
        target.typeName = GameObject::TypeNameOf<T>();
        target.accepts = [](const TypeInfo& type) { return type.IsA<T>(); };
    }
    return target;
}

} // namespace bf
