#include "engine/scene/FieldCodec.h"

#include "engine/core/Transform.h"
#include "engine/scene/Template.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace bf {
namespace {

template <int N>
void DecodeNumbers(const nlohmann::json& value, float* out, FieldContext& context, const char* what) {
    if (!value.is_array() || value.size() != N)
        context.Fail(std::string("expected ") + what + ", got " + DescribeJson(value));
    for (int i = 0; i < N; ++i) {
        if (!IsFloatNumber(value[i])) {
            auto scope = context.At(static_cast<size_t>(i));
            context.Fail(value[i].is_number() ? "number " + value[i].dump() + " is out of range"
                                              : "expected a number, got " + DescribeJson(value[i]));
        }
        out[i] = value[i].get<float>();
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

template <typename Pointer>
void DecodeTemplate(const nlohmann::json& value, Pointer& out, FieldContext& context) {
    out = nullptr;
    if (value.is_null())
        return;
    if (!value.is_object() || value.size() != 1 || !value.contains("template") || !value["template"].is_string())
        context.Fail("expected {\"template\": id} or null, got " + DescribeJson(value));
    const std::string& id = value["template"].get_ref<const std::string&>();
    out = context.FindTemplate(id);
    if (!out)
        context.Fail("unknown template '" + id + "'");
}

} // namespace

bool ParseHexColor(const std::string& text, glm::vec4& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

void FieldCodec<bool>::Decode(const nlohmann::json& value, bool& out, FieldContext& context) {
    if (!value.is_boolean())
        context.Fail("expected true or false, got " + DescribeJson(value));
    out = value.get<bool>();
}

void FieldCodec<std::string>::Decode(const nlohmann::json& value, std::string& out, FieldContext& context) {
    if (!value.is_string())
        context.Fail("expected a string, got " + DescribeJson(value));
    out = value.get<std::string>();
}

void FieldCodec<glm::vec2>::Decode(const nlohmann::json& value, glm::vec2& out, FieldContext& context) {
    float v[2];
    DecodeNumbers<2>(value, v, context, "[x, y]");
    out = glm::vec2(v[0], v[1]);
}

void FieldCodec<glm::vec3>::Decode(const nlohmann::json& value, glm::vec3& out, FieldContext& context) {
    float v[3];
    DecodeNumbers<3>(value, v, context, "[x, y, z]");
    out = glm::vec3(v[0], v[1], v[2]);
}

void FieldCodec<glm::vec4>::Decode(const nlohmann::json& value, glm::vec4& out, FieldContext& context) {
    if (value.is_string()) {
        if (!ParseHexColor(value.get<std::string>(), out))
            context.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got '" + value.get<std::string>() + "'");
        return;
    }
    float v[4];
    DecodeNumbers<4>(value, v, context, "[x, y, z, w] or \"#rrggbb[aa]\"");
    out = glm::vec4(v[0], v[1], v[2], v[3]);
}

void FieldCodec<glm::quat>::Decode(const nlohmann::json& value, glm::quat& out, FieldContext& context) {
    float v[3];
    DecodeNumbers<3>(value, v, context, "Euler angles [x, y, z] in degrees");
    out = EulerToQuat(glm::vec3(v[0], v[1], v[2]));
}

void FieldCodec<std::shared_ptr<Template>>::Decode(const nlohmann::json& value, std::shared_ptr<Template>& out,
                                                   FieldContext& context) {
    DecodeTemplate(value, out, context);
}

void FieldCodec<std::shared_ptr<const Template>>::Decode(const nlohmann::json& value, std::shared_ptr<const Template>& out,
                                                         FieldContext& context) {
    DecodeTemplate(value, out, context);
}

namespace {

// The text of `{key: "text"}`; false for null. Fails on anything else, showing `form`.
bool ReadKeyedString(const nlohmann::json& value, const char* key, const char* form, std::string& out, FieldContext& context) {
    if (value.is_null())
        return false;
    if (!value.is_object() || value.size() != 1 || !value.contains(key) || !value[key].is_string())
        context.Fail(std::string("expected ") + form + " or null, got " + DescribeJson(value));
    out = value[key].get<std::string>();
    return true;
}

} // namespace

bool ReadReferencePath(const nlohmann::json& value, std::string& path, FieldContext& context) {
    return ReadKeyedString(value, "ref", "{\"ref\": path}", path, context);
}

uint64_t DecodeIntegerBits(const nlohmann::json& value, int64_t min, uint64_t max, FieldContext& context) {
    if (value.is_number_unsigned()) {
        auto v = value.get<uint64_t>();
        if (v > max)
            context.Fail("integer " + value.dump() + " is out of range");
        return v;
    }
    if (!value.is_number_integer())
        context.Fail("expected an integer, got " + DescribeJson(value));
    auto v = value.get<int64_t>();
    if (min == 0) {
        if (v < 0)
            context.Fail("integer " + value.dump() + " is out of range");
    } else if (v < min || v > static_cast<int64_t>(max)) {
        context.Fail("integer " + value.dump() + " is out of range");
    }
    return static_cast<uint64_t>(v);
}

namespace {

template <typename T>
void DecodeAnyNumber(const nlohmann::json& value, T& out, FieldContext& context) {
    if (!value.is_number())
        context.Fail("expected a number, got " + DescribeJson(value));
    if (!IsFloatNumber(value))
        context.Fail("number " + value.dump() + " is out of range");
    out = value.get<T>();
}

} // namespace

void DecodeNumber(const nlohmann::json& value, float& out, FieldContext& context) { DecodeAnyNumber(value, out, context); }
void DecodeNumber(const nlohmann::json& value, double& out, FieldContext& context) { DecodeAnyNumber(value, out, context); }
void DecodeNumber(const nlohmann::json& value, long double& out, FieldContext& context) { DecodeAnyNumber(value, out, context); }

const std::string* JsonStringOrNull(const nlohmann::json& value) {
    return value.is_string() ? &value.get_ref<const std::string&>() : nullptr;
}

bool JsonIsInteger(const nlohmann::json& value) { return value.is_number_integer(); }

bool ReadAssetId(const nlohmann::json& value, std::string& id, FieldContext& context) {
    return ReadKeyedString(value, "asset", "{\"asset\": id}", id, context);
}

void RequireJsonArray(const nlohmann::json& value, FieldContext& context) {
    if (!value.is_array())
        context.Fail("expected an array, got " + DescribeJson(value));
}

size_t JsonArraySize(const nlohmann::json& value) { return value.size(); }

const nlohmann::json& JsonArrayElement(const nlohmann::json& value, size_t index) { return value[index]; }

bool ReadInChildrenPath(const nlohmann::json& value, std::string& path, FieldContext& context) {
    if (value.is_array())
        return false;
    if (!value.is_object() || value.size() != 1 || !value.contains("inChildren") || !value["inChildren"].is_string())
        context.Fail("expected an array or {\"inChildren\": path}, got " + DescribeJson(value));
    path = value["inChildren"].get<std::string>();
    return true;
}

} // namespace bf
