#include "structure/FortCode.h"

#include "engine/core/Base64Url.h"
#include "engine/core/Crc32.h"
#include "engine/scene/SceneFile.h"
#include "structure/StructureLayout.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace bf {
namespace {

using nlohmann::json;

// The description's keys, each written as one letter: a code is read only by the version of
// the game that wrote it, so the table may change with cVersion.
constexpr std::array<std::pair<std::string_view, std::string_view>, 21> cKeys{{
    {"title", "a"}, {"setting", "b"}, {"par", "c"}, {"block", "d"}, {"material", "e"}, {"mass", "f"},
    {"palette", "g"}, {"group", "h"}, {"collapse", "i"}, {"parts", "j"}, {"platforms", "k"}, {"order", "l"},
    {"name", "m"}, {"shape", "n"}, {"at", "o"}, {"size", "p"}, {"count", "q"}, {"gap", "r"},
    {"step", "s"}, {"opening", "t"}, {"rise", "u"},
}};
// A description is an object of arrays of objects of arrays: nothing nests deeper.
constexpr int cMaxDepth = 6;

// Renames every object key through the table, one way or the other; a key the table lacks is
// refused when reading a code (a code of this version never holds one).
json RenameKeys(const json& value, bool shorten) {
    if (value.is_array()) {
        json out = json::array();
        for (const json& item : value)
            out.push_back(RenameKeys(item, shorten));
        return out;
    }
    if (!value.is_object())
        return value;
    json out = json::object();
    for (const auto& item : value.items()) {
        const std::string& key = item.key();
        const auto* found = std::find_if(cKeys.begin(), cKeys.end(), [&](const auto& entry) { return (shorten ? entry.first : entry.second) == key; });
        if (found == cKeys.end()) {
            if (shorten)
                throw FortCodeError(fmt::format("the description has a key '{}' a fort code cannot hold", key));
            throw FortCodeError("the fort code is damaged (a key it cannot hold)");
        }
        out[std::string(shorten ? found->second : found->first)] = RenameKeys(item.value(), shorten);
    }
    return out;
}

// Strict: only the alphabet, no padding, and no length that no byte count gives.
std::vector<uint8_t> FromBase64Url(const std::string& text) {
    if (text.size() % 4 == 1)
        throw FortCodeError("the fort code is cut short or damaged (its length is wrong)");
    std::optional<std::vector<uint8_t>> bytes = Base64Url::Decode(text);
    if (!bytes)
        throw FortCodeError("the fort code is damaged (it holds a character no code has)");
    return std::move(*bytes);
}

// Builds the value as nlohmann's own reader does, but stops at a depth no description has,
// before the reader's recursion goes any deeper.
class BoundedReader {
public:
    explicit BoundedReader(json& out) : mBuilder(out, false) {}
    bool null() { return mBuilder.null(); }
    bool boolean(bool value) { return mBuilder.boolean(value); }
    bool number_integer(json::number_integer_t value) { return mBuilder.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return mBuilder.number_unsigned(value); }
    bool number_float(json::number_float_t value, const std::string& text) { return mBuilder.number_float(value, text); }
    bool string(std::string& value) { return mBuilder.string(value); }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t size) { return ++mDepth <= cMaxDepth && mBuilder.start_object(size); }
    bool key(std::string& value) { return mBuilder.key(value); }
    bool end_object() { return --mDepth >= 0 && mBuilder.end_object(); }
    bool start_array(std::size_t size) { return ++mDepth <= cMaxDepth && mBuilder.start_array(size); }
    bool end_array() { return --mDepth >= 0 && mBuilder.end_array(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    nlohmann::detail::json_sax_dom_parser<json> mBuilder;
    int mDepth = 0;
};

// Laid out, a fort must stand and stay small enough for any phone.
LevelDescription Checked(const json& description) {
    LevelDescription level = LevelDescription::Parse(description);
    level.KeepLayout();
    size_t blocks = level.KeptLayout()->blocks.size();
    if (blocks > FortCode::cMaxBlocks)
        throw FortCodeError(fmt::format("the fort has {} blocks, more than the {} a fort code may hold", blocks, FortCode::cMaxBlocks));
    return level;
}

const json* FindLevel(const json& objects) {
    if (!objects.is_array())
        return nullptr;
    for (const json& object : objects) {
        if (!object.is_object())
            continue;
        if (object.contains("components") && object["components"].is_array())
            for (const json& component : object["components"])
                if (component.is_object() && component.value("type", "") == "StructureBuilder" && component.contains("level"))
                    return &component["level"];
        if (object.contains("children"))
            if (const json* found = FindLevel(object["children"]))
                return found;
    }
    return nullptr;
}

} // namespace

std::string FortCode::Wrap(uint8_t version, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes;
    bytes.reserve(1 + body.size() + 4);
    bytes.push_back(version);
    bytes.insert(bytes.end(), body.begin(), body.end());
    uint32_t crc = Crc32(bytes.data(), bytes.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(crc >> shift));
    return Base64Url::Encode(bytes);
}

std::vector<uint8_t> FortCode::Unwrap(const std::string& code) {
    if (code.empty())
        throw FortCodeError("the fort code is empty");
    if (code.size() > cMaxLength)
        throw FortCodeError(fmt::format("the fort code is {} characters long, more than the {} a code may be", code.size(), cMaxLength));
    std::vector<uint8_t> bytes = FromBase64Url(code);
    if (bytes.size() < 6)
        throw FortCodeError("the fort code is cut short");
    const size_t body = bytes.size() - 4;
    uint32_t stored = 0;
    for (size_t i = body; i < bytes.size(); ++i)
        stored = (stored << 8) | bytes[i];
    if (Crc32(bytes.data(), body) != stored) {
        // Another version may check its codes another way: say so rather than only "damaged".
        if (bytes[0] != cVersion)
            throw FortCodeError(fmt::format("the fort code is damaged, or from another version of the game (version {}; this game reads "
                                            "version {})", bytes[0], cVersion));
        throw FortCodeError("the fort code is damaged or cut short (its checksum does not match)");
    }
    if (bytes[0] != cVersion)
        throw FortCodeError(fmt::format("the fort code is from another version of the game (version {}; this game reads version {} only)",
                                        bytes[0], cVersion));
    return {bytes.begin() + 1, bytes.begin() + static_cast<std::ptrdiff_t>(body)};
}

std::string FortCode::Encode(const json& description) {
    Checked(description);
    std::string code = Wrap(cVersion, json::to_msgpack(RenameKeys(description, true)));
    if (code.size() > cMaxLength)
        throw FortCodeError(fmt::format("the fort's code would take {} characters, more than the {} a code may", code.size(), cMaxLength));
    return code;
}

json FortCode::DecodeJson(const std::string& code) {
    std::vector<uint8_t> body = Unwrap(code);
    json value;
    BoundedReader reader(value);
    if (!json::sax_parse(body.begin(), body.end(), &reader, nlohmann::detail::input_format_t::msgpack, true) || !value.is_object())
        throw FortCodeError("the fort code is damaged (it holds no fort)");
    return RenameKeys(value, false);
}

LevelDescription FortCode::Decode(const std::string& code) {
    json description = DecodeJson(code);
    try {
        return Checked(description);
    } catch (const DescriptionError& e) {
        throw FortCodeError(fmt::format("the fort code's fort is refused: {}: {}", e.pointer(), e.what()));
    }
}

bool FortCode::LooksLikeCode(const std::string& text) {
    return !text.empty() && text.size() <= cMaxLength && Base64Url::IsAlphabet(text);
}

json FortCode::DescriptionOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(fmt::format("cannot read '{}'", path));
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > SceneFile::cMaxFileSize)
            throw std::runtime_error(fmt::format("'{}' is larger than a level file may be", path));
    }
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded())
        throw std::runtime_error(fmt::format("'{}' is not JSON", path));
    if (document.is_object() && document.contains("parts"))
        return document;
    if (const json* level = document.is_object() && document.contains("objects") ? FindLevel(document["objects"]) : nullptr)
        return *level;
    throw std::runtime_error(fmt::format("'{}' holds no level description (a level scene's structure, or a description with \"parts\")", path));
}

} // namespace bf
