#include "structure/LookFile.h"

#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldContext.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace bf {

LookValue::LookValue(const nlohmann::json& json, const std::filesystem::path& file, std::string pointer)
    : mJson(json), mFile(file), mPointer(std::move(pointer)) {}

void LookValue::Fail(const std::string& message) const {
    throw LookFileError(mFile.string() + ": " + (mPointer.empty() ? "/" : mPointer) + ": " + message);
}

void LookValue::FailUnknown(const std::string& what, const std::string& text, const std::vector<std::string>& known) const {
    std::string names;
    for (const std::string& name : known)
        names += (names.empty() ? "" : ", ") + name;
    Fail("unknown " + what + " '" + text + "' (one of " + names + ")");
}

LookValue LookValue::operator[](const std::string& key) const {
    if (!mJson.is_object())
        Fail("expected an object, got " + DescribeJson(mJson));
    auto it = mJson.find(key);
    if (it == mJson.end())
        Fail("missing \"" + key + "\"");
    return LookValue(*it, mFile, mPointer + "/" + EscapePointerToken(key));
}

bool LookValue::Has(const std::string& key) const { return mJson.is_object() && mJson.contains(key); }

void LookValue::Allow(std::initializer_list<const char*> keys) const {
    if (!mJson.is_object())
        Fail("expected an object, got " + DescribeJson(mJson));
    for (const auto& item : mJson.items())
        if (std::none_of(keys.begin(), keys.end(), [&item](const char* key) { return item.key() == key; })) {
            std::string names;
            for (const char* key : keys)
                names += (names.empty() ? "" : ", ") + std::string(key);
            LookValue(item.value(), mFile, mPointer + "/" + EscapePointerToken(item.key())).Fail("unknown key (expected " + names + ")");
        }
}

std::vector<LookValue> LookValue::Elements(size_t least) const {
    if (!mJson.is_array())
        Fail("expected an array, got " + DescribeJson(mJson));
    if (mJson.size() < least)
        Fail("expected at least " + std::to_string(least) + (least == 1 ? " element" : " elements") + ", got " + std::to_string(mJson.size()));
    std::vector<LookValue> elements;
    for (size_t i = 0; i < mJson.size(); ++i)
        elements.emplace_back(mJson[i], mFile, mPointer + "/" + std::to_string(i));
    return elements;
}

float LookValue::Number(float min, float max) const {
    if (!IsFloatNumber(mJson))
        Fail("expected a number, got " + DescribeJson(mJson));
    float value = mJson.get<float>();
    if (value < min || value > max)
        Fail(fmt::format("expected a number from {} to {}, got {}", min, max, mJson.dump()));
    return value;
}

int LookValue::Whole(int min, int max) const {
    if (!mJson.is_number_integer() || mJson.get<int64_t>() < min || mJson.get<int64_t>() > max)
        Fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got " + mJson.dump());
    return mJson.get<int>();
}

std::string LookValue::Text() const {
    if (!mJson.is_string() || mJson.get_ref<const std::string&>().empty())
        Fail("expected a non-empty text, got " + DescribeJson(mJson));
    return mJson.get<std::string>();
}

glm::vec3 LookValue::Colour() const {
    glm::vec4 colour;
    if (!mJson.is_string() || mJson.get_ref<const std::string&>().size() != 7 || !ParseHexColor(mJson.get<std::string>(), colour))
        Fail("expected a colour \"#rrggbb\", got " + mJson.dump());
    return glm::vec3(colour);
}

glm::vec3 LookValue::Vec3(float limit) const {
    std::vector<LookValue> v = Elements();
    if (v.size() != 3)
        Fail("expected [x, y, z], got " + mJson.dump());
    return glm::vec3(v[0].Number(-limit, limit), v[1].Number(-limit, limit), v[2].Number(-limit, limit));
}

std::pair<float, float> LookValue::Range(float min, float max) const {
    std::vector<LookValue> v = Elements();
    if (v.size() != 2)
        Fail("expected [low, high], got " + mJson.dump());
    std::pair<float, float> range(v[0].Number(min, max), v[1].Number(min, max));
    if (range.first > range.second)
        Fail("expected the low end first, got " + mJson.dump());
    return range;
}

void LookFile::Read(const std::filesystem::path& file, const std::function<void(const LookValue& root)>& read) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw LookFileError(file.string() + ": cannot be read");
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded())
        throw LookFileError(file.string() + ": not valid JSON");
    read(LookValue(json, file, ""));
}

} // namespace bf
