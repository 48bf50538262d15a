#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <cxxabi.h>

#include <cstdlib>

namespace bf {

GameObject::GameObject(std::string name) { mName = std::move(name); }

GameObject::~GameObject() = default;

std::string GameObject::CleanTypeName(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

GameObject* GameObject::Create(const std::string& name, Scene* scene) {
    Engine& engine = Engine::Current();
    if (scene == nullptr)
        scene = engine.activeScene();
    if (scene == nullptr)
        scene = &engine.CreateScene("Untitled");
    auto object = std::shared_ptr<GameObject>(new GameObject(name));
    GameObject* raw = object.get();
    scene->Adopt(std::move(object));
    raw->mScene = scene;
    auto transform = std::make_shared<Transform>();
    raw->mTransform = transform.get();
    raw->Attach(std::move(transform), "Transform");
    return raw;
}

void GameObject::Attach(std::shared_ptr<Component> component, std::string typeName) {
    component->mGameObject = this;
    component->mTypeName = std::move(typeName);
    Component& ref = *component;
    mComponents.push_back(std::move(component));
    Engine::Current().OnComponentAdded(ref);
}

Component* GameObject::AddComponent(std::shared_ptr<Component> component, const std::string& typeName) {
    Component* raw = component.get();
    Attach(std::move(component), typeName);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (mActiveSelf == active)
        return;
    mActiveSelf = active;
    Transform* parent = mTransform->parent();
    UpdateActiveInHierarchy(parent == nullptr || parent->gameObject().activeInHierarchy());
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && mActiveSelf && !IsDestroyed();
    if (now == mActiveInHierarchy)
        return;
    mActiveInHierarchy = now;
    Engine::Current().OnActivationChanged(*this);
    for (Transform* child : mTransform->children())
        child->gameObject().UpdateActiveInHierarchy(now);
}

namespace {

GameObject* FindByPath(const std::string& path) {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (const auto& scene : Engine::Current().scenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name() != head || root->IsDestroyPending())
                continue;
            if (slash == std::string::npos)
                return root->activeInHierarchy() ? root : nullptr;
            Transform* t = root->transform().Find(path.substr(slash + 1));
            if (t != nullptr && t->gameObject().activeInHierarchy())
                return &t->gameObject();
        }
    }
    return nullptr;
}

} // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
    if (nameOrPath.find('/') != std::string::npos)
        return FindByPath(nameOrPath);
    for (const auto& scene : Engine::Current().scenes())
        for (const auto& object : scene->objects())
            if (object->name() == nameOrPath && object->activeInHierarchy() && !object->IsDestroyPending())
                return object.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> found;
    for (const auto& scene : Engine::Current().scenes())
        for (const auto& object : scene->objects())
            if (object->tag == tag && object->activeInHierarchy() && !object->IsDestroyPending())
                found.push_back(object.get());
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

} // namespace bf
