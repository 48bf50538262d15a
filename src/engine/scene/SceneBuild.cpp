#include "engine/scene/SceneBuild.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace bf {
namespace {

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

} // namespace

ObjectHeader ObjectHeader::OverriddenBy(const ObjectHeader& over) const {
    ObjectHeader merged = *this;
    if (over.name)
        merged.name = over.name;
    if (over.tag)
        merged.tag = over.tag;
    if (over.layer)
        merged.layer = over.layer;
    if (over.active)
        merged.active = over.active;
    if (over.position)
        merged.position = over.position;
    if (over.rotation)
        merged.rotation = over.rotation;
    if (over.scale)
        merged.scale = over.scale;
    return merged;
}

std::vector<GameObject*> SceneBuild::AddFile(const SceneFile& file, Scene* scene) {
    std::vector<GameObject*> roots;
    for (const auto& description : file.mObjects) {
        Node* node = MakeNode(*description, file, nullptr, nullptr, nullptr, Place{scene, nullptr}, false);
        if (node->object != nullptr)
            roots.push_back(node->object);
    }
    return roots;
}

GameObject* SceneBuild::AddTemplate(const Template& source, Scene* scene, Transform* parent) {
    mExpanding.push_back(&source);
    Node* node = MakeNode(source.root(), source.file(), nullptr, nullptr, nullptr, Place{scene, parent}, true);
    mExpanding.pop_back();
    return node->object;
}

SceneBuild::Node* SceneBuild::MakeNode(const ObjectDescription& description, const SceneFile& file, Node* parent,
                                       Node* scope, const ObjectHeader* over, Place place, bool templateRoot) {
    ObjectHeader header = over != nullptr ? description.header.OverriddenBy(*over) : description.header;
    if (!description.prefabId.empty()) {
        const Template* source = description.prefab;
        if (source == nullptr)
            throw SceneError(file.displayName(), description.pointer + "/prefab", "unknown template '" + description.prefabId + "'");
        if (std::find(mExpanding.begin(), mExpanding.end(), source) != mExpanding.end())
            throw SceneError(file.displayName(), description.pointer + "/prefab",
                             "template '" + source->id() + "' contains itself");
        mExpanding.push_back(source);
        Node* node = MakeNode(source->root(), source->file(), parent, nullptr, &header, place, true);
        mExpanding.pop_back();
        return node;
    }

    Node& node = mNodes.emplace_back();
    node.name = header.name.value_or("GameObject");
    node.parent = parent;
    Node* innerScope = templateRoot ? &node : scope;
    (parent != nullptr ? parent->children : mTopNodes).push_back(&node);

    GameObject* object = nullptr;
    if (!mDryRun) {
        Scene* scene = parent != nullptr ? parent->object->scene() : place.scene;
        Transform* parentTransform = parent != nullptr ? &parent->object->transform() : place.parent;
        if (parentTransform != nullptr && scene == nullptr)
            scene = parentTransform->gameObject().scene();
        object = GameObject::Create(node.name, scene);
        node.object = object;
        if (parent == nullptr)
            mMadeRoots.push_back(object);
        if (parentTransform != nullptr)
            object->transform().SetParent(parentTransform, false);
        object->tag = header.tag.value_or("Untagged");
        object->layer = header.layer.value_or(0);
        Transform& transform = object->transform();
        transform.SetLocalPosition(header.position.value_or(glm::vec3(0.0f)));
        transform.SetLocalRotation(EulerToQuat(header.rotation.value_or(glm::vec3(0.0f))));
        transform.SetLocalScale(header.scale.value_or(glm::vec3(1.0f)));
        if (!header.active.value_or(true))
            mInactive.push_back(object);
    }

    for (const ComponentDescription& entry : description.components) {
        node.types.push_back(entry.type);
        Component* component = nullptr;
        if (!mDryRun) {
            auto made = entry.type->Create();
            if (!made)
                throw SceneError(file.displayName(), entry.pointer + "/type", "type '" + entry.type->name() + "' cannot be created");
            component = object->AddComponent(std::move(made), entry.type->name());
            if (entry.enabled.has_value() && !*entry.enabled)
                mDisabled.push_back(component);
        }
        mScope = innerScope;
        for (const FieldValue& field : entry.fields) {
            const TypeInfo::Apply* apply = entry.type->FindField(field.name);
            if (apply == nullptr)
                throw SceneError(file.displayName(), field.pointer, "unknown field '" + field.name + "' of " + entry.type->name());
            FieldContext context(*this, file, field.pointer);
            (*apply)(component, *field.value, context);
        }
    }
    for (const ObjectDescription& child : description.children)
        MakeNode(child, file, &node, innerScope, nullptr, place, false);
    return &node;
}

