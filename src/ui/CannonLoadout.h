#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/scene/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace bf {

class GameObject;
class PlayerControl;

/// Takes the cannon chosen in the collection into battle. It lives in the main UI and
/// watches for the battle rig of each newly loaded level; in the frame the level is built,
/// before the level's behaviours start, it replaces the rig's cannon model by the model of
/// the stored cannon and makes it the rig's (`PlayerCannon::UpdateCannonInfo`).
class CannonLoadout : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The cannon models that can replace the rig's own, by template id ("Cannon_02"...).
    std::vector<std::shared_ptr<const Template>> mCannons;

    /// Equips the stored cannon on a rig seen for the first time.
    void LateUpdate() override;

    /// Puts the model `name` in place of the rig's cannon; returns the cannon object now in
    /// use (the rig's own when it already is that cannon or no model has that name), or null
    /// when the rig has no cannon.
    GameObject* Equip(PlayerControl& rig, const std::string& name);

private:
    Ref<PlayerControl> mSeenRig;
};

} // namespace bf
