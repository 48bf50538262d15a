#include "engine/core/Scene.h"

namespace bf {

Scene::~Scene() = default;

const std::vector<std::shared_ptr<GameObject>>& Scene::objects() const {
    CloseHoles();
    return mObjects;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects())
        if (object->transform().parent() == nullptr)
            roots.push_back(object.get());
    return roots;
}

void Scene::Adopt(std::shared_ptr<GameObject> object) {
    object->mScene = this;
    object->mSceneSlot = mObjects.size();
    mObjects.push_back(std::move(object));
}

std::shared_ptr<GameObject> Scene::Release(GameObject* object) {
    const size_t slot = object->mSceneSlot;
    if (object->mScene != this || slot >= mObjects.size() || mObjects[slot].get() != object)
        return nullptr;
    std::shared_ptr<GameObject> owned = std::move(mObjects[slot]);
    ++mHoles;
    return owned;
}

void Scene::CloseHoles() const {
    if (mHoles == 0)
        return;
    size_t kept = 0;
    for (auto& object : mObjects)
        if (object) {
            object->mSceneSlot = kept;
            mObjects[kept++] = std::move(object);
        }
    mObjects.resize(kept);
    mHoles = 0;
}

} // namespace bf
