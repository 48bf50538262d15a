#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/FieldContext.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace bf {

class Template;

/// Reads a scene value into a field of type T. Specialise it for new field types:
/// `template <> struct FieldCodec<MyType> { static void Decode(const nlohmann::json&, MyType&, FieldContext&); };`
/// A decoder calls `context.Fail(...)` on a bad value; it must not keep `out` past the build
/// except through `context.Reference` (the field lives in the component being built).
template <typename T, typename Enable = void>
struct FieldCodec;

template <typename T>
ReferenceTarget ReferenceTargetFor(); // in TypeRegistry.h

/// "#rrggbb" or "#rrggbbaa" as a colour with components in [0, 1]; false when malformed.
bool ParseHexColor(const std::string& text, glm::vec4& out);

/// true or false.
template <>
struct FieldCodec<bool> {
    static void Decode(const nlohmann::json& value, bool& out, FieldContext& context);
};

/// A JSON string.
template <>
struct FieldCodec<std::string> {
    static void Decode(const nlohmann::json& value, std::string& out, FieldContext& context);
};

// The templates below read JSON only through these functions (FieldCodec.cpp), so a file
// that registers fields compiles without the whole JSON library.

/// A whole JSON number as the bits of a 64-bit integer. Fails below `min` or above `max`
/// (an unsigned target, `min` 0, only refuses negative numbers).
uint64_t DecodeIntegerBits(const nlohmann::json& value, int64_t min, uint64_t max, FieldContext& context);
/// Any JSON number, converted to the target type as the JSON library does.
void DecodeNumber(const nlohmann::json& value, float& out, FieldContext& context);
void DecodeNumber(const nlohmann::json& value, double& out, FieldContext& context);
void DecodeNumber(const nlohmann::json& value, long double& out, FieldContext& context);
/// The text of a JSON string; null for any other value.
const std::string* JsonStringOrNull(const nlohmann::json& value);
/// True for a whole JSON number (signed or not).
bool JsonIsInteger(const nlohmann::json& value);
/// The id of `{"asset": "id"}`; false for null. Fails on anything else.
bool ReadAssetId(const nlohmann::json& value, std::string& id, FieldContext& context);
/// Fails unless the value is an array.
void RequireJsonArray(const nlohmann::json& value, FieldContext& context);
/// The number of elements of an array, and one of them.
size_t JsonArraySize(const nlohmann::json& value);
const nlohmann::json& JsonArrayElement(const nlohmann::json& value, size_t index);
/// The path of `{"inChildren": path}`; false for an array. Fails on anything else.
bool ReadInChildrenPath(const nlohmann::json& value, std::string& path, FieldContext& context);

/// A whole JSON number within the range of T.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Decode(const nlohmann::json& value, T& out, FieldContext& context) {
        out = static_cast<T>(DecodeIntegerBits(value, static_cast<int64_t>(std::numeric_limits<T>::min()),
                                               static_cast<uint64_t>(std::numeric_limits<T>::max()), context));
    }
};

/// Any JSON number a float holds.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Decode(const nlohmann::json& value, T& out, FieldContext& context) {
        DecodeNumber(value, out, context);
    }
};

/// Enumerations: a number, or a name registered with EnumNames<E>.
template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Decode(const nlohmann::json& value, E& out, FieldContext& context) {
        using Underlying = std::underlying_type_t<E>;
        if (const std::string* text = JsonStringOrNull(value)) {
            const auto& names = EnumNames<E>::Get();
            std::string known;
            for (const auto& [name, e] : names) {
                if (name == *text) {
                    out = e;
                    return;
                }
                known += (known.empty() ? "" : ", ") + name;
            }
            context.Fail("unknown " + GameObject::CleanTypeName(typeid(E).name()) + " '" + *text + "'" +
                         (known.empty() ? std::string(" (write a number)") : " (one of " + known + ")"));
        }
        if (!JsonIsInteger(value))
            context.Fail("expected a name or an integer, got " + DescribeJson(value));
        Underlying raw{};
        FieldCodec<Underlying>::Decode(value, raw, context);
        out = static_cast<E>(raw);
    }
};

