#include "shooting/range/TargetSpawn.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/TypeRegistry.h"
#include "shooting/range/AutoShoot.h"

namespace bf {

void TargetSpawn::Start() {
    spawnPoints.clear();
    for (Transform* child : transform().children())
        spawnPoints.emplace_back(child);
    Spawn();
}

void TargetSpawn::Update() {
    if (!targetIns)
        Spawn();
}

void TargetSpawn::Spawn() {
    if (spawnPoints.empty()) {
        // Nowhere to put a target: say so once instead of every frame.
        if (!mReportedNoPoints)
            Log::Warningf("TargetSpawn '{}' has no spawn points (no child objects); no target is spawned", name());
        mReportedNoPoints = true;
        return;
    }
    int index = Random::Range(0, static_cast<int>(spawnPoints.size()));
    Transform* point = spawnPoints[static_cast<size_t>(index)].get();
    if (point == nullptr)
        return;
    targetIns = Instantiate(target, point);
    auto_->target = targetIns;
}

void TargetSpawn::RegisterType() {
    TypeRegistry::Register<TargetSpawn>("TargetSpawn")
        .Field("target", &TargetSpawn::target)
        .Field("auto", &TargetSpawn::auto_);
}

} // namespace bf
