#pragma once

#include "engine/scene/FieldContext.h"
#include "engine/scene/ObjectDescription.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace bf {

class Component;
class GameObject;
class Scene;
class SceneFile;
class Template;
class Transform;

/// One build of scene objects: a file's roots or a template copy. Objects are made first,
/// then references are bound, then setters run, then inactive and disabled flags are applied.
/// A dry run walks the same descriptions without objects, to check a file completely.
class SceneBuild {
public:
    explicit SceneBuild(bool dryRun) : mDryRun(dryRun) {}
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    bool dryRun() const { return mDryRun; }
    /// Makes the root objects of a file in `scene` (null in a dry run).
    std::vector<GameObject*> AddFile(const SceneFile& file, Scene* scene);
    /// Makes a copy of a template under `parent` (or at the root of `scene`); null in a dry run.
    GameObject* AddTemplate(const Template& source, Scene* scene, Transform* parent);
    /// Binds references, runs setters and applies the active and enabled flags.
    void Finish();
    /// Destroys every object made so far (after a failure).
    void Abort();

    /// Services of FieldContext.
    void AddReference(const SceneFile& file, const std::string& pointer, const std::string& path, ReferenceTarget target,
                      std::function<bool(GameObject&)> bind, std::function<void(GameObject&)> subtreeBind);
    void AddAfterReferences(std::function<void()> action);

private:
    struct Node {
        std::string name;
        Node* parent = nullptr;
        std::vector<Node*> children;
        std::vector<const TypeInfo*> types;
        GameObject* object = nullptr;
    };
    struct Place {
        Scene* scene = nullptr;
        Transform* parent = nullptr;
    };
    struct PendingReference {
        const SceneFile* file;
        std::string pointer;
        std::string path;
        Node* scope; // template copy root; null: the file's roots
        ReferenceTarget target;
        std::function<bool(GameObject&)> bind;
        std::function<void(GameObject&)> subtreeBind;
        bool subtree;
    };

    Node* MakeNode(const ObjectDescription& description, const SceneFile& file, Node* parent, Node* scope,
                   const ObjectHeader* over, Place place, bool templateRoot);
    Node* Resolve(const PendingReference& reference) const;

    bool mDryRun;
    std::deque<Node> mNodes;
    std::vector<Node*> mTopNodes;
    std::vector<GameObject*> mMadeRoots;
    std::vector<GameObject*> mInactive;
    std::vector<Component*> mDisabled;
    std::vector<PendingReference> mReferences;
    std::vector<std::function<void()>> mAfterReferences;
    std::vector<const Template*> mExpanding; // templates being expanded, to catch one inside itself
    Node* mScope = nullptr;                  // scope of the component whose fields are being read
};

} // namespace bf