/// [x, y].
template <>
struct FieldCodec<glm::vec2> {
    static void Decode(const nlohmann::json& value, glm::vec2& out, FieldContext& context);
};
/// [x, y, z].
template <>
struct FieldCodec<glm::vec3> {
    static void Decode(const nlohmann::json& value, glm::vec3& out, FieldContext& context);
};
/// Four numbers, or a colour written "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<glm::vec4> {
    static void Decode(const nlohmann::json& value, glm::vec4& out, FieldContext& context);
};
/// Euler angles in degrees [x, y, z], applied as Transform does.
template <>
struct FieldCodec<glm::quat> {
    static void Decode(const nlohmann::json& value, glm::quat& out, FieldContext& context);
};

/// `{"template": "Ball"}` or null.
template <>
struct FieldCodec<std::shared_ptr<Template>> {
    static void Decode(const nlohmann::json& value, std::shared_ptr<Template>& out, FieldContext& context);
};
/// The same, for a read-only template pointer.
template <>
struct FieldCodec<std::shared_ptr<const Template>> {
    static void Decode(const nlohmann::json& value, std::shared_ptr<const Template>& out, FieldContext& context);
};

/// The path of `{"ref": "A/B"}`; false for null. Fails on anything else.
bool ReadReferencePath(const nlohmann::json& value, std::string& path, FieldContext& context);

/// `{"ref": "A/B/C"}` or null: an object by path, or its component T (Transform included).
template <typename T>
struct FieldCodec<Ref<T>> {
    static void Decode(const nlohmann::json& value, Ref<T>& out, FieldContext& context) {
        out = nullptr;
        std::string path;
        if (!ReadReferencePath(value, path, context))
            return;
        if (context.dryRun()) {
            context.Reference(path, ReferenceTargetFor<T>(), nullptr);
            return;
        }
        Ref<T>* slot = &out;
        context.Reference(path, ReferenceTargetFor<T>(), [slot](GameObject& object) {
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = &object;
                return true;
            } else {
                T* component = object.GetComponent<T>();
                *slot = component;
                return component != nullptr;
            }
        });
    }
};

/// `{"asset": "id"}` or null: an entry of AssetLibrary.
template <typename T>
struct FieldCodec<std::shared_ptr<T>> {
    static void Decode(const nlohmann::json& value, std::shared_ptr<T>& out, FieldContext& context) {
        out = nullptr;
        std::string id;
        if (!ReadAssetId(value, id, context))
            return;
        out = AssetLibrary::Get<T>(id);
        if (!out)
            context.Fail("unknown " + GameObject::CleanTypeName(typeid(T).name()) + " asset '" + id + "'");
    }
};

/// Decodes a JSON array into `out`, element by element, in place: references bind to their
/// slots later, so the vector is sized once and not touched again.
template <typename X>
void DecodeArray(const nlohmann::json& value, std::vector<X>& out, FieldContext& context) {
    out.clear();
    const size_t size = JsonArraySize(value);
    out.resize(size);
    for (size_t i = 0; i < size; ++i) {
        auto scope = context.At(i);
        if constexpr (std::is_same_v<X, bool>) {
            bool element = false;
            FieldCodec<bool>::Decode(JsonArrayElement(value, i), element, context);
            out[i] = element;
        } else {
            FieldCodec<X>::Decode(JsonArrayElement(value, i), out[i], context);
        }
    }
}

/// An array of values.
template <typename X>
struct FieldCodec<std::vector<X>> {
    static void Decode(const nlohmann::json& value, std::vector<X>& out, FieldContext& context) {
        RequireJsonArray(value, context);
        DecodeArray(value, out, context);
    }
};

/// A list of references: an array of `{"ref": path}`, or `{"inChildren": path}` for every
/// component T on that object and below it, in hierarchy order.
template <typename T>
struct FieldCodec<std::vector<Ref<T>>> {
    static void Decode(const nlohmann::json& value, std::vector<Ref<T>>& out, FieldContext& context) {
        std::string path;
        if (!ReadInChildrenPath(value, path, context)) {
            DecodeArray(value, out, context);
            return;
        }
        out.clear();
        std::vector<Ref<T>>* list = &out;
        auto scope = context.At("inChildren");
        context.ReferenceSubtree(path, [list](GameObject& root) {
            list->clear();
            if constexpr (std::is_same_v<T, GameObject>) {
                for (Transform* t : root.GetComponentsInChildren<Transform>(true))
                    list->push_back(&t->gameObject());
            } else {
                for (T* component : root.GetComponentsInChildren<T>(true))
                    list->push_back(component);
            }
        });
    }
};

} // namespace bf
