#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/scene/Template.h"

#include <memory>

namespace bf {

class ProjectileThrow;

/// A launcher of the practice range: fires at the current target every `limit` seconds.
class AutoShoot : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// What is fired at; replaced by `TargetSpawn`.
    Ref<GameObject> target;
    /// What is fired.
    std::shared_ptr<const Template> projectile;
    /// The launcher.
    Ref<ProjectileThrow> shootPoint;
    /// Seconds between shots.
    float limit = 2.0f;

    /// Seconds since the last shot.
    float Timer() const { return timer; }

    void Start() override;
    void Update() override;

private:
    float timer = 0.0f;
};

} // namespace bf
