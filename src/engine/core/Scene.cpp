#include "engine/core/Scene.h"

#include <algorithm>

namespace bf {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : mObjects)
        if (object->transform().parent() == nullptr)
            roots.push_back(object.get());
    return roots;
}

void Scene::Adopt(std::shared_ptr<GameObject> object) {
    object->mScene = this;
    mObjects.push_back(std::move(object));
}

std::shared_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it = std::find_if(mObjects.begin(), mObjects.end(), [&](const auto& o) { return o.get() == object; });
    if (it == mObjects.end())
        return nullptr;
    std::shared_ptr<GameObject> owned = std::move(*it);
    mObjects.erase(it);
    return owned;
}

} // namespace bf
