/*
 * Builds live object trees from templates and works out a template's own pose. The public
 * Instantiate overloads end in the local Build, which runs one SceneBuild between the engine's
 * BeginBuild and EndBuild. The shared pointer forms pass through Checked first, so an empty
 * reference throws before a build is opened.
 */
#include "engine/scene/Template.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ObjectDescription.h"
#include "engine/scene/SceneBuild.h"
#include "engine/scene/SceneFile.h"

namespace bf {
namespace {

// A template whose root is itself a prefab entry takes that template's pose unless it overrides it.
ObjectHeader EffectiveHeader(const ObjectDescription& description) {
    if (description.prefab == nullptr)
        return description.header;
    // Recursion reaches the innermost prefab first, then each outer header is laid over the
    // result, so the outermost entry wins.
    return EffectiveHeader(description.prefab->root()).OverriddenBy(description.header);
}

GameObject* Build(const Template& source, Transform* parent, const glm::vec3* position, const glm::quat* rotation) {
    Engine& engine = Engine::Current();
    // With no parent the scene stays null, which stands for the active scene.
    Scene* scene = parent != nullptr ? parent->gameObject().scene() : nullptr;
    engine.BeginBuild();
    SceneBuild build(false);
    GameObject* root = nullptr;
    try {
        root = build.AddTemplate(source, scene, parent);
        // Both pointers are given or neither is, so one test covers both. The pose goes in before
        // the build finishes, so Awake already sees it.
        if (position != nullptr)
            root->transform().SetPositionAndRotation(*position, *rotation);
        build.Finish();
    } catch (...) {
        // Every BeginBuild needs its EndBuild on this path too. Abort comes first, while the build
        // is still open.
        build.Abort();
        engine.EndBuild();
        throw;
    }
    engine.EndBuild();
    return root;
}

const Template& Checked(const std::shared_ptr<const Template>& source) {
    if (!source)
        throw NullReferenceError("Instantiate of an empty template reference");
    return *source;
}

} // namespace

// Only the file's address is kept, so the file must outlive the template.
Template::Template(std::string id, const SceneFile& file, std::shared_ptr<const ObjectDescription> root)
    : mId(std::move(id)), mFile(&file), mRoot(std::move(root)) {}

// Falls back to the origin when no level of the prefab chain sets a position.
glm::vec3 Template::position() const { return EffectiveHeader(*mRoot).position.value_or(glm::vec3(0.0f)); }

glm::quat Template::rotation() const { return EulerToQuat(EffectiveHeader(*mRoot).rotation.value_or(glm::vec3(0.0f))); }

GameObject* Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    return Build(source, parent, &position, &rotation);
}

GameObject* Instantiate(const Template& source, Transform* parent) { return Build(source, parent, nullptr, nullptr); }

GameObject* Instantiate(const std::shared_ptr<const Template>& source, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return Instantiate(Checked(source), position, rotation, parent);
}

GameObject* Instantiate(const std::shared_ptr<const Template>& source, Transform* parent) {
    return Instantiate(Checked(source), parent);
}

} // namespace bf
