/*
 * Swaps the battle rig's cannon for the one chosen in the collection. LateUpdate notices a rig it
 * has not handled yet and passes it to Equip with the name from CannonPanel. Equip puts a copy of
 * the matching model in the old cannon's place, retires the old one and then has the new one
 * update the rig.
 */
#include "ui/CannonLoadout.h"

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "shooting/PlayerCannon.h"
#include "shooting/PlayerControl.h"
#include "shooting/TouchManager.h"
#include "ui/CannonPanel.h"

#include <algorithm>

namespace bf {

void CannonLoadout::LateUpdate() {
    PlayerControl* rig = PlayerControl::mInstance;
    if (rig == nullptr || rig == mSeenRig.get())
        return;
    // Marked before the data manager is checked, so a rig first met without one keeps its own
    // cannon and is not tried again on the next frame.
    mSeenRig = rig;
    if (DataManager::mInstance == nullptr)
        return;
    Equip(*rig, CannonPanel::BattleCannonName());
}

GameObject* CannonLoadout::Equip(PlayerControl& rig, const std::string& name) {
    // The search starts at the root of the rig's hierarchy, so a cannon beside the rig is found as
    // well; if there are several, the first one is replaced.
    std::vector<PlayerCannon*> cannons = rig.transform().root()->gameObject().GetComponentsInChildren<PlayerCannon>();
    if (cannons.empty())
        return nullptr;
    PlayerCannon& current = *cannons.front();
    if (current.mCannonName == name)
        return &current.gameObject();

    // Empty entries are passed over, and the template id must equal the cannon name exactly.
    auto found = std::find_if(mCannons.begin(), mCannons.end(),
                              [&](const std::shared_ptr<const Template>& model) { return model && model->id() == name; });
    if (found == mCannons.end()) {
        Log::Warningf("no cannon model '{}'; the level keeps '{}'", name, current.mCannonName);
        return &current.gameObject();
    }

    Transform& old = current.transform();
    GameObject* replacement = Instantiate(**found, old.parent());
    // Position and rotation are local, which works because the new model has the same parent; the
    // old scale is not carried over.
    replacement->transform().SetLocalPosition(old.localPosition());
    replacement->transform().SetLocalRotation(old.localRotation());
    // Out of sight at once, so that the level's launch point is looked up on the new model.
    current.gameObject().SetActive(false);
    Object::Destroy(&current.gameObject());
    auto* cannon = replacement->GetComponent<PlayerCannon>();
    // A model without a PlayerCannon still takes the old one's place, but the steps that hand it
    // to the rig are left out.
    if (cannon == nullptr)
        return replacement;
    cannon->UpdateCannonInfo();
    // A launch point set in the scene on the old model moves to the new one's muzzle.
    if (rig.mTouchManager && rig.mTouchManager->shootMgr && rig.mTouchManager->shootMgr->transform().IsChildOf(old) &&
        cannon->mFirePoint)
        rig.mTouchManager->shootMgr = &cannon->mFirePoint->gameObject();
    return replacement;
}

void CannonLoadout::RegisterType() {
    TypeRegistry::Register<CannonLoadout>("CannonLoadout").Field("mCannons", &CannonLoadout::mCannons);
}

} // namespace bf
