#include "engine/scene/FieldContext.h"

#include "engine/scene/SceneBuild.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace bf {

FieldContext::FieldContext(SceneBuild& build, const SceneFile& file, std::string pointer)
    : mBuild(build), mFile(file), mPointer(std::move(pointer)) {}

void FieldContext::Fail(const std::string& message) const { throw SceneError(mFile.displayName(), mPointer, message); }

bool FieldContext::dryRun() const { return mBuild.dryRun(); }

FieldContext::Scope::Scope(FieldContext& context, const std::string& token) : mContext(context), mLength(context.mPointer.size()) {
    context.mPointer += '/';
    context.mPointer += EscapePointerToken(token);
}

FieldContext::Scope::~Scope() { mContext.mPointer.resize(mLength); }

std::shared_ptr<Template> FieldContext::FindTemplate(const std::string& id) const { return mFile.GetTemplate(id); }

void FieldContext::Reference(const std::string& path, ReferenceTarget target, std::function<bool(GameObject&)> bind) {
    mBuild.AddReference(mFile, mPointer, path, std::move(target), std::move(bind), nullptr);
}

void FieldContext::ReferenceSubtree(const std::string& path, std::function<void(GameObject&)> bind) {
    if (!bind)
        bind = [](GameObject&) {};
    mBuild.AddReference(mFile, mPointer, path, ReferenceTarget{}, nullptr, std::move(bind));
}

void FieldContext::AfterReferences(std::function<void()> action) { mBuild.AddAfterReferences(std::move(action)); }

std::string EscapePointerToken(const std::string& token) {
    std::string escaped;
    for (char c : token) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return escaped;
}

bool IsFloatNumber(const nlohmann::json& value) {
    if (!value.is_number())
        return false;
    double number = value.get<double>();
    return std::isfinite(number) && std::abs(number) <= static_cast<double>(std::numeric_limits<float>::max());
}

std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    case nlohmann::json::value_t::number_float:
        return "a number";
    case nlohmann::json::value_t::array:
        return "an array of " + std::to_string(value.size());
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

} // namespace bf
