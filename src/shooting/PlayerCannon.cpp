/*
 * Makes one cannon the active one by copying its references into the battle rig.
 */
#include "shooting/PlayerCannon.h"

#include "engine/scene/TypeRegistry.h"
#include "shooting/PlayerControl.h"
#include "engine/core/Require.h"
#include "shooting/TouchManager.h"

namespace bf {

void PlayerCannon::UpdateCannonInfo() {
    PlayerControl& rig = Require(PlayerControl::mInstance, "PlayerControl");
    rig.mFirePoint = mFirePoint;
    // The turning root belongs to the shot controller, not the rig, so the rig's mTouchManager
    // must be set before this call.
    rig.mTouchManager->mCannonRoot = mCannonRoot;
    rig.mBallTemplate = mBallTemplate;
}

void PlayerCannon::RegisterType() {
    TypeRegistry::Register<PlayerCannon>("PlayerCannon")
        .Field("mCannonName", &PlayerCannon::mCannonName)
        .Field("mFirePoint", &PlayerCannon::mFirePoint)
        .Field("mCannonRoot", &PlayerCannon::mCannonRoot)
        .Field("mCannonUp", &PlayerCannon::mCannonUp)
        .Field("mBallTemplate", &PlayerCannon::mBallTemplate);
}

} // namespace bf
