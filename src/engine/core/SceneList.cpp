#include "engine/core/SceneList.h"

#include <algorithm>

namespace bf {

SceneList::SceneList() { mKeepAlive = &Create("DontDestroyOnLoad"); }

Scene& SceneList::Create(const std::string& name) {
    mScenes.push_back(std::make_unique<Scene>(name));
    return *mScenes.back();
}

std::unique_ptr<Scene> SceneList::Remove(Scene& scene) {
    auto it = std::find_if(mScenes.begin(), mScenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == mScenes.end())
        return nullptr;
    std::unique_ptr<Scene> owned = std::move(*it);
    mScenes.erase(it);
    if (mActive == &scene) {
        mActive = nullptr;
        for (const auto& s : mScenes)
            if (s.get() != mKeepAlive)
                mActive = s.get();
    }
    return owned;
}

void SceneList::RunWork() {
    std::vector<std::function<void()>> work;
    work.swap(mWork);
    for (auto& w : work)
        w();
}

} // namespace bf