void SceneBuild::AddReference(const SceneFile& file, const std::string& pointer, const std::string& path,
                              ReferenceTarget target, std::function<bool(GameObject&)> bind,
                              std::function<void(GameObject&)> subtreeBind) {
    bool subtree = static_cast<bool>(subtreeBind);
    if (mDryRun) {
        bind = nullptr;
        subtreeBind = nullptr;
    }
    mReferences.push_back({&file, pointer, path, mScope, std::move(target), std::move(bind), std::move(subtreeBind), subtree});
}

void SceneBuild::AddAfterReferences(std::function<void()> action) {
    if (!mDryRun)
        mAfterReferences.push_back(std::move(action));
}

SceneBuild::Node* SceneBuild::Resolve(const PendingReference& reference) const {
    auto fail = [&](const std::string& message) -> Node* {
        throw SceneError(reference.file->displayName(), reference.pointer, message);
    };
    std::string path = reference.path;
    if (reference.scope != nullptr) {
        while (path.rfind("./", 0) == 0)
            path.erase(0, 2);
        if (path.empty() || path == ".")
            return reference.scope;
    } else if (path.empty() || path == ".") {
        fail("empty path: a reference names an object \"Root/Child\" from a root of the file");
    }
    std::vector<std::string> parts = SplitPath(path);
    if (std::any_of(parts.begin(), parts.end(), [](const std::string& p) { return p.empty() || p == "." || p == ".."; }))
        fail("malformed path '" + reference.path + "'");

    // The first match along the whole path wins, as Transform::Find does.
    std::function<Node*(Node*, size_t)> descend = [&](Node* node, size_t index) -> Node* {
        if (index == parts.size())
            return node;
        for (Node* child : node->children)
            if (child->name == parts[index])
                if (Node* found = descend(child, index + 1))
                    return found;
        return nullptr;
    };
    if (reference.scope != nullptr) {
        if (Node* found = descend(reference.scope, 0))
            return found;
    } else {
        for (Node* root : mTopNodes)
            if (root->name == parts[0])
                if (Node* found = descend(root, 1))
                    return found;
    }
    return fail("no object at path '" + reference.path + "'" +
                (reference.scope != nullptr ? " (inside template '" + reference.scope->name + "')" : std::string()));
}

void SceneBuild::Finish() {
    for (const PendingReference& reference : mReferences) {
        Node* node = Resolve(reference);
        if (mDryRun) {
            if (reference.subtree || reference.target.accepts == nullptr)
                continue;
            bool found = std::any_of(node->types.begin(), node->types.end(),
                                     [&](const TypeInfo* type) { return reference.target.accepts(*type); });
            if (!found)
                throw SceneError(reference.file->displayName(), reference.pointer,
                                 "object '" + reference.path + "' has no " + reference.target.typeName);
            continue;
        }
        if (reference.subtree) {
            reference.subtreeBind(*node->object);
        } else if (!reference.bind(*node->object)) {
            throw SceneError(reference.file->displayName(), reference.pointer,
                             "object '" + reference.path + "' has no " + reference.target.typeName);
        }
    }
    mReferences.clear();
    if (mDryRun)
        return;
    std::vector<std::function<void()>> actions;
    actions.swap(mAfterReferences);
    for (auto& action : actions)
        action();
    for (Component* component : mDisabled)
        component->SetEnabled(false);
    for (GameObject* object : mInactive)
        object->SetActive(false);
}

void SceneBuild::Abort() {
    if (mDryRun || !Engine::Exists())
        return;
    Engine& engine = Engine::Current();
    for (GameObject* root : mMadeRoots)
        if (!root->IsDestroyed())
            engine.DestroyNow(*root);
    mMadeRoots.clear();
    mReferences.clear();
    mAfterReferences.clear();
}

} // namespace bf
