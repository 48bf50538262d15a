#pragma once

#include "engine/platform/ContentFolder.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bf {

/// A look file that cannot be used: the message names the file and the JSON path of the value.
class LookFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One value of a look file with where it sits, read strictly: a wrong type, a number out of
/// range, a missing or an unknown key throws a LookFileError that points at it.
class LookValue {
public:
    /// The value `json` found at `pointer` (a JSON pointer) of `file`.
    LookValue(const nlohmann::json& json, const std::filesystem::path& file, std::string pointer);

    /// The member `key`; fails when it is missing.
    LookValue operator[](const std::string& key) const;
    /// Whether the object has the member `key`.
    bool Has(const std::string& key) const;
    /// Fails on a member whose name is not among `keys` (a misspelt key is not silently ignored).
    void Allow(std::initializer_list<const char*> keys) const;
    /// The elements of an array; fails on anything else or on fewer than `least` elements.
    std::vector<LookValue> Elements(size_t least = 0) const;

    /// A number from `min` to `max`.
    float Number(float min, float max) const;
    /// A whole number from `min` to `max`.
    int Whole(int min, int max) const;
    /// A non-empty text.
    std::string Text() const;
    /// A colour written "#rrggbb".
    glm::vec3 Colour() const;
    /// Three numbers [x, y, z] within ±`limit`.
    glm::vec3 Vec3(float limit) const;
    /// Two numbers [low, high] from `min` to `max`, low not above high.
    std::pair<float, float> Range(float min, float max) const;
    /// The value of a name in `names`; fails naming every name it knows.
    template <typename E>
    E Name(const std::vector<std::pair<std::string, E>>& names, const std::string& what) const {
        std::string text = Text();
        std::vector<std::string> known;
        for (const auto& [name, value] : names) {
            if (name == text)
                return value;
            known.push_back(name);
        }
        FailUnknown(what, text, known);
    }

    /// Throws a LookFileError naming the file and this value's path.
    [[noreturn]] void Fail(const std::string& message) const;

private:
    [[noreturn]] void FailUnknown(const std::string& what, const std::string& text, const std::vector<std::string>& known) const;

    const nlohmann::json& mJson;
    const std::filesystem::path& mFile;
    std::string mPointer;
};

/// The look files of `config/` (`scenery.json`, `blasts.json`): data a person reads and diffs.
class LookFile {
public:
    /// Reads `file` and hands its whole value to `read`; fails when the file is missing or is
    /// not JSON.
    static void Read(const std::filesystem::path& file, const std::function<void(const LookValue& root)>& read);

    /// What `parse` makes of `config/<name>`, read once and kept until the content folder
    /// changes. A bad file throws, keeps nothing and is read again on the next call.
    template <typename T>
    static const T& Cached(const std::string& name, T (*parse)(const LookValue& root)) {
        static std::filesystem::path from;
        static std::optional<T> kept;
        std::filesystem::path file = ContentFolder::Config() / name;
        if (!kept || from != file) {
            kept.reset();
            Read(file, [&](const LookValue& root) { kept = parse(root); });
            from = file;
        }
        return *kept;
    }
};

} // namespace bf
