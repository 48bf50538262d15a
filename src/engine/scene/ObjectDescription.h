#pragma once

#include <nlohmann/json_fwd.hpp>

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace bf {

class Template;
class TypeInfo;

/// The parts of an object entry that a prefab entry may override.
struct ObjectHeader {
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<glm::vec3> rotation; ///< Euler degrees
    std::optional<glm::vec3> scale;

    /// This header with every value that `over` sets replaced.
    ObjectHeader OverriddenBy(const ObjectHeader& over) const;
};

/// One field value of a component entry, as written.
struct FieldValue {
    std::string name;
    const nlohmann::json* value = nullptr; ///< inside the owning file's document
    std::string pointer;
};

/// A component entry: its type and field values.
struct ComponentDescription {
    const TypeInfo* type = nullptr;
    std::string pointer;
    std::optional<bool> enabled;
    std::vector<FieldValue> fields;
};

/// A checked object entry of a scene file or template; JSON values stay in the file's document.
struct ObjectDescription {
    std::string pointer;
    ObjectHeader header;
    std::string prefabId;             ///< non-empty for a prefab entry
    const Template* prefab = nullptr; ///< set once the file's templates are known
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
};

} // namespace bf
