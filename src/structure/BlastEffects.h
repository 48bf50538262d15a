#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

namespace bf {

class GameObject;
class ParticleSystem;
class Scene;

/// What a player sees of the structure coming apart: a flash, debris and dust where a
/// projectile strikes, with a short shake of the main camera, and a small puff round each
/// block a group release frees. One per level; its particle systems emit many bursts each,
/// so all of it costs at most two draw calls (one additive, one blended).
class BlastEffects : public Behaviour {
public:
    /// Names the class in the type registry.
    static void RegisterType();

    /// The effects of the loaded level; null when none.
    static BlastEffects* mInstance;
    /// The effects of `scene`, made on first use.
    static BlastEffects& In(Scene* scene);

    /// The flash, debris and dust systems of blasts: the level's own, or a replay's.
    struct Systems {
        Ref<ParticleSystem> flash;
        Ref<ParticleSystem> debris;
        Ref<ParticleSystem> dust;
    };
    /// Makes a set of blast systems as children of `owner`.
    static Systems MakeSystems(GameObject& owner);
    /// Emits the flash, debris and dust of one blast into `systems` (no shake).
    static void Emit(const Systems& systems, const glm::vec3& point, const glm::vec3& normal, const glm::vec4& colour, float radius);

    BlastEffects();
    ~BlastEffects() override;

    /// A blast at `point` on a surface facing `normal`, over blocks of `colour`, of `radius` m.
    void Blast(const glm::vec3& point, const glm::vec3& normal, const glm::vec4& colour, float radius);
    /// A block of `colour` centred at `position` has come loose without being struck.
    void Crumble(const glm::vec3& position, const glm::vec4& colour);

    Ref<ParticleSystem> mFlash;
    Ref<ParticleSystem> mDebris;
    Ref<ParticleSystem> mDust;
    Ref<ParticleSystem> mPuffs;

    void Awake() override;
};

} // namespace bf
