#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/scene/Template.h"

#include <memory>
#include <vector>

namespace bf {

class AutoShoot;

/// Keeps one target alive at a random spawn point (its own children) and hands it to the launcher.
class TargetSpawn : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The target to spawn.
    std::shared_ptr<const Template> target;
    /// The launcher told the new target (the scene field "auto").
    Ref<AutoShoot> auto_;

    /// The target now alive.
    GameObject* TargetIns() const { return targetIns.get(); }
    /// The spawn points found at start.
    const std::vector<Ref<Transform>>& SpawnPoints() const { return spawnPoints; }

    void Start() override;
    void Update() override;

private:
    void Spawn();

    std::vector<Ref<Transform>> spawnPoints;
    Ref<GameObject> targetIns;
    bool mReportedNoPoints = false;
};

} // namespace bf
