#include "shooting/PlayerCannon.h"

#include "shooting/PlayerControl.h"
#include "engine/core/Require.h"
#include "shooting/TouchManager.h"

namespace bf {

void PlayerCannon::UpdateCannonInfo() {
    PlayerControl& rig = Require(PlayerControl::mInstance, "PlayerControl");
    rig.mFirePoint = mFirePoint;
    rig.mTouchManager->mCannonRoot = mCannonRoot;
    rig.mBallTemplate = mBallTemplate;
}

} // namespace bf
