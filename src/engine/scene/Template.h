#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>

namespace bf {

class GameObject;
class SceneFile;
class Transform;
struct ObjectDescription;

/// An object template (prefab): a parsed object description from a scene file, with its
/// children and components. `Instantiate` builds it anew each time; references inside it
/// resolve to the new copy.
class Template {
public:
    /// Made by SceneFile while it parses; `root` lives as long as the template.
    Template(std::string id, const SceneFile& file, std::shared_ptr<const ObjectDescription> root);

    const std::string& id() const { return mId; }
    /// The file that defines it (kept alive by every shared pointer to the template).
    const SceneFile& file() const { return *mFile; }
    /// The root's own local pose as written (Euler degrees turned into a rotation).
    glm::vec3 position() const;
    glm::quat rotation() const;
    const ObjectDescription& root() const { return *mRoot; }

private:
    std::string mId;
    const SceneFile* mFile;
    std::shared_ptr<const ObjectDescription> mRoot;
};

/// Builds a copy of the template at a world pose, under `parent` (null: at the root of the
/// parent's scene or of the active scene). Awake and OnEnable run once the copy is complete.
/// Throws SceneError when the copy cannot be built (nothing of it is left behind).
GameObject* Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
/// Builds a copy with the template's own local pose, under `parent`.
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
/// The same for a template field; throws NullReferenceError when the field is empty.
GameObject* Instantiate(const std::shared_ptr<const Template>& source, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<const Template>& source, Transform* parent = nullptr);

} // namespace bf
