#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/Template.h"

#include <memory>
#include <string>

namespace bf {

/// One cannon model: its muzzle, its turning part and its projectile, which
/// `UpdateCannonInfo` hands to the battle rig.
class PlayerCannon : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Name of the model.
    std::string mCannonName = "Cannon_01";
    /// The muzzle.
    Ref<Transform> mFirePoint;
    /// The part that turns towards the aim.
    Ref<Transform> mCannonRoot;
    /// The pitched barrel.
    Ref<Transform> mCannonUp;
    /// The projectile of this cannon.
    std::shared_ptr<const Template> mBallTemplate;

    /// Makes this cannon the rig's: fire point, turning root (on the shot controller) and projectile.
    void UpdateCannonInfo();
};

} // namespace bf
