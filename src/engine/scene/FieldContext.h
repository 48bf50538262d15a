#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace bf {

class GameObject;
class SceneBuild;
class SceneFile;
class Template;
class TypeInfo;

/// What a reference field needs from the object its path names.
struct ReferenceTarget {
    /// Shown in messages ("TouchManager"); empty when any object will do.
    std::string typeName;
    /// For checks without objects: would a component of this registered type do? Null: any object.
    bool (*accepts)(const TypeInfo& type) = nullptr;
};

/// Handed to every field decoder: where the value sits (for errors), and the services that
/// need the whole file: templates by id and references bound once every object is built.
class FieldContext {
public:
    /// Reading the value at `pointer` of `file`, within `build`.
    FieldContext(SceneBuild& build, const SceneFile& file, std::string pointer);
    FieldContext(const FieldContext&) = delete;
    FieldContext& operator=(const FieldContext&) = delete;

    /// Throws a SceneError naming the file and the JSON path of the value being read.
    [[noreturn]] void Fail(const std::string& message) const;
    /// JSON pointer of the value being read.
    const std::string& pointer() const { return mPointer; }
    /// True while a file is only checked: no objects exist, references are checked, not bound.
    bool dryRun() const;

    /// Descends into a member or an element while it lives, so errors point inside the value.
    class Scope {
    public:
        /// Appends `token` to the context's pointer until destroyed.
        Scope(FieldContext& context, const std::string& token);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FieldContext& mContext;
        size_t mLength;
    };
    /// Errors raised while the scope lives point at `key` (or `index`) inside the current value.
    Scope At(const std::string& key) { return Scope(*this, key); }
    Scope At(size_t index) { return Scope(*this, std::to_string(index)); }

    /// A template by id, visible from the file being read (its own or included); null when none.
    std::shared_ptr<Template> FindTemplate(const std::string& id) const;

    /// Binds a reference by path once every object of the file or template exists. `bind` gets
    /// the object and returns false when it lacks the component wanted. Not called in dry runs.
    void Reference(const std::string& path, ReferenceTarget target, std::function<bool(GameObject&)> bind);
    /// Same, for the object at `path` as the root of a subtree (lists of components below it).
    void ReferenceSubtree(const std::string& path, std::function<void(GameObject&)> bind);
    /// Runs `action` after every reference is bound (setters that take reference values).
    void AfterReferences(std::function<void()> action);

private:
    SceneBuild& mBuild;
    const SceneFile& mFile;
    std::string mPointer;
};

/// JSON pointer token escaping ('~' as "~0", '/' as "~1").
std::string EscapePointerToken(const std::string& token);
/// True for a JSON number that a float holds (finite, within its range; 1e300 is not).
bool IsFloatNumber(const nlohmann::json& value);
/// "a string", "an integer", "an array"... for messages.
std::string DescribeJson(const nlohmann::json& value);

} // namespace bf
