#include "structure/SettlingSystem.h"

#include "engine/core/Scene.h"
#include "structure/BlockSettling.h"

#include <algorithm>

namespace bf {

SettlingSystem::~SettlingSystem() {
    for (BlockSettling* pass : mPasses)
        if (pass != nullptr)
            pass->Detach();
}

SettlingSystem& SettlingSystem::Of(Scene& scene) {
    if (auto* system = scene.GetSystem<SettlingSystem>())
        return *system;
    return scene.AddSystem(std::make_unique<SettlingSystem>());
}

void SettlingSystem::Add(BlockSettling& pass) {
    if (std::find(mPasses.begin(), mPasses.end(), &pass) == mPasses.end())
        mPasses.push_back(&pass);
}

void SettlingSystem::Remove(BlockSettling& pass) {
    auto it = std::find(mPasses.begin(), mPasses.end(), &pass);
    if (it == mPasses.end())
        return;
    if (mRunning)
        *it = nullptr; // the run in progress skips it
    else
        mPasses.erase(it);
}

void SettlingSystem::AfterLateUpdate() {
    mRunning = true;
    // A pass may end a structure (and with it another pass): read the list afresh each time.
    for (size_t i = 0; i < mPasses.size(); ++i)
        if (BlockSettling* pass = mPasses[i])
            pass->Run();
    mRunning = false;
    std::erase(mPasses, nullptr);
}

} // namespace bf
